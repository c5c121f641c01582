// The program block: the application, its main window (which creates the
// help window and the database windows after itself), the message loop.
#include "editor/dialogs/dialogsbridge.h"
#include "editor/help/helpbridge.h"
#include "editor/kestr_mainfrm.h"
#include "editor/site/sitebridge.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"

int main(int argc, char** argv)
{
    SuiteApplication app(argc, argv);
    ProgramDir::set(QCoreApplication::applicationDirPath());

    MainOptions options;
    options.arguments = QCoreApplication::arguments();
    InstallHelpWindow(options.entryPoints);
    InstallDialogs(options.entryPoints);
    InstallSite(options.entryPoints);
    Tfrm_mainfrm window(std::move(options));
    // Floating windows (projects, help) do not keep the program alive.
    QObject::connect(&window, &Tfrm_mainfrm::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
