#include "ftp/quickpush/quickpushwindow.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"

int main(int argc, char** argv)
{
    SuiteApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quickpush"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kQuickpushTitle));
    ErrorBox::configure(QString::fromUtf8(kQuickpushTitle));
    ProgramDir::set(QCoreApplication::applicationDirPath());
    QuickpushWindow window;
    window.showMaximized();
    return app.exec();
}
