// Tverify on its own over FakeEditorServices, and behind the link-check
// command of the program's main window.
#include "editor/site/linkcheckerwindow.h"
#include "editor/text/documenteditor.h"
#include "editor/window/commandtable.h"
#include "platform/core/textfile.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QAction>
#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Builds a fresh checker window over a DocumentEditor and FakeEditorServices for each test, and
// reaches the window's child widgets by object name.
class LinkCheckerWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The editor is handed to the services before the window is made, because the window's
        // constructor receives the services.
        services.editor = &editor;
        window = std::make_unique<LinkCheckerWindow>(services);
        window->show();
    }
    // Looked up by object name on every call, so a renamed list gives nullptr here.
    QTreeWidget* list() { return window->findChild<QTreeWidget*>(QStringLiteral("ListView1")); }
    void click(const char* button)
    {
        // Stops the helper when no tool button has that object name; the gtest assertion returns
        // only from this helper, not from the test.
        auto* b = window->findChild<QToolButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        b->click();
    }

    // Declared before services and window, so by C++ member order the window is destroyed first
    // and never outlives the editor or the services it was given.
    DocumentEditor editor;
    FakeEditorServices services;
    std::unique_ptr<LinkCheckerWindow> window;
};

TEST_F(LinkCheckerWindowTest, listsAndChecksLocallyBesideTheSavedDocumentAndSelectsALinkOnDoubleClick)
{
    // Only a.gif is created, in a temporary folder that later also holds the document's saved
    // path.
    QTemporaryDir dir;
    ASSERT_TRUE(TextFile::writeBytes(dir.filePath(QStringLiteral("a.gif")), "GIF89a"));
    // The scanner keeps "A.GIF" and "a.gif" as two texts, so the listing gives three rows in page
    // order: A.GIF, a.gif, brak.html; the paragraph adds no row.
    editor.setText(QStringLiteral("<p>Logo</p>\n<img src=\"A.GIF\"><img src=\"a.gif\"><a href=\"brak.html\">x</a>"));
    click("SpeedButton2");
    ASSERT_EQ(list()->topLevelItemCount(), 3);
    EXPECT_EQ(list()->topLevelItem(0)->text(1), QStringLiteral("nie zweryfikowano"));

    // Untitled: the error, and no row changes.
    EXPECT_THROW(window->checkLocally(), std::exception);
    EXPECT_EQ(list()->topLevelItem(1)->text(1), QStringLiteral("nie zweryfikowano"));

    // Giving the document a saved path inside the temporary folder lets the local check look up
    // each row in that folder.
    services.path = dir.filePath(QStringLiteral("strona.html"));
    click("SpeedButton1");
    // Of the three rows, only row 1, a.gif, is expected to match the file written above.
    EXPECT_EQ(list()->topLevelItem(0)->text(1), QStringLiteral("nie ma takiego pliku !"));
    EXPECT_EQ(list()->topLevelItem(1)->text(1), QStringLiteral("plik istnieje"));
    EXPECT_EQ(list()->topLevelItem(2)->text(1), QStringLiteral("nie ma takiego pliku !"));

    // The first occurrence in any letter case: "A.GIF" is found for "a.gif".
    list()->setCurrentItem(list()->topLevelItem(1));
    // The signal is emitted directly rather than through a mouse event; the current item is set
    // first so that it is the same row the signal passes.
    emit list()->itemDoubleClicked(list()->topLevelItem(1), 0);
    EXPECT_EQ(editor.selectedText(), QStringLiteral("A.GIF"));
}

