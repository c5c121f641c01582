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
    // Its buttons carry no command keys of their own, only mnemonics.
    EXPECT_EQ(KeyWalk::clashes(&window), QStringList());
}

} // namespace
