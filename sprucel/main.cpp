/*
 * Starts the application, sets the program folder and error caption, then opens the clean-up
 * window with the first command-line argument as its page.
 */
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"
#include "sprucel/cleanupwindow.h"

int main(int argc, char** argv)
{
    SuiteApplication app(argc, argv);
    ProgramDir::set(QCoreApplication::applicationDirPath());
    ErrorBox::configure(QStringLiteral("Tervion Sprucel 1.0"));
    CleanupWindow::Settings settings;
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1)
        settings.argument = args.at(1);
    CleanupWindow window(settings);
    window.show();
    return app.exec();
}
