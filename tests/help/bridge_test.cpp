#include "editor/commandtable.h"
#include "editor/help/helpbridge.h"
#include "editor/help/helpbrowser.h"
#include "editor/mainwindow.h"
#include "platform/ui/modal.h"
#include "tests/help/pagejs.h"
#include "tests/help/qtprint.h"
#include "tests/support/kit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

void waitForTitle(HelpBrowser* help, const QString& title)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && !(help->hasBrowser() && help->browser()->page()->title() == title))
        QTest::qWait(20);
    ASSERT_EQ(help->browser()->page()->title(), title);
}

TEST(HelpInTheMainWindow, ShowHelpAndTheHelpMenuReachTheRealWindow)
{
    MainOptions o;
    o.registryPath = Kit::registryPath();
    o.splashMs = 0;
    InstallHelpWindow(o.entryPoints);
    auto main = std::make_unique<MainWindow>(std::move(o));
    auto* help = qobject_cast<HelpBrowser*>(main->help().widget());
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isVisible()) << "created hidden at start";

    main->services().ShowHelp("licencja.html");
    waitForTitle(help, "Licencja");
    EXPECT_TRUE(help->isVisible());

    // Every row of the help menu in the command table reaches a handler.
    for (const Command& row : CommandTable::rows()) {
        if (row.handler && row.menu && (QString(row.menu).startsWith("Pomo&c") || QString(row.name) == "Dodatkowe1")) {
            EXPECT_TRUE(main->commands().hasHandler(row.handler)) << row.handler;
        }
    }
    ASSERT_NE(main->commands().action("HostingdlaCiebie1"), nullptr);
    EXPECT_NE(main->commands().action("HostingdlaCiebie1")->text(), QStringLiteral("Hosting"));
    ASSERT_TRUE(main->commands().hasHandler("Pomoc2Click"));
    EXPECT_TRUE(main->commands().run("Pomoc2Click"));
    waitForTitle(help, "Pomoc programu Kestrune");
    Modal::queue("autor", [](QDialog* d) { d->accept(); });
    EXPECT_TRUE(main->commands().run("Oautorze1Click"));
    main.reset();
}

TEST(HelpInTheMainWindow, AnInsertLinkPutsItsTextAtTheCaretOfTheCurrentDocument)
{
    MainOptions o;
    o.registryPath = Kit::registryPath();
    o.splashMs = 0;
    InstallHelpWindow(o.entryPoints);
    auto main = std::make_unique<MainWindow>(std::move(o));
    main->show();
    ASSERT_TRUE(main->commands().run("Pusty1Click"));
    ASSERT_NE(main->CurrentEditor, nullptr);
    main->CurrentEditor->replaceSelection("abc");
    auto* help = qobject_cast<HelpBrowser*>(main->help().widget());
    ASSERT_NE(help, nullptr);

    main->services().ShowHelp("pomoc.html");
    waitForTitle(help, "Pomoc programu Kestrune");
    // The "<P>|</P>" link of the contents page.
    runJs(help->browser()->page(), "Array.from(document.querySelectorAll('a.wstaw'))"
                                   ".find(a => a.getAttribute('href') == '!doc_ins:<P>|</P>').click()");
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && main->CurrentEditor->text() == "abc")
        QTest::qWait(20);
    EXPECT_EQ(main->CurrentEditor->text(), QStringLiteral("abc<P></P>"));
    EXPECT_EQ(main->CurrentEditor->caret().column, 7) << "the caret stands where the marker stood";
    main.reset();
}

} // namespace
