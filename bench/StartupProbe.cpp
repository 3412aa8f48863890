// The editor's start-up as a whole process, up to its first painted window:
// what main() does, with the run ended after the first paint.

#include <QApplication>

#include "FirstPaint.h"
#include "app/Application.h"
#include "app/ReportEditorWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    varitim::SetUpApplication(app);
    varitim::ReportEditorWindow window;
    QuitAfterFirstPaint(window);
    window.show();
    return QApplication::exec();
}
