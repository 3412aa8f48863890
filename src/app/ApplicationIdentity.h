#pragma once

#include <QIcon>
#include <QString>

// Who the application is to the desktop: its name, its icon and the entry
// that opens its about box.

namespace varitim {

// The application's name, "VaritimCreator".
QString ApplicationName();

// The application's icon (a light curve with its minimum).
QIcon ApplicationIcon();

// The about entry of the window's menu: "&Info über VaritimCreator…".
QString AboutMenuText();

}  // namespace varitim
