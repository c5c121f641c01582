#include "ftp/quickpush/quickpush_main.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"

int main(int argc, char** argv)
{
    SuiteApplication app(argc, argv);
    ProgramDir::set(QCoreApplication::applicationDirPath());
    TQuickpushForm window;
    window.show();
    return app.exec();
}
