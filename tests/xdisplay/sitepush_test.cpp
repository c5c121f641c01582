/*
 * Checks the sitepush window for keys taken twice and, on the X display, presses every menu-bar
 * mnemonic. Both tests build the window from the same settings.
 */
#include "ftp/sitepush/sitepushwindow.h"
#include "tests/support/kit.h"
#include "tests/xdisplay/keywalk.h"
#include "tests/xdisplay/xdisplay.h"

#include <QMenuBar>

namespace {

// Points the registry at the test kit's path and the key file under the temp dir.
SitepushSettings settings()
{
    SitepushSettings s;
    s.registryPath = Kit::registryPath();
    s.keyPath = Kit::tempDir() + QStringLiteral("/config/secret.key");
    return s;
}

TEST(SitepushKeys, noKeyIsTakenTwice)
{
    SitepushWindow window(settings());
    window.show();
    EXPECT_EQ(KeyWalk::clashes(&window), QStringList());
}

TEST(SitepushKeys, eachMenuBarMnemonicOpensItsMenu)
{
    // Skips unless the display and xdotool are there; the Alt presses then need the window
    // activated first.
    SUITE_REQUIRE_X_DISPLAY();
    SitepushWindow window(settings());
    ASSERT_TRUE(XDisplay::activate(&window));
    KeyWalk::expectMenuBarMnemonicsAnswer(&window, window.menuBar());
}

} // namespace
