/*
 * Builds the cleanup window with its ini file and report fallback dir under the temp dir, shows
 * it, and expects no clashing keys.
 */
#include "sprucel/cleanupwindow.h"
#include "tests/support/kit.h"
#include "tests/xdisplay/keywalk.h"

namespace {

TEST(SprucelKeys, noKeyIsTakenTwice)
{
    CleanupWindow::Settings settings;
    settings.iniPath = Kit::tempDir() + QStringLiteral("/config/sprucel/sprucel.ini");
    settings.reportFallbackDir = Kit::tempDir() + QStringLiteral("/cache/sprucel");
    CleanupWindow window(settings);
    window.show();
    EXPECT_EQ(KeyWalk::clashes(&window), QStringList());
}

} // namespace
