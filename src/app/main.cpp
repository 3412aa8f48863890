// VaritimCreator: a desktop editor for the timing reports of variable-star observers.

#include <QApplication>

#include "app/Application.h"
#include "app/ReportEditorWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    varitim::SetUpApplication(app);

    // The window is the whole application: the run ends when it closes, however it closes.
    varitim::ReportEditorWindow window;
    window.exec();
    return 0;
}
