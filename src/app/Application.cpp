#include "app/Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/AboutDlg.h"

namespace varitim {

bool InstallGermanQtTranslation(QCoreApplication& app) {
    // Parented to the application, so it lives as long as the application does.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName(ApplicationName());
    QGuiApplication::setDesktopFileName(QStringLiteral(VARITIM_APP_ID));
    QApplication::setWindowIcon(ApplicationIcon());
    // Without the catalogue the dialogs stay in English; the editor still works.
    InstallGermanQtTranslation(app);
}

}  // namespace varitim
