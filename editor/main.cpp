#include "editor/kestr_mainfrm.h"
#include "platform/datapaths.h"
#include "platform/errorbox.h"

int main(int argc, char** argv)
{
    SuiteApplication app(argc, argv);
    ProgramDir::set(QCoreApplication::applicationDirPath());
    Tfrm_mainfrm window;
    window.show();
    return app.exec();
}
