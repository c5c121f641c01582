#include "pomrel/editingwindow.h"
#include "tests/support/kit.h"
#include "tests/xdisplay/keywalk.h"
#include "tests/xdisplay/xdisplay.h"

#include <QMenuBar>

namespace {

EditingWindow::Options options()
{
    EditingWindow::Options o;
    o.registryPath = Kit::registryPath();
    o.programName = QStringLiteral("pomrel");
    o.titleIntervalMs = 0;
    return o;
}

TEST(PomrelKeys, noKeyIsTakenTwice)
{
    EditingWindow window(options());
    window.show();
    EXPECT_EQ(KeyWalk::clashes(&window), QStringList());
}

TEST(PomrelKeys, eachMenuBarMnemonicOpensItsMenu)
{
    SUITE_REQUIRE_X_DISPLAY();
    EditingWindow window(options());
    ASSERT_TRUE(XDisplay::activate(&window));
    KeyWalk::expectMenuBarMnemonicsAnswer(&window, window.menuBar());
}

} // namespace