// The selected row shows its text: the pixels of the row's inside are not
// all of one colour, as they are on a bar drawn without text.
TEST_F(LinkCheckerWindowTest, theSelectedRowShowsItsText)
{
    editor.setText(QStringLiteral("<a href=\"pierwsza_strona_z_dlugim_adresem.html\">x</a>"
                                  "<a href=\"druga_strona_z_dlugim_adresem.html\">y</a>"));
    click("SpeedButton2");
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    // The window is widened and shown before rows are measured, since visualItemRect and grab need
    // a laid-out, exposed view.
    window->resize(500, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidgetItem* row = list()->topLevelItem(1);
    const QRect rect = list()->visualItemRect(row);
    // A press on the row, as the user selects it.
    QWidget* viewport = list()->viewport();
    // QTest clicks on the window handle in window coordinates, so the point at x 40 on the row's
    // vertical centre is mapped from the viewport.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      viewport->mapTo(window.get(), QPoint(40, rect.center().y())));
    ASSERT_TRUE(row->isSelected());
    // Counts pixels whose grey level differs by more than 60 from the background sampled 2 pixels
    // inside the row's top-left corner, over the row's inner lines and up to x 139 at most, where
    // the text starts; the viewport is grabbed again on each call.
    const auto inkOf = [&](const QRect& area) {
        const QImage image = viewport->grab().toImage();
        const QRgb ground = image.pixel(area.left() + 2, area.top() + 2);
        int ink = 0;
        for (int y = area.top() + 1; y < area.bottom() - 1; ++y)
            for (int x = area.left(); x < std::min(area.right(), 140); ++x)
                if (std::abs(qGray(image.pixel(x, y)) - qGray(ground)) > 60)
                    ++ink;
        return ink;
    };
    // Row 0 stays unselected and serves as the reference: it must show more than 20 such pixels
    // for the measure to mean anything.
    const int unselected = inkOf(list()->visualItemRect(list()->topLevelItem(0)));
    ASSERT_GT(unselected, 20);
    // With, say, 90 ink pixels on row 0, the selected row needs more than 30; a plain bar with no
    // text would give close to none.
    EXPECT_GT(inkOf(rect), unselected / 3);
}

TEST_F(LinkCheckerWindowTest, theRemoteCheckAsksFirstAndTheWindowStaysOpenWhileARequestRuns)
{
    // Nothing listed: nothing asked.
    click("SpeedButton3");
    // With no rows listed, the remote button starts no run.
    EXPECT_FALSE(window->remote().running());

    // A listening server that never replies keeps the request open until the check's timeout ends
    // it.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    editor.setText(QStringLiteral("<a href=\"http://127.0.0.1:%1/x\">x</a>").arg(silent.serverPort()));
    click("SpeedButton2");
    // The next question is answered No, so no run starts.
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::No, QStringLiteral("połączenie z Internetem"));
    click("SpeedButton3");
    EXPECT_FALSE(window->remote().running());

    // A timeout of 1500 is written to the settings before the run, so the run against the silent
    // server can end within the 10000 wait below.
    services.store().writeInteger(SettingsStore::LinkTimeoutKey, 1500);
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::Yes);
    click("SpeedButton3");
    // The title gains a suffix while a run is going and goes back to the plain caption afterwards.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Weryfikacja odnośników: weryfikacja"));
    // Waits up to 5000 for the request to be under way before testing what is refused during it.
    QTRY_VERIFY_WITH_TIMEOUT(window->remote().busy(), 5000);
    // A new listing in the middle of the run is refused.
    editor.setText(QString());
    click("SpeedButton2");
    // The listing is refused while the run is going, so the one row from before stays even though
    // the text is now empty.
    EXPECT_EQ(list()->topLevelItemCount(), 1);

    Kit::prompt().expect(QStringLiteral("Jeszcze moment, mistrzu/mistrzynio)!"), QMessageBox::Ok,
                         QStringLiteral("Musisz poczekać"));
    // Closing during a run shows the scripted message, answered Ok, and the window stays visible.
    window->close();
    EXPECT_TRUE(window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!window->remote().running(), 10000);
    // The silent server's link gets this status once the timeout runs out.
    EXPECT_EQ(list()->topLevelItem(0)->text(1), QStringLiteral("nie ma takiego pliku"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Weryfikacja odnośników:"));
    // With no request left, close now hides the window.
    window->close();
    EXPECT_FALSE(window->isVisible());
}

class LinkCheckInTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own program window, destroyed in TearDown.
        main = Kit::programWindow();
    }
    void TearDown() override { main.reset(); }
    void checkLinks()
    {
        // Actions are updated first, so the enabled check reads the state for the now current
        // document.
        main->updateActions();
        QAction* a = main->commands().action(QStringLiteral("Weryfikacjaodnonikow1"));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
    }
    // Reaches the list through whatever checker widget the main window holds at that moment, so
    // after a replacement it reads the new one.
    QTreeWidget* list() { return main->linkChecker()->widget()->findChild<QTreeWidget*>(QStringLiteral("ListView1")); }
    std::unique_ptr<MainWindow> main;
};

TEST_F(LinkCheckInTheMainWindow, aVisibleCheckerIsReusedForTheNowCurrentDocumentAndAHiddenOneReplaced)
{
    main->services().newDocument();
    main->CurrentEditor()->setText(QStringLiteral("<img src=\"a.gif\">"));
    checkLinks();
    ASSERT_NE(main->linkChecker(), nullptr);
    // A QPointer becomes null if the first widget is deleted, so the later comparisons stay sound
    // after a replacement.
    QPointer<QWidget> first = main->linkChecker()->widget();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(list()->topLevelItemCount(), 1);

    main->services().newDocument();
    main->CurrentEditor()->setText(QStringLiteral("<a href=\"b.html\"><img src=\"c.gif\">"));
    checkLinks();
    // While it is still visible, the same widget is reused and relisted: two rows for the second
    // document's link and image.
    EXPECT_EQ(main->linkChecker()->widget(), first.data());
    EXPECT_EQ(list()->topLevelItemCount(), 2);

    // Closing hides the first checker, so the next command must build a new one.
    first->close();
    checkLinks();
    ASSERT_NE(main->linkChecker()->widget(), nullptr);
    EXPECT_NE(main->linkChecker()->widget(), first.data()) << "a hidden checker is replaced by a new one";
    EXPECT_TRUE(main->linkChecker()->widget()->isVisible());
    EXPECT_EQ(list()->topLevelItemCount(), 2);

    // Its dock button docks it under the editor; pressed again, it closes.
    auto* dock = main->linkChecker()->widget()->findChild<QToolButton*>(QStringLiteral("SpeedButton4"));
    dock->click();
    // Docked, the checker has a height of 100 in the main window; after the second press the
    // height is 0.
    EXPECT_EQ(main->linkCheckerHeight(), 100);
    dock->click();
    EXPECT_EQ(main->linkCheckerHeight(), 0);
    EXPECT_FALSE(main->linkChecker()->widget()->isVisible());
}

} // namespace
