// The floor of the start-up benchmark: a bare Qt window, started and measured
// exactly as the program is.
#include "core/StartupProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    InstallStartupProbe(&window);
    window.showMaximized();
    return app.exec();
}
