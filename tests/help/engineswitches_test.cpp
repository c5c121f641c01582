// The web engine's switches the program adds to those the user gave.
#include "editor/webview/webengine.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

TEST(BrowserEngineSwitches, NoZygoteWithoutTheSandboxNoUnsandboxedZygoteWithItAndTheUsersSwitchesStay)
{
    struct Case {
        const char* given;
        bool sandboxOff;
        const char* expected;
    };
    const Case cases[] = {
        // With the sandbox (an ordinary user) the pages' zygote is part of
        // it; the one for unsandboxed helpers is not started.
        {"", false, "--no-unsandboxed-zygote"},
        {"--disable-gpu", false, "--disable-gpu --no-unsandboxed-zygote"},
        {"--no-zygote-sandbox", false, "--no-zygote-sandbox --no-unsandboxed-zygote"},
        {"--no-unsandboxed-zygote --disable-gpu", false, "--no-unsandboxed-zygote --disable-gpu"},
        // No zygote at all, the user's choice: nothing to add.
        {"--no-zygote", false, "--no-zygote"},
        // Without it (root), or turned off by the user's own switch.
        {"", true, "--no-zygote"},
        {"--disable-gpu", true, "--disable-gpu --no-zygote"},
        {"--no-sandbox", false, "--no-sandbox --no-zygote"},
        // Given already: not twice.
        {" --no-zygote   --disable-gpu ", true, "--no-zygote --disable-gpu"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebEngine::engineSwitches(c.given, c.sandboxOff).toStdString(), c.expected)
            << "given \"" << c.given << "\", sandbox off " << c.sandboxOff;
}

} // namespace
