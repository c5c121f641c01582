/*
 * Starts sitepush: names the application and its error box, records the program folder, then shows
 * the main window and runs the event loop.
 */
#include "ftp/sitepush/programtitle.h"
#include "ftp/sitepush/sitepushwindow.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"

int main(int argc, char** argv)
{
    SuiteApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sitepush"));
    ErrorBox::configure(QString::fromUtf8(kSitepushTitle));
    ProgramDir::set(QCoreApplication::applicationDirPath());
    SitepushWindow window;
    window.show();
    return app.exec();
}
