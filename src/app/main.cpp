// VaritimCreator: a desktop editor for the timing reports of variable-star observers.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/AboutDlg.h"
#include "app/ReportEditorWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(varitim::ApplicationName());
    QApplication::setWindowIcon(varitim::ApplicationIcon());

    // Yes, No and the file dialogs speak the user's language, as the system's own boxes do.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // The window is the whole application: the run ends when it closes, however it closes.
    varitim::ReportEditorWindow window;
    window.exec();
    return 0;
}
