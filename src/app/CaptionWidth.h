#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace varitim {

// The width a window needs for the window manager to show `caption` uncut in
// its title bar: the text in the title font, plus room for the window's icon
// and its buttons. Qt cannot know the window manager's font or its buttons, so
// this errs on the wide side.
int CaptionWidthHint(const QWidget& window, const QString& caption);

// Keeps `box` at least CaptionWidthHint() wide, but never wider than its
// screen. Many of the editor's questions stand in the caption alone ("Dieses
// Kürzel für alle Zeilen?" over the text "XKW"), and a message box sizes itself
// by its text only.
void KeepCaptionReadable(QMessageBox& box);

}  // namespace varitim
