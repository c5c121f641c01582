/*
 * Builds the quickpush window with a fresh program dir and its key file path under the temp dir,
 * shows it, and expects no key taken twice.
 */
#include "ftp/quickpush/quickpushwindow.h"
#include "tests/support/kit.h"
#include "tests/xdisplay/keywalk.h"

namespace {

TEST(QuickpushKeys, noKeyIsTakenTwice)
{
    Kit::freshProgramDir();
    QuickpushSettings settings;
    settings.keyPath = Kit::tempDir() + QStringLiteral("/config/secret.key");
    QuickpushWindow window(settings);
    window.show();
    EXPECT_EQ(KeyWalk::clashes(&window), QStringList());
}

} // namespace
