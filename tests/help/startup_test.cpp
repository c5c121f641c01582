// The program's main window, with every feature installed as main() installs
// them, starts without the browser engine; the first help page loads it.
#include "editor/help/helpbrowser.h"
#include "editor/webview/webengine.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "tests/help/webengineloaded.h"
#include "tests/support/programwindow.h"

#include <QOpenGLContext>
#include <QTest>

namespace {

// The full main window starts with neither the engine library mapped nor a shared GL context.
TEST(TheProgramsStartUp, LoadsNoBrowserEngineUntilTheFirstHelpPage)
{
    auto main = Kit::programWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    EXPECT_FALSE(webEngineMapped());
    EXPECT_FALSE(WebEngine::loaded());
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr) << "a GL context made at start-up";

    auto* help = qobject_cast<HelpBrowser*>(main->help().widget());
    ASSERT_NE(help, nullptr);
    // Running the contents command creates the browser at once and maps the library. The title
    // wait allows 60 s for the engine's first start.
    ASSERT_TRUE(main->commands().run("Pomoc2Click"));
    ASSERT_NE(help->browser(), nullptr);
    EXPECT_TRUE(webEngineMapped());
    EXPECT_TRUE(QTest::qWaitFor([&] { return help->browser()->title() == QStringLiteral("Pomoc programu Kestrune"); },
                                60000));
    EXPECT_EQ(help->browser()->title(), QStringLiteral("Pomoc programu Kestrune"));
    EXPECT_EQ(help->browser()->widget()->objectName(), QStringLiteral("WebBrowser1"));
    main.reset();
}

} // namespace
