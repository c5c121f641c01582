/*
 * Creates the application, records the executable's folder, then shows one editing window and runs
 * events.
 */
#include "pomrel/editingwindow.h"

#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"

int main(int argc, char** argv)
{
    SuiteApplication app(argc, argv);
    ProgramDir::set(QCoreApplication::applicationDirPath());
    EditingWindow window;
    window.show();
    return app.exec();
}
