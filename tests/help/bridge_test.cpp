/*
 * Drives a real MainWindow with the help window installed through its entry points, and checks
 * that help requests, help-menu commands and insert links in help pages reach that window and the
 * current editor. Each start builds MainOptions with the test kit's registry path and a zero
 * splash time, then polls the help browser's title, because pages finish loading later. The
 * docking test starts the window three times in one fresh program directory. What it asserts after
 * each restart depends on the dock state left when the previous window was closed. Each window is
 * destroyed explicitly with reset.
 */
#include "editor/help/helpbridge.h"
#include "editor/help/helpbrowser.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/ui/modal.h"
#include "tests/help/pagejs.h"
#include "tests/help/qtprint.h"
#include "tests/support/kit.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Polls every 20 ms for up to 30 s for the expected title. If it times out, the final assert shows
// the title actually seen. Being inside a void helper, that assert only returns from this
// function, so the calling test carries on.
void waitForTitle(HelpBrowser* help, const QString& title)
{
    QElapsedTimer t;
    t.start();
    // hasBrowser is tested before browser() is called, so the loop never reads a title before a
    // browser exists.
    while (t.elapsed() < 30000 && !(help->hasBrowser() && help->browser()->title() == title))
        QTest::qWait(20);
    ASSERT_EQ(help->browser()->title(), title);
}

TEST(HelpInTheMainWindow, ShowHelpAndTheHelpMenuReachTheRealWindow)
{
    MainOptions o;
    o.registryPath = Kit::registryPath();
    o.splashMs = 0;
    // The entry points are filled before the options are moved into the window, so the window is
    // built with the help window in place.
    InstallHelpWindow(o.entryPoints);
    auto main = std::make_unique<MainWindow>(std::move(o));
    // The cast gives null when the help widget is not a HelpBrowser, and the next assert stops the
    // test in that case.
    auto* help = qobject_cast<HelpBrowser*>(main->help().widget());
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isVisible()) << "created hidden at start";

    // A single call must both load the page, which the title proves, and make the hidden window
    // visible.
    main->services().ShowHelp("licencja.html");
    waitForTitle(help, "Licencja");
    EXPECT_TRUE(help->isVisible());

    // Every row of the help menu in the command table reaches a handler.
    for (const Command& row : CommandTable::rows()) {
        // Only rows with both a handler and a menu are checked. Of those, only rows whose menu
        // starts with "Pomo&c" and the row named "Dodatkowe1" count.
        if (row.handler && row.menu && (QString(row.menu).startsWith("Pomo&c") || QString(row.name) == "Dodatkowe1")) {
            EXPECT_TRUE(main->commands().hasHandler(row.handler)) << row.handler;
        }
    }
    ASSERT_NE(main->commands().action("HostingdlaCiebie1"), nullptr);
    EXPECT_NE(main->commands().action("HostingdlaCiebie1")->text(), QStringLiteral("Hosting"));
    ASSERT_TRUE(main->commands().hasHandler("Pomoc2Click"));
    // run returns true when a handler ran. The title check that follows shows that this command
    // opened that page.
    EXPECT_TRUE(main->commands().run("Pomoc2Click"));
    waitForTitle(help, "Pomoc programu Kestrune");
    // The dialog's answer is queued before the command runs, so the dialog is accepted as soon as
    // it opens and run returns instead of waiting in a modal loop.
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
    // The command must leave a current editor, which the next assert needs before text goes into
    // it.
    ASSERT_TRUE(main->commands().run("Pusty1Click"));
    ASSERT_NE(main->CurrentEditor(), nullptr);
    // Replacing the empty selection leaves "abc" with the caret at column 3, where the link's text
    // will go.
    main->CurrentEditor()->replaceSelection("abc");
    auto* help = qobject_cast<HelpBrowser*>(main->help().widget());
    ASSERT_NE(help, nullptr);

    main->services().ShowHelp("pomoc.html");
    waitForTitle(help, "Pomoc programu Kestrune");
    // The "<P>|</P>" link of the contents page.
    runJs(pageOf(help->browser()), "Array.from(document.querySelectorAll('a.wstaw'))"
                                   ".find(a => a.getAttribute('href') == '!doc_ins:<P>|</P>').click()");
    // The click is handled asynchronously, so the test waits up to 30 s for the text to change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->CurrentEditor()->text() != "abc"; }, 30000));
    // The link's text after "!doc_ins:" is "<P>|</P>". The "|" marks the caret and is dropped, so
    // "<P></P>" lands at column 3.
    EXPECT_EQ(main->CurrentEditor()->text(), QStringLiteral("abc<P></P>"));
    // Column 7 is 3 for "abc" plus 4 for "<P>", which is where the "|" stood.
    EXPECT_EQ(main->CurrentEditor()->caret().column, 7) << "the caret stands where the marker stood";
    main.reset();
}

