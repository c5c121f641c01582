#include "editor/help/additionaltools.h"
#include "editor/help/helpbrowser.h"
#include "editor/help/helpentry.h"
#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/help/pagejs.h"
#include "tests/help/qtprint.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

namespace {

// Answers every request with one page, on 127.0.0.1 only.
class LoopbackPage : public QTcpServer {
public:
    // Every connection gets the same body with an exact Content-Length, then is closed. A request
    // counts as complete once a blank line ends its headers, and any request body is not read for
    // it.
    explicit LoopbackPage(QByteArray body)
        : m_body(std::move(body))
    {
        // Port 0 lets the system pick a free port; url() reads it back, and the tests check
        // isListening() before using it.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_request += s->readAll();
                    // Bytes can arrive in pieces, so nothing is answered until the header
                    // terminator has been seen.
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    // Cleared before answering so the next request starts from an empty buffer.
                    m_request.clear();
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                             "Content-Length: "
                             + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    // Together with "Connection: close" this ends each exchange, so the engine
                    // opens a new connection for the next request.
                    s->disconnectFromHost();
                });
                // Each socket frees itself once the peer is gone; the server never deletes them.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(path); }

private:
    QByteArray m_body;
    // Shared by every socket's handler; it holds the partial headers until the terminator arrives.
    QByteArray m_request;
};

// Links used both on the own page and on the loopback page. "dwa" holds a second marker inside its
// text, and only the first one counts, so it must insert "a!doc_ins:b". "frag" only jumps within
// the page.
const QByteArray kLinks = "<a id=br href=\"!doc_ins:<BR>|\">BR</a>\n"
                          "<a id=pl href=\"!doc_ins:<B>żółw |ą</B>\">PL</a>\n"
                          "<a id=dwa href=\"!doc_ins:a!doc_ins:b\">dwa</a>\n"
                          "<a id=frag href=\"#dol\">dół</a>\n";

class TheHelpBrowser : public testing::Test {
protected:
    // Each test starts from a fresh program folder with its pages under the data folder, at the
    // paths the browser resolves. The insert callback and the pageLoaded spy are attached before
    // any page loads, so no emission is missed.
    void SetUp() override
    {
        Kit::freshProgramDir();
        // The iframe carries its own insert link through srcdoc, and "dol" is the target of the
        // in-page jump.
        page("pomoc/wstaw.html",
             "<html><head><meta charset=\"utf-8\"><title>Wstawianie</title></head><body>" + kLinks
                 + "<iframe id=f srcdoc='<a id=x href=\"!doc_ins:RAMKA\">x</a>'></iframe>"
                   "<p id=dol>dół</p></body></html>");
        page("pomoc/html/e/img.htm", "<html><head><title>IMG</title></head><body>img</body></html>");
        page("pomoc/pomoc.html", "<html><head><title>Spis</title></head><body>spis</body></html>");
        // The page shown when a name does not resolve; PagesByNameAndTheFallback lands on it.
        page("pomoc/nohelp.htm", "<html><head><title>Brak</title></head><body>brak</body></html>");
        // Written as Windows-1250 to match its meta charset, so the inserted text proves the
        // page's code page is honoured.
        page("dodatkowe/narzedzie.ttml",
             "<html><head><meta charset=\"windows-1250\"><title>Narzędzie</title></head><body>"
             "<a id=l href=\"!doc_ins:<P>|</P>\">P</a><a id=next href=\"drugie.ttml\">dalej</a></body></html>",
             true);
        page("dodatkowe/drugie.ttml", "<html><head><title>Drugie</title></head><body>2</body></html>");
        // Made without a browser; the first load creates it, as the first test checks.
        help = std::make_unique<HelpBrowser>();
        help->setInsertText([this](const QString& t) { inserted << t; });
        loaded = std::make_unique<QSignalSpy>(help.get(), &HelpBrowser::pageLoaded);
    }
    void TearDown() override
    {
        // Views go before the application does.
        loaded.reset();
        // The spy was reset first because it is attached to this object.
        help.reset();
    }

    // Creates the page's folders, then writes the bytes. With cp1250 the UTF-8 literal is
    // re-encoded so the bytes agree with the charset the page declares. A failed ASSERT here ends
    // only this helper, not the calling test.
    static void page(const QString& rest, const QByteArray& utf8, bool cp1250 = false)
    {
        const QString path = DataPaths::data(rest);
        QDir().mkpath(QFileInfo(path).absolutePath());
        const QByteArray bytes = cp1250 ? Codec::encode1250(QString::fromUtf8(utf8)) : utf8;
        ASSERT_TRUE(TextFile::writeBytes(path, bytes));
    }

