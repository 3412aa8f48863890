#pragma once

class QApplication;
class QCoreApplication;

namespace varitim {

// The reverse-DNS name of the application: the desktop entry, the AppStream
// file and the icon carry it, and Wayland and X11 match the window to them by it.
inline constexpr char kDesktopFileName[] = "de.varitim.VaritimCreator";

// Loads Qt's own German texts ("Ja", "Nein", "Öffnen", "Suchen in:") whatever
// the system's locale says: every text of the editor is German, and the
// standard dialogs must speak the same language. Answers false when Qt's German
// catalogue (qt6-translations-l10n) is not installed.
bool InstallGermanQtTranslation(QCoreApplication& app);

// What main() sets up before the window exists: the names, the icon and the
// German standard dialogs.
void SetUpApplication(QApplication& app);

}  // namespace varitim