TEST(HelpInTheMainWindow, theHelpWindowDocksAsAPageOfTheLeftPanelFloatsAgainAndIsDockedAgainAtTheNextStart)
{
    // The clean program directory keeps dock state left by an earlier run from deciding where the
    // first window puts the help.
    Kit::freshProgramDir();
    const auto make = [] {
        MainOptions o;
        o.registryPath = Kit::registryPath();
        o.splashMs = 0;
        InstallHelpWindow(o.entryPoints);
        auto main = std::make_unique<MainWindow>(std::move(o));
        main->show();
        return main;
    };
    // Exactly this prompt is expected and answered Yes. close must return true, because the next
    // start relies on this window having really closed.
    const auto quit = [](MainWindow& main) {
        Kit::prompt().expect(QStringLiteral("Potrzebna zgoda kierownika:"), QMessageBox::Yes, QStringLiteral("Koniec pracy?"));
        EXPECT_TRUE(main.close());
    };
    const auto helpOf = [](MainWindow& main) { return qobject_cast<HelpBrowser*>(main.help().widget()); };
    // The assert returns only from the lambda, so a missing button fails the test without stopping
    // it.
    const auto click = [](HelpBrowser* help, const char* name) {
        auto* button = help->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    };

    auto main = make();
    // The lambda is evaluated again on each call, so after main is replaced it finds the new
    // window's panel through the captured reference.
    const auto leftPages = [&] { return main->findChild<QTabWidget*>("pgcntrl_left"); };
    HelpBrowser* help = helpOf(*main);
    ASSERT_NE(help, nullptr);
    main->services().ShowHelp(QStringLiteral("licencja.html"));
    waitForTitle(help, "Licencja");
    ASSERT_TRUE(help->isWindow());

    // Docked, it is the panel's current page; help asked for brings it to the front.
    click(help, "dockButton");
    ASSERT_TRUE(main->helpDocked());
    EXPECT_FALSE(help->isWindow());
    // The panel has four pages of its own, and docking adds the help as the fifth, at index 4.
    EXPECT_EQ(leftPages()->count(), 5);
    EXPECT_EQ(leftPages()->currentWidget(), help);
    EXPECT_EQ(leftPages()->tabText(4), QStringLiteral("Pomoc"));
    EXPECT_TRUE(help->isVisible());
    // Moving to page 0 hides the help page. The next ShowHelp must bring it back to the front as a
    // page without floating it.
    leftPages()->setCurrentIndex(0);
    EXPECT_FALSE(help->isVisible());
    main->services().ShowHelp(QStringLiteral("pomoc.html"));
    waitForTitle(help, "Pomoc programu Kestrune");
    EXPECT_EQ(leftPages()->currentWidget(), help);
    EXPECT_FALSE(help->isWindow());
    quit(*main);
    main.reset();

    // The next start docks it again, behind the panel's own first page.
    main = make();
    help = helpOf(*main);
    ASSERT_NE(help, nullptr);
    // The dock checks run only once the restarted window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    EXPECT_TRUE(main->helpDocked());
    EXPECT_EQ(leftPages()->indexOf(help), 4);
    // The restored page is added without becoming current, so page 0 stays in front.
    EXPECT_EQ(leftPages()->currentIndex(), 0);
    EXPECT_FALSE(help->isVisible()) << "a page behind the current one stays hidden";

    // The dock button floats it again, above the other windows as before.
    leftPages()->setCurrentWidget(help);
    click(help, "dockButton");
    EXPECT_FALSE(main->helpDocked());
    EXPECT_TRUE(help->isWindow());
    EXPECT_TRUE(help->isVisible());
    // Floating the help again gives it back the stays-on-top flag.
    EXPECT_TRUE(help->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(leftPages()->count(), 4);

    // Closed while docked, its page goes and it is hidden until asked for.
    click(help, "dockButton");
    ASSERT_TRUE(main->helpDocked());
    // Closing while docked removes the page and clears the docked state. The following quit
    // therefore leaves the help floating for the third start.
    click(help, "Button2");
    EXPECT_FALSE(main->helpDocked());
    EXPECT_EQ(leftPages()->count(), 4);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    // Asked for again after the close, the help comes back as a floating window, not as a page.
    main->services().ShowHelp(QStringLiteral("licencja.html"));
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    quit(*main);
    main.reset();

    main = make();
    // The help was undocked when the second window quit, so the panel keeps only its own four
    // pages.
    EXPECT_FALSE(main->helpDocked());
    EXPECT_EQ(leftPages()->count(), 4);
    main.reset();
}

} // namespace
