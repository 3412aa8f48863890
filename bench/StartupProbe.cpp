// The editor's start-up as a whole process, up to its first painted window:
// what main() does, with the run ended after the first paint.
//
//   varitim_startup_probe [--print-size]
//
// With --print-size it prints the window's size ("1245x490") once the run
// has ended, so that the floor probe can open a window as large.

#include <QApplication>

#include <cstdio>

#include "FirstPaint.h"
#include "app/Application.h"
#include "app/ReportEditorWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    varitim::SetUpApplication(app);
    varitim::ReportEditorWindow window;
    QuitAfterFirstPaint(window);
    window.show();
    const int result = QApplication::exec();
    if (QApplication::arguments().contains(QStringLiteral("--print-size")))
        std::printf("%dx%d\n", window.width(), window.height());
    return result;
}
