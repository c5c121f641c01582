/*
 * Configures the application, records the program's folder, then runs the event loop with the
 * maximized main window.
 */
#include "ftp/quickpush/quickpushwindow.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"

int main(int argc, char** argv)
{
    SuiteApplication app(argc, argv);
    QuickpushWindow::configureApplication();
    ProgramDir::set(QCoreApplication::applicationDirPath());
    QuickpushWindow window;
    window.showMaximized();
    return app.exec();
}
