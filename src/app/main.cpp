// VaritimCreator: a desktop editor for the timing reports of variable-star observers.

#include <QApplication>

#include <cstdio>
#include <cstring>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/ReportEditorWindow.h"

namespace {

void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fputc('\n', stream);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Help and version need no display: answered before the window system starts.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        QStringList one{QString::fromLocal8Bit(argv[i])};
        const varitim::CommandLine line = varitim::ParseCommandLine(one);
        if (line.action == varitim::CommandLine::Action::Help) {
            Print(stdout, varitim::HelpText());
            return 0;
        }
        if (line.action == varitim::CommandLine::Action::Version) {
            Print(stdout, varitim::VersionText());
            return 0;
        }
        // An unknown long option is told without a display too; Qt's own
        // options (with one dash or two) go on to Qt.
        if (line.action == varitim::CommandLine::Action::UsageError && std::strncmp(argv[i], "--", 2) == 0 &&
            !varitim::IsQtOption(argv[i] + 2)) {
            Print(stderr, QStringLiteral("varitim-creator: ") + line.error);
            Print(stderr, varitim::UsageLine());
            return 2;
        }
    }

    QApplication app(argc, argv);
    const varitim::CommandLine line = varitim::ParseCommandLine(QApplication::arguments().mid(1));
    if (line.action == varitim::CommandLine::Action::UsageError) {
        Print(stderr, QStringLiteral("varitim-creator: ") + line.error);
        Print(stderr, varitim::UsageLine());
        return 2;
    }
    varitim::SetUpApplication(app);

    // The window is the whole application: the run ends when it closes, however it closes.
    varitim::ReportEditorWindow window;
    if (!line.report.isEmpty()) window.OpenReport(line.report);
    window.exec();
    return 0;
}
