// The program block: the application, its main window (which creates the
// help window and the database windows after itself), the message loop.
#include "editor/features.h"
#include "editor/window/mainwindow.h"
#include "platform/core/browserengine.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"

int main(int argc, char** argv)
{
    BrowserEngine::prepareBeforeApplication();
    SuiteApplication app(argc, argv);
    ProgramDir::set(QCoreApplication::applicationDirPath());

    MainOptions options;
    options.arguments = QCoreApplication::arguments();
    InstallFeatures(options.entryPoints);
    MainWindow window(std::move(options));
    // Floating windows (projects, help) do not keep the program alive.
    QObject::connect(&window, &MainWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