    // Waits for the page with this title (a cancelled navigation reports a
    // finished load too, so the signal alone proves nothing).
    void waitFor(const QString& title)
    {
        // Polls every 20 ms for up to 30 s. If the time runs out, the final assert reports a wrong
        // title rather than the test hanging.
        QElapsedTimer t;
        t.start();
        // hasBrowser() is checked first because the browser only exists after the first load, and
        // isLoading() excludes a title left over from the previous page.
        while (t.elapsed() < 30000 && !(help->hasBrowser() && pageOf(help->browser())->title() == title && !pageOf(help->browser())->isLoading()))
            QTest::qWait(20);
        ASSERT_EQ(pageOf(help->browser())->title(), title) << "page did not load";
    }

    // Runs in the main frame of the current page and blocks until the script's result comes back.
    QVariant js(const QString& script) { return runJs(pageOf(help->browser()), script); }

    // A DOM click (offscreen pages have nothing to click on) on a link that
    // inserts: waits for its text to arrive.
    void clickInsert(const QString& id)
    {
        // Only texts that arrive after this click count, so earlier inserts in the same test do
        // not satisfy the wait.
        const qsizetype before = inserted.size();
        js(QStringLiteral("document.getElementById('%1').click()").arg(id));
        EXPECT_TRUE(QTest::qWaitFor([&] { return inserted.size() > before; }, 30000))
            << "nothing inserted by " << id.toStdString();
    }
    // A click on a link that must insert nothing. There is no event to wait
    // for, so on a slow machine the check after it can only miss a fault,
    // never report one that is not there.
    void clickExpectingNothing(const QString& id, int settleMs = 600)
    {
        js(QStringLiteral("document.getElementById('%1').click()").arg(id));
        // 600 ms by default; the loopback test passes 1000 ms where a navigation might follow the
        // click.
        QTest::qWait(settleMs);
    }

    QUrl url() { return pageOf(help->browser())->url(); }
    // The widget holding the window's buttons, which the tool-page test expects hidden while a
    // tool page is shown.
    QWidget* panel() { return help->findChild<QWidget*>("Panel1"); }

    std::unique_ptr<HelpBrowser> help;
    std::unique_ptr<QSignalSpy> loaded;
    // Filled by the callback in the order texts arrive, so tests compare whole sequences.
    QStringList inserted;
};

TEST_F(TheHelpBrowser, InsertLinkOnOurPagePassesDecodedTextAndThePageStays)
{
    EXPECT_FALSE(help->hasBrowser()) << "the browser is made on first use";
    help->load("wstaw.html");
    waitFor("Wstawianie");
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Pomoc programu Kestrune");
    const QUrl before = url();
    // A reload would clear this variable, so reading 42 back later proves the page was never
    // loaded again.
    js("window.stays = 42");
    // The page lies under the data folder's pomoc directory and is loaded as a local file.
    EXPECT_TRUE(before.toLocalFile().endsWith("/dane/pomoc/wstaw.html")) << before.toString().toStdString();

    clickInsert("br");
    EXPECT_EQ(inserted, QStringList({"<BR>|"}));
    clickInsert("pl");
    clickInsert("dwa");
    // The decoded text keeps its non-ASCII letters, and the "dwa" link gives everything after the
    // first marker, including the second marker.
    EXPECT_EQ(inserted, QStringList({"<BR>|", "<B>żółw |ą</B>", "a!doc_ins:b"}));
    // Marker navigations are consumed and never followed, so the address is unchanged.
    EXPECT_EQ(url(), before);
    EXPECT_EQ(js("window.stays").toInt(), 42) << "the page was not loaded again";

    // A jump inside the page keeps the links working.
    clickExpectingNothing("frag");
    inserted.clear();
    clickInsert("br");
    EXPECT_EQ(inserted, QStringList({"<BR>|"}));

    // A frame inside the page cannot insert: the page's own link, clicked
    // after it, is the only text that comes.
    inserted.clear();
    // Nothing waits on this click. The later "br" insert must then be the only text recorded.
    js("document.getElementById('f').contentDocument.getElementById('x').click()");
    clickInsert("br");
    EXPECT_EQ(inserted, QStringList({"<BR>|"}));
}

