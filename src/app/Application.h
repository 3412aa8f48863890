#pragma once

class QApplication;
class QCoreApplication;

namespace varitim {

// Loads Qt's own German texts ("Ja", "Nein", "Öffnen", "Suchen in:") whatever
// the system's locale says: every text of the editor is German, and the
// standard dialogs must speak the same language. Answers false when Qt's German
// catalogue (qt6-translations-l10n) is not installed.
bool InstallGermanQtTranslation(QCoreApplication& app);

// What main() sets up before the window exists: the names, the icon and the
// German standard dialogs. The desktop file name lets Wayland and X11 match
// the window to its desktop entry and icon.
void SetUpApplication(QApplication& app);

}  // namespace varitim
