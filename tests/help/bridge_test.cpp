#include "editor/commandtable.h"
#include "editor/help/helpbridge.h"
#include "editor/help/helpfr.h"
#include "editor/kestr_mainfrm.h"
#include "platform/modal.h"
#include "tests/help/qtprint.h"
#include "tests/support/kit.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

void waitForTitle(Thelp* help, const QString& title)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && !(help->hasBrowser() && help->WebBrowser1()->page()->title() == title))
        QTest::qWait(20);
    ASSERT_EQ(help->WebBrowser1()->page()->title(), title);
}

TEST(HelpInTheMainWindow, ShowHelpAndTheHelpMenuReachTheRealWindow)
{
    MainOptions o;
    o.registryPath = Kit::registryPath();
    o.splashMs = 0;
    InstallHelpWindow(o.entryPoints);
    auto main = std::make_unique<Tfrm_mainfrm>(std::move(o));
    auto* help = qobject_cast<Thelp*>(main->help().widget());
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isVisible()) << "created hidden at start";

    main->ShowHelp("licencja.html");
    waitForTitle(help, "Licencja");
    EXPECT_TRUE(help->isVisible());

    ASSERT_TRUE(main->commands().hasHandler("Pomoc2Click"));
    EXPECT_TRUE(main->commands().run("Pomoc2Click"));
    waitForTitle(help, "Pomoc programu Kestrune");
    Modal::queue("autor", [](QDialog* d) { d->accept(); });
    EXPECT_TRUE(main->commands().run("Oautorze1Click"));
    main.reset();
}

} // namespace
