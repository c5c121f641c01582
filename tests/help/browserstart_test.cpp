// Starts the help window the way kestrune's main does: no test kit, so the
// sandbox switch the kit sets for every other test is not there. As root the
// browser engine refuses to start unless the program turns the sandbox off.
#include "editor/help/helpbrowser.h"
#include "platform/core/browserengine.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/scriptedprompt.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

TEST(BrowserStart, TheHelpWindowShowsAPageWithTheProgramsOwnSwitches)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile page(dir.filePath(QStringLiteral("strona.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><meta charset=\"utf-8\"><title>Pomoc działa</title></head><body>strona</body></html>");
    page.close();

    auto help = std::make_unique<HelpBrowser>();
    bool loaded = false;
    bool finished = false;
    bool died = false;
    QEventLoop loop;
    QObject::connect(help.get(), &HelpBrowser::pageLoaded, &loop, [&](bool ok) {
        loaded = ok;
        finished = true;
        loop.quit();
    });
    help->DisplayHTML(page.fileName());
    QObject::connect(help->browser()->page(), &QWebEnginePage::renderProcessTerminated, &loop, [&] {
        died = true;
        loop.quit();
    });
    // Generous: a loaded machine starts the engine slowly; a refused start
    // ends the whole process long before this.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(finished) << "the page never finished loading";
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(died);
    // The title comes from the page's own process: it ran.
    QWebEngineView* view = help->browser();
    if (view->title() != QStringLiteral("Pomoc działa")) {
        QEventLoop titleLoop;
        QObject::connect(view, &QWebEngineView::titleChanged, &titleLoop, [&](const QString& t) {
            if (t == QStringLiteral("Pomoc działa"))
                titleLoop.quit();
        });
        QTimer::singleShot(60000, &titleLoop, &QEventLoop::quit);
        titleLoop.exec();
    }
    EXPECT_EQ(help->browser()->title().toStdString(), "Pomoc działa");
    help.reset();
}

int main(int argc, char** argv)
{
    // What the environment may carry from elsewhere must not do the program's job.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    BrowserEngine::prepareBeforeApplication();
    testing::InitGoogleTest(&argc, argv);
    SuiteApplication app(argc, argv);
    // An unexpected question (a dead page process) fails the test instead of waiting for a click.
    Prompt::install(std::make_unique<ScriptedPrompt>([](const QString& what) { ADD_FAILURE() << what.toStdString(); }));
    const int result = RUN_ALL_TESTS();
    Prompt::install(nullptr);
    return result;
}