// Backslash names resolve under the help folder, and an unknown name falls back to nohelp.htm.
TEST_F(TheHelpBrowser, PagesByNameAndTheFallback)
{
    help->load("html\\e\\img.htm");
    waitFor("IMG");
    EXPECT_TRUE(url().toLocalFile().endsWith("/dane/pomoc/html/e/img.htm"));
    EXPECT_EQ(pageOf(help->browser())->title(), "IMG");
    help->load("html\\e\\niema.htm");
    waitFor("Brak");
    EXPECT_TRUE(url().toLocalFile().endsWith("/dane/pomoc/nohelp.htm"));
    EXPECT_EQ(pageOf(help->browser())->title(), "Brak");
    // No history is kept.
    EXPECT_FALSE(pageOf(help->browser())->history()->canGoBack());
    EXPECT_TRUE(pageOf(help->browser())->profile()->isOffTheRecord());

    // Button1 brings the contents page and Button2 hides the window.
    help->findChild<QPushButton*>("Button1")->click();
    waitFor("Spis");
    EXPECT_TRUE(url().toLocalFile().endsWith("/dane/pomoc/pomoc.html"));
    help->findChild<QPushButton*>("Button2")->click();
    EXPECT_FALSE(help->isVisible());
}

TEST_F(TheHelpBrowser, TheSameLinkOnALoopbackPageInsertsNothing)
{
    LoopbackPage server("<html><head><title>Obca</title></head><body>" + kLinks
                        + "<a id=plik href=\"" + QUrl::fromLocalFile(DataPaths::data("pomoc/wstaw.html")).toEncoded()
                        + "\">plik</a></body></html>");
    ASSERT_TRUE(server.isListening());
    // DisplayHTML takes a full address here, unlike load(), which takes a help page name.
    help->DisplayHTML(server.url("strona.html"));
    waitFor("Obca");
    EXPECT_EQ(pageOf(help->browser())->title(), "Obca");
    clickExpectingNothing("br");
    clickExpectingNothing("pl");
    EXPECT_TRUE(inserted.isEmpty());
    // The marker navigations were cancelled, not followed, so the remote page stays.
    EXPECT_EQ(url(), QUrl(server.url("strona.html")));

    // Our page reached from a link of the remote one is not opened for it.
    clickExpectingNothing("plik", 1000);
    clickExpectingNothing("br");
    EXPECT_TRUE(inserted.isEmpty());
}

// showTool opens a file from the tools folder by full path, with the panel hidden.
TEST_F(TheHelpBrowser, ToolPagesShowAsHtmlWithTheButtonsHiddenUntilClosed)
{
    help->showTool(DataPaths::data("dodatkowe/narzedzie.ttml"));
    waitFor("Narzędzie");
    EXPECT_EQ(pageOf(help->browser())->title(), "Narzędzie");
    EXPECT_TRUE(panel()->isHidden());
    clickInsert("l");
    EXPECT_EQ(inserted, QStringList({"<P>|</P>"}));

    // A link to another tool page opens it as HTML too.
    js("document.getElementById('next').click()");
    waitFor("Drugie");
    EXPECT_EQ(pageOf(help->browser())->title(), "Drugie");

    // The next help page keeps the buttons hidden until the window closes once.
    help->load("pomoc.html");
    waitFor("Spis");
    EXPECT_TRUE(panel()->isHidden());
    help->close();
    EXPECT_FALSE(panel()->isHidden());
    help->load("pomoc.html");
    waitFor("Spis");
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(panel()->isHidden());
}

// Tool pages written for a browser that reported raw addresses put "?" and
// "#" in their links as they stand; the browser encodes what follows a "?"
// in the page's own code page, not in UTF-8.
TEST_F(TheHelpBrowser, RawQuestionMarksAndHashesOfAWindows1250PageKeepTheirPolishLetters)
{
    // Raw "?" and "#" inside marker text, on a page in Windows-1250. The expected strings are the
    // link texts exactly as written.
    page("dodatkowe/php.ttml",
         "<html><head><meta charset=\"windows-1250\"><title>PHP</title></head><body>"
         "<a id=php href=\"!doc_ins:<?php echo 'żółć i ŚĆ'; ?>|\">php</a>"
         "<a id=kolor href=\"!doc_ins:<FONT COLOR=#FF0000>gęś|</FONT>\">kolor</a>"
         "<a id=oba href=\"!doc_ins:ą?ę#ś\">oba</a></body></html>",
         true);
    help->showTool(DataPaths::data("dodatkowe/php.ttml"));
    waitFor("PHP");
    clickInsert("php");
    clickInsert("kolor");
    clickInsert("oba");
    // Each text comes back whole, including the part after "?" or "#", with its letters decoded in
    // the page's code page.
    EXPECT_EQ(inserted, QStringList({"<?php echo 'żółć i ŚĆ'; ?>|", "<FONT COLOR=#FF0000>gęś|</FONT>", "ą?ę#ś"}));
}

