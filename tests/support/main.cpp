// The kit's main: offscreen platform (xcb for the X tier), the programs' own application class,
// scripted questions and a clean program folder for every test.
#include "platform/ui/errorbox.h"
#include "tests/support/kit.h"

#include <QCoreApplication>

#include <gmock/gmock.h>

namespace Kit {
void install();
void beginTest();
void endTest();
} // namespace Kit

namespace {
class KitListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { Kit::beginTest(); }
    // Appended after the printer, so this runs before the result is printed.
    void OnTestEnd(const testing::TestInfo&) override { Kit::endTest(); }
};
} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The X tier (xcb) runs on the display scripts/test started, never on the
    // developer's own; without one it runs offscreen and its tests skip.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb") {
        const QByteArray display = qgetenv("SUITE_TEST_X_DISPLAY");
        if (display.isEmpty()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        } else {
            qputenv("DISPLAY", display);
            if (qEnvironmentVariableIsSet("SUITE_TEST_X_AUTHORITY"))
                qputenv("XAUTHORITY", qgetenv("SUITE_TEST_X_AUTHORITY"));
        }
    }
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (!qEnvironmentVariableIsSet("SUITE_SOURCE_DIR"))
        qputenv("SUITE_SOURCE_DIR", SUITE_SOURCE_DIR_DEFAULT);
    if (!qEnvironmentVariableIsSet("SUITE_BUILD_DIR"))
        qputenv("SUITE_BUILD_DIR", SUITE_BUILD_DIR_DEFAULT);
    testing::InitGoogleMock(&argc, argv);
    SuiteApplication app(argc, argv);
    Kit::install();
    testing::UnitTest::GetInstance()->listeners().Append(new KitListener);
    return RUN_ALL_TESTS();
}
