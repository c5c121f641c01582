/*
 * When the process runs as root, sets QTWEBENGINE_DISABLE_SANDBOX=1 unless it is already set, and
 * records this for sandboxTurnedOff().
 */
#include "platform/core/browserengine.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace BrowserEngine {

namespace {
bool g_turnedOff = false;
}

void prepareBeforeApplication()
{
#ifdef Q_OS_UNIX
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        g_turnedOff = true;
    }
#endif
}

bool sandboxTurnedOff() { return g_turnedOff; }

} // namespace BrowserEngine
