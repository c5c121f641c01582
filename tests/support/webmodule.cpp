// Tests run from the build tree, where the web engine module sits beside
// the programs rather than beside the test.
#include "editor/webview/webengine.h"

#include <QString>

namespace {
const bool g_folderSet = [] {
    WebEngine::setModuleFolder(QStringLiteral(WEB_MODULE_DIR));
    return true;
}();
} // namespace
