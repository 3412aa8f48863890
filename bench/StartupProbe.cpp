// The editor's start-up as a whole process, up to its first painted window:
// what main() does, with the run ended after the first paint.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "FirstPaint.h"
#include "app/AboutDlg.h"
#include "app/ReportEditorWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(varitim::ApplicationName());
    QApplication::setWindowIcon(varitim::ApplicationIcon());
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    varitim::ReportEditorWindow window;
    QuitAfterFirstPaint(window);
    window.show();
    return QApplication::exec();
}
