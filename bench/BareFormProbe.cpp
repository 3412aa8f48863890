// The floor of the start-up measure: the editor's own form, built from the
// same form file by the code uic generates, on a plain dialog with nothing
// behind it (no editor, no services, no bindings), started and ended as a
// whole process once its first paint is done. What the editor's start-up
// costs beyond this is what the editor adds to the form.
//
//   bare_form_probe [--size WIDTHxHEIGHT]
//
// The window opens at the given size, which the benchmark takes from the
// editor's window, so that both paint the same area; without it, at the
// form's own size as far as the screen allows. Left alone, the dialog would
// open at the scroll area's small default and paint a part of the form.

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QStringList>

#include "FirstPaint.h"
#include "ui_ReportEditorWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QDialog dialog;
    Ui::ReportEditorWindow form;
    form.setupUi(&dialog);
    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--size"));
    const QStringList size = at >= 0 && at + 1 < args.size() ? args[at + 1].split(u'x') : QStringList();
    if (size.size() == 2)
        dialog.resize(size[0].toInt(), size[1].toInt());
    else if (const QScreen* screen = dialog.screen())
        dialog.resize(form.formPage->sizeHint().boundedTo(screen->availableGeometry().size()));
    QuitAfterFirstPaint(dialog);
    dialog.show();
    return QApplication::exec();
}