TEST_F(TheHelpBrowser, AdditionalToolsOpenTheChosenPageInTheHelpWindow)
{
    // The dialog gets the help window, so the chosen tool opens there.
    AdditionalToolsDialog tools(help.get());
    // The handler runs when a dialog named "addform" is shown modally by Modal::exec. It selects
    // the single "narzedzie" entry and clicks Button1.
    Modal::queue("addform", [](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("ListBox1");
        const auto found = list->findItems("narzedzie", Qt::MatchExactly);
        // A failure here returns only from the lambda, leaving the dialog open.
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.first());
        Kit::click(d->findChild<QPushButton*>("Button1"));
    });
    Modal::exec(&tools);
    waitFor("Narzędzie");
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(pageOf(help->browser())->title(), "Narzędzie");
    EXPECT_TRUE(panel()->isHidden());
}

// A tool page that does not exist goes to the engine as it is. The program shows no fallback page
// for it.
TEST_F(TheHelpBrowser, MissingToolPageGetsTheBrowsersOwnError)
{
    help->DisplayHTML(DataPaths::data("dodatkowe/brak.ttml"));
    ASSERT_TRUE(loaded->wait(30000));
    // The first argument of the first pageLoaded emission is false for the failed load.
    EXPECT_FALSE(loaded->first().first().toBool());
}

// The shipped pages: every insert link gives the text its author wrote,
// whatever the browser encodes in the address on the way.
class ShippedPages : public TheHelpBrowser {
protected:
    // No fresh program folder and no written pages, so the test sees the pages the data folder
    // already holds.
    void SetUp() override
    {
        help = std::make_unique<HelpBrowser>();
        help->setInsertText([this](const QString& t) { inserted << t; });
        loaded = std::make_unique<QSignalSpy>(help.get(), &HelpBrowser::pageLoaded);
    }
    void checkAllInsertLinks()
    {
        // The expected texts are computed in the page. substring(9) drops the nine characters of
        // "!doc_ins:", and decodeURIComponent undoes the author's own percent-encoding.
        const QStringList expected = js("Array.from(document.querySelectorAll('a.wstaw'))"
                                        ".map(a => decodeURIComponent(a.getAttribute('href').substring(9)))")
                                         .toStringList();
        ASSERT_FALSE(expected.isEmpty());
        inserted.clear();
        for (int i = 0; i < expected.size(); ++i) {
            js(QStringLiteral("document.querySelectorAll('a.wstaw')[%1].click()").arg(i));
            // Waits until the i+1-th text has arrived, so each click is matched to its own insert
            // in order.
            EXPECT_TRUE(QTest::qWaitFor([&] { return inserted.size() > i; }, 30000)) << "link " << i;
        }
        // The order and every text must match the hrefs, whatever the browser encoded on the way.
        EXPECT_EQ(inserted, expected);
    }
};

TEST_F(ShippedPages, InsertLinksOfTheContentsAndTheToolsGiveTheirText)
{
    help->load("pomoc.html");
    waitFor("Pomoc programu Kestrune");
    checkAllInsertLinks();
    EXPECT_TRUE(inserted.contains("<BR>|"));
    // The tool file names contain a space, passed unencoded to showTool.
    help->showTool(DataPaths::data("dodatkowe/Wstawki PHP.ttml"));
    waitFor("Wstawki PHP");
    checkAllInsertLinks();
    EXPECT_TRUE(inserted.contains("<?php echo date('d.m.Y'); ?>|"));
    help->showTool(DataPaths::data("dodatkowe/Kolory HTML.ttml"));
    waitFor("Kolory HTML");
    checkAllInsertLinks();
    EXPECT_TRUE(inserted.contains("#FF0000"));
}

// HelpWindowEntry exposes a HelpBrowser through the ::HelpWindow interface the main window uses.
TEST(HelpEntryPoint, ServesTheMainWindowsInterface)
{
    Kit::freshProgramDir();
    QStringList inserted;
    auto entry = std::make_unique<HelpWindowEntry>([&](const QString& t) { inserted << t; });
    QSignalSpy spy(&entry->help(), &HelpBrowser::pageLoaded);
    ::HelpWindow& iface = *entry;
    // An unknown name loads the nohelp page here too, through the interface.
    iface.load("nie-ma-takiej.html");
    ASSERT_TRUE(spy.wait(30000));
    EXPECT_TRUE(pageOf(entry->help().browser())->url().toLocalFile().endsWith("/dane/pomoc/nohelp.htm"));
    // The interface's widget is the entry's own HelpBrowser.
    EXPECT_EQ(iface.widget(), &entry->help());
    entry.reset();
}

} // namespace
