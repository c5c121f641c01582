/*
 * Names the application, gives error boxes the program title, records the executable's directory,
 * then shows AnimatorWindow and runs the event loop.
 */
#include "gifweave/animatorwindow.h"
#include "gifweave/programtitle.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"

int main(int argc, char** argv)
{
    SuiteApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("gifweave"));
    ErrorBox::configure(QString::fromUtf8(kGifweaveTitle));
    ProgramDir::set(QCoreApplication::applicationDirPath());
    AnimatorWindow window;
    window.show();
    return app.exec();
}
