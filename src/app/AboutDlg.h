#pragma once

#include <QDialog>
#include <QIcon>

namespace varitim {

// "Info über VaritimCreator": the icon, the name and version, one more line, "OK".
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// The application's name, "VaritimCreator".
QString ApplicationName();

// The application's icon (a light curve with its minimum).
QIcon ApplicationIcon();

// The about entry of the window's menu: "&Info über VaritimCreator…".
QString AboutMenuText();

}  // namespace varitim
