// The floor of the start-up measure: a bare Qt dialog with one button,
// started and ended as a whole process once its first paint is done.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "FirstPaint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
    QuitAfterFirstPaint(dialog);
    dialog.show();
    return QApplication::exec();
}
