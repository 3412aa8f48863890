#pragma once

#include <QDialog>

#include "app/ApplicationIdentity.h"

namespace varitim {

// "Info über VaritimCreator": the icon, the name and version, one more line, "OK".
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace varitim
