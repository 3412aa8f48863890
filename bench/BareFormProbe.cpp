// The floor of the start-up measure: the editor's own form, built from the
// same form file by the code uic generates, on a plain dialog with nothing
// behind it (no editor, no services, no bindings), started and ended as a
// whole process once its first paint is done. What the editor's start-up
// costs beyond this is what the editor adds to the form.

#include <QApplication>
#include <QDialog>

#include "FirstPaint.h"
#include "ui_ReportEditorWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QDialog dialog;
    Ui::ReportEditorWindow form;
    form.setupUi(&dialog);
    QuitAfterFirstPaint(dialog);
    dialog.show();
    return QApplication::exec();
}
