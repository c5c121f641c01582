#include "gifweave/animatorwindow.h"
#include "tests/support/kit.h"
#include "tests/xdisplay/keywalk.h"

namespace {

TEST(GifweaveKeys, noKeyIsTakenTwice)
{
    GifOptions options;
    AnimatorSettings settings;
    settings.registryPath = Kit::registryPath();
    settings.options = &options;
    AnimatorWindow window(settings);
    window.show();
    EXPECT_EQ(KeyWalk::clashes(&window), QStringList());
    // The walk sees the speed bar's keys.
    EXPECT_FALSE(KeyWalk::owners(&window).isEmpty());
}

} // namespace
