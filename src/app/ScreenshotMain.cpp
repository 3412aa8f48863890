// Saves a picture of the editor's window, with a report read through the
// window's own "Varitim-Datei lesen" button, for the project's README.
//
//   varitim-screenshot REPORT OUTPUT.png [LINE]
//
// LINE is the report line the form shows (default 4, the first data line).

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>

#include "app/Application.h"
#include "app/ReportEditorWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    varitim::SetUpApplication(app);
    QTextStream err(stderr);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        err << "usage: varitim-screenshot REPORT OUTPUT.png [LINE]\n";
        return 2;
    }
    const QString report = QFileInfo(args[1]).absoluteFilePath();
    const int line = args.size() > 3 ? args[3].toInt() : varitim::kFirstDataLine;

    varitim::ReportEditorWindow window;
    varitim::QtPlatformServices& services = window.Services();
    services.SetFileDialogRunner(
        [&](const varitim::QtPlatformServices::FileDialogSetup&, const varitim::FileDialogRequest&) {
            return std::optional<QString>(report);
        });
    bool quiet = true;
    services.SetMessageBoxRunner([&](QMessageBox& box, const varitim::QtPlatformServices::MessageRequest&) {
        err << "message: " << box.windowTitle() << ": " << box.text() << "\n";
        quiet = false;
        return QMessageBox::Ok;
    });

    window.show();
    window.Button(varitim::ControlId::ReadFile)->click();
    for (int i = varitim::kFirstDataLine; i < line; ++i) window.Button(varitim::ControlId::NextLine)->click();
    if (!quiet) return 1;

    // Tall enough for the whole report in the preview.
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    auto* preview = qobject_cast<QPlainTextEdit*>(window.Control(varitim::ControlId::Preview));
    const int wanted = preview->document()->blockCount() * preview->fontMetrics().lineSpacing() +
                       2 * static_cast<int>(preview->document()->documentMargin()) + 2;
    if (wanted > preview->viewport()->height())
        window.resize(window.width(), window.height() + wanted - preview->viewport()->height());
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    if (!window.grab().save(args[2])) {
        err << "cannot write " << args[2] << "\n";
        return 1;
    }
    return 0;
}
