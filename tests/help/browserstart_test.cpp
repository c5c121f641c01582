// Starts the help window the way kestrune's main does: no test kit (whose
// main turns the browser sandbox off for every other test), the web engine
// not linked, and its module beside the executable as it is beside the
// program. As root the browser engine refuses to start unless the program
// turns the sandbox off.
#include "editor/help/helpbrowser.h"
#include "editor/webview/webengine.h"
#include "platform/core/browserengine.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/scriptedprompt.h"
#include "tests/help/webengineloaded.h"

#include <QFile>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(BrowserStart, TheHelpWindowLoadsTheEngineOnFirstUseAndShowsAPageWithTheProgramsOwnSwitches)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile page(dir.filePath(QStringLiteral("strona.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><meta charset=\"utf-8\"><title>Pomoc działa</title></head><body>strona</body></html>");
    page.close();

    // A shown window with no page yet starts nothing of the engine: neither
    // its library nor a GL context.
    auto help = std::make_unique<HelpBrowser>();
    help->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help.get()));
    EXPECT_FALSE(webEngineMapped());
    EXPECT_FALSE(WebEngine::loaded());
    EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);

    QSignalSpy loaded(help.get(), &HelpBrowser::pageLoaded);
    help->DisplayHTML(page.fileName());
    ASSERT_NE(help->browser(), nullptr);
    EXPECT_TRUE(webEngineMapped());
    EXPECT_TRUE(WebEngine::loaded());
    // Generous: a loaded machine starts the engine slowly; a refused start
    // ends the whole process long before this. A dead page process asks a
    // question, which fails the test.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(120000)) << "the page never finished loading";
    EXPECT_TRUE(loaded.first().first().toBool());
    // The title comes from the page's own process: it ran.
    EXPECT_TRUE(QTest::qWaitFor([&] { return help->browser()->title() == QStringLiteral("Pomoc działa"); }, 60000));
    EXPECT_EQ(help->browser()->title().toStdString(), "Pomoc działa");
    // Without the sandbox (root) the page's process started without a
    // zygote; with it the pages' zygote stays, the unsandboxed one does not.
    const QList<QByteArray> switches = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    EXPECT_EQ(switches.contains("--no-zygote"), BrowserEngine::sandboxTurnedOff());
    EXPECT_EQ(switches.contains("--no-unsandboxed-zygote"), !BrowserEngine::sandboxTurnedOff());
    help.reset();
}

int main(int argc, char** argv)
{
    // What the environment may carry from elsewhere must not do the program's job.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    BrowserEngine::prepareBeforeApplication();
    testing::InitGoogleTest(&argc, argv);
    SuiteApplication app(argc, argv);
    // An unexpected question (a dead page process, an engine that cannot be
    // loaded) fails the test instead of waiting for a click.
    Prompt::install(std::make_unique<ScriptedPrompt>([](const QString& what) { ADD_FAILURE() << what.toStdString(); }));
    const int result = RUN_ALL_TESTS();
    Prompt::install(nullptr);
    return result;
}
