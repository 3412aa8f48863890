#include "app/AboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ApplicationIdentity.h"

namespace varitim {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    const QString name = ApplicationName();
    setWindowTitle(QStringLiteral("Info über ") + name);
    setObjectName(QStringLiteral("aboutDialog"));

    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(ApplicationIcon().pixmap(48, 48));
    iconLabel->setAlignment(Qt::AlignTop);

    auto* nameLabel = new QLabel(name + QStringLiteral(", Version 1.0"), this);
    nameLabel->setObjectName(QStringLiteral("aboutName"));
    auto* lineLabel =
        new QLabel(QStringLiteral("Zeitpunkte der Minima und Maxima veränderlicher Sterne berichten"), this);
    lineLabel->setObjectName(QStringLiteral("aboutLine"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(nameLabel);
    text->addWidget(lineLabel);
    text->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(iconLabel);
    row->addSpacing(12);
    row->addLayout(text);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace varitim
