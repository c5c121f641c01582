/*
 * Drives the sitepush main window end to end: FakeFtpServer scripts replies and records what goes
 * on the wire, PyFtpServer serves a real session, and the connection book's dialogs are driven
 * directly. store() writes book entries, pick() chooses the entry the book gives, and
 * showConnections() then runs the whole connect-and-list step. Prompts and dialogs are scripted
 * beforehand with Kit::prompt().expect and Modal::queue, since an unscripted one fails the test.
 * Clicks during a blocking listing or transfer are posted from FtpSession's work signal through
 * WindowClick::soon, so they arrive while the session is busy. logLines() and redLines() read the
 * log view afterwards.
 */
#include "ftp/common/connectionbook.h"
#include "ftp/common/ftplog.h"
#include "ftp/sitepush/aboutdialog.h"
#include "ftp/sitepush/connectioneditor.h"
#include "ftp/sitepush/connectionsdialog.h"
#include "ftp/sitepush/markuplogview.h"
#include "ftp/sitepush/progressdialog.h"
#include "ftp/sitepush/sitepushwindow.h"
#include "ftp/sitepush/sitetransfers.h"
#include "platform/core/datapaths.h"
#include "platform/core/inifile.h"
#include "platform/core/registrystore.h"
#include "platform/core/secretbox.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/shell.h"
#include "tests/ftp/fakeftpserver.h"
#include "tests/ftp/pyftpserver.h"
#include "tests/ftp/sitepushfixture.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <utility>

namespace {

// ---------------------------------------------------------------- scripted server

class SitepushScripted : public Sitepush, public testing::WithParamInterface<const char*> { };

// Stored folder "/www" or "/www/" is entered from the root one component at a time, CWD / then CWD
// www, before PASV and LIST; the log shows "/www/" either way.
TEST_P(SitepushScripted, connectingEntersTheStoredFolderComponentByComponent)
{
    FakeFtpServer server;
    server.listing = "drwxr-xr-x 2 u g 4096 Mar 10 2003 images\r\n-rw-r--r-- 1 u g 1234 Jan 5 12:34 index.html\r\n";
    store(QStringLiteral("serwer"), QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("joe"),
          QStringLiteral("secret"), QString::fromUtf8(GetParam()));
    SitepushWindow& w = open();
    pick(QStringLiteral("serwer"));
    w.showConnections();

    // The whole command transcript: login, SYST, the folder steps, then the listing; the password
    // goes on the wire, but the loop below checks it never reaches the log.
    EXPECT_EQ(server.receivedText().toStdString(), "USER joe\nPASS secret\nSYST\nCWD /\nCWD www\nPASV\nLIST\n");
    const QString at = QStringLiteral("127.0.0.1:") + QString::number(server.port());
    EXPECT_EQ(logLines(), QStringList({"Próba połączenia z <b>" + at, "Nawiązano połączenie z <b>" + at, "Zmieniono katalog na: <b>/www/", "Pobieranie listy katalogu <b>"}));
    EXPECT_TRUE(connectedState());
    for (const QString& line : logLines())
        EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();
    QTreeWidget* list = remoteList();
    // Three rows: ".." and the two listed entries.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral(".."));
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("index.html"));
    // The listed "Jan 5 12:34" is shown with the month rewritten as "Sty".
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("5 Sty 12:34"));
    EXPECT_EQ(list->topLevelItem(2)->text(3), QStringLiteral("folder"));
}

// Both spellings of the folder must give the same wire and log.
INSTANTIATE_TEST_SUITE_P(Folders, SitepushScripted, testing::Values("/www", "/www/"));

TEST_F(Sitepush, aFolderThatCannotBeEnteredIsPassedOverAndTheLogLineWrittenAllTheSame)
{
    FakeFtpServer server;
    server.refusedFolders = {"a", "b"};
    store(QStringLiteral("s"), QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("joe"),
          QStringLiteral("secret"), QStringLiteral("a\\b/c/"));
    SitepushWindow& w = open();
    pick(QStringLiteral("s"));
    w.showConnections();
    // Past USER, PASS and SYST come three CWDs: backslash and slash both split the stored folder,
    // and refused a and b do not stop the attempt at c.
    EXPECT_EQ(server.received.mid(3, 3), QList<QByteArray>({"CWD a", "CWD b", "CWD c"}));
    // The log line keeps the stored text, backslash and all.
    EXPECT_TRUE(logLines().contains(QStringLiteral("Zmieniono katalog na: <b>a\\b/c/")));
}

TEST_F(Sitepush, anEmptyStoredPasswordIsAskedForAndCancelSendsNothing)
{
    FakeFtpServer server;
    store(QStringLiteral("s"), QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("joe"), QString(), QString());
    SitepushWindow& w = open();
    // OK uses the typed text.
    pick(QStringLiteral("s"));
    // The prompt is answered with "secret", which must reach the server as PASS.
    Kit::prompt().expect(QStringLiteral("Wpisz hasło:"), QStringLiteral("secret"));
    w.showConnections();
    EXPECT_TRUE(connectedState());
    EXPECT_TRUE(server.received.contains("PASS secret"));
    // The typed password is not kept once used.
    EXPECT_TRUE(w.typedPassword.isEmpty());
    w.disconnectFromServer();
    EXPECT_FALSE(connectedState());

    // Cancel gives the attempt up: the book again, and no password sent anywhere.
    server.received.clear();
    pick(QStringLiteral("s"));
    // NoAnswer cancels the prompt; cancelBook then closes the book shown again, ending
    // showConnections.
    Kit::prompt().expect(QStringLiteral("Wpisz hasło:"), ScriptedPrompt::NoAnswer {});
    cancelBook();
    w.showConnections();
    // Lets any connection that still started reach the fake server before its record is checked
    // empty.
    QTest::qWait(50);
    EXPECT_TRUE(server.received.isEmpty()) << server.receivedText().toStdString();
    EXPECT_FALSE(connectedState());
    // The last prompt was the password one, with its "&Hasło:" label.
    EXPECT_EQ(Kit::prompt().records().last().text, QStringLiteral("&Hasło:"));
}

TEST_F(Sitepush, theStateOfEveryCommandFollowsTheConnection)
{
    FakeFtpServer server;
    store(QStringLiteral("s"), QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("joe"),
          QStringLiteral("secret"), QString());
    SitepushWindow& w = open();
    // The name is looked up as a widget first, then as an action; a missing action fails the
    // expectation.
    auto enabled = [&](const QString& name) {
        if (auto* widget = w.findChild<QWidget*>(name))
            return widget->isEnabled();
        auto* action = w.findChild<QAction*>(name);
        EXPECT_TRUE(action) << name.toStdString();
        return action && action->isEnabled();
    };
    auto expectState = [&](bool connected) {
        // Every connected-only command follows the state, Po2 does the opposite, and the listed
        // local-side controls stay enabled throughout.
        for (const QString& name : SitepushWindow::connectedOnly())
            EXPECT_EQ(enabled(name), connected) << name.toStdString();
        EXPECT_EQ(enabled(QStringLiteral("Po2")), !connected);
        for (const char* always : {"SpeedButton13", "SpeedButton15", "ComboBox1", "local_dirs", "local_list", "kolejka"})
            EXPECT_TRUE(enabled(QString::fromUtf8(always))) << always;
    };
    expectState(false);

    // "Rozłącz" while not connected does nothing.
    w.disconnectFromServer();
    // Nothing is logged when there is no connection to drop.
    EXPECT_TRUE(logLines().isEmpty());

    pick(QStringLiteral("s"));
    w.showConnections();
    expectState(true);
    // An empty listing still gives the ".." row.
    EXPECT_EQ(remoteList()->topLevelItemCount(), 1);
    // SpeedButton14 disconnects: QUIT is sent, the list emptied and "Rozłączono" logged.
    w.findChild<QAction*>(QStringLiteral("SpeedButton14"))->trigger();
    expectState(false);
    EXPECT_EQ(remoteList()->topLevelItemCount(), 0);
    EXPECT_EQ(logLines().last(), QStringLiteral("Rozłączono"));
    EXPECT_TRUE(server.received.contains("QUIT"));

    // A connection the server drops puts the window back too.
    pick(QStringLiteral("s"));
    w.showConnections();
    expectState(true);
    // A 421 reply to NOOP closes the session from the server side; the window must return to its
    // unconnected state with no disconnect command.
    server.replies["NOOP"] = "421 bye\r\n";
    w.session().command(QStringLiteral("NOOP"));
    expectState(false);
}

TEST_F(Sitepush, rozlaczEndsAnEndlessListingFromTheToolbarOrTheMenuAndNothingElseGetsThrough)
{
    // A server that sends one listing line every half second, for ever.
    FakeFtpServer server;
    // One more listing line every 500 ms with no end, so only a disconnect can finish the
    // showConnections call below.
    server.endlessListingEveryMs = 500;
    store(QStringLiteral("s"), QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("joe"),
          QStringLiteral("secret"), QString());
    store(QStringLiteral("inny"), QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("joe"),
          QStringLiteral("secret"), QString());
    SitepushWindow& w = open();
    bool aboutShown = false;
    // Set if the about dialog ever finishes, which would mean it was opened.
    QObject::connect(w.aboutDialog(), &QDialog::finished, [&] { aboutShown = true; });
    auto* menuBar = w.findChild<QMenuBar*>();
    QMenu* ftpMenu = nullptr;
    QMenu* infoMenu = nullptr;
    for (QMenu* m : menuBar->findChildren<QMenu*>()) {
        if (m->title() == QStringLiteral("&FTP"))
            ftpMenu = m;
        else if (m->title() == QStringLiteral("&Informacje"))
            infoMenu = m;
    }
    ASSERT_TRUE(ftpMenu && infoMenu);
    // Roz1 is the "&Rozłącz" item of the &FTP menu.
    QAction* menuItem = w.findChild<QAction*>(QStringLiteral("Roz1"));

    // The same run twice, disconnecting from the toolbar button and then from the menu.
    for (const char* way : {"toolbar", "menu"}) {
        w.logView()->clear();
        server.received.clear();
        int lines = 0;
        // The clicks while the lines come in: "Informacje" is held back, "Rozłącz" goes through.
        auto clicks = QObject::connect(&w.session(), &FtpSession::work, &w, [&](FtpWorkMode, qint64) {
            if (++lines == 1) {
                EXPECT_TRUE(w.session().busy());
                WindowClick::soon(&w, [&] {
                    Kit::click(w.findChild<QToolButton*>(QStringLiteral("SpeedButton15Button")));
                    QTest::keyClick(w.windowHandle(), Qt::Key_F1);
                    // The menu bar takes clicks (for "&Rozłącz"); "O programie" waits all the same.
                    Kit::click(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(infoMenu->menuAction()).center());
                    // Opening the menu is allowed; the item is clicked only if the menu did open.
                    if (infoMenu->isVisible())
                        Kit::click(infoMenu, Qt::LeftButton, {}, infoMenu->actionGeometry(w.findChild<QAction*>(QStringLiteral("Oprogramie1"))).center());
                    infoMenu->hide();
                });
            } else if (lines == 2 && QLatin1String(way) == QLatin1String("toolbar")) {
                WindowClick::soon(&w, [&] { Kit::click(w.findChild<QToolButton*>(QStringLiteral("SpeedButton14Button"))); });
            } else if (lines == 2) {
                WindowClick::soon(&w, [&] {
                    Kit::click(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(ftpMenu->menuAction()).center());
                    ASSERT_TRUE(ftpMenu->isVisible()) << "the menu opens during the listing";
                    Kit::click(ftpMenu, Qt::LeftButton, {}, ftpMenu->actionGeometry(menuItem).center());
                });
            }
        });
        // Should the click not get through, the listing would never end.
        bool endedByTimer = false;
        // After 30 s the guard cuts the connection itself, so a lost click ends as a failure
        // instead of a hang.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &w, [&] {
            endedByTimer = true;
            w.session().disconnectFromHost();
        });
        guard.start(30000);
        pick(QStringLiteral("s"));
        // An unscripted connection book after this fails the test: nothing connects by itself.
        w.showConnections();
        // The handler is dropped so the next round starts with a fresh one and lines at zero.
        QObject::disconnect(clicks);
        EXPECT_FALSE(endedByTimer) << way;
        // Exactly two work signals: the disconnect on the second stopped the listing before a
        // third.
        EXPECT_EQ(lines, 2) << way;
        EXPECT_FALSE(aboutShown) << way;
        EXPECT_FALSE(connectedState()) << way;
        EXPECT_FALSE(w.session().connected()) << way;
        EXPECT_EQ(remoteList()->topLevelItemCount(), 0) << way;
        // The log ends with the disconnect line and then the red abort notice, in that order.
        EXPECT_EQ(logLines().mid(logLines().size() - 2),
                  QStringList({"Rozłączono", "<c:red>Przerwano pobieranie listy katalogu na życzenie użytkownika"}))
            << way << ": " << logLines().join(u'\n').toStdString();
        // The fake server receives QUIT asynchronously, so this waits for it; ABOR must also have
        // been sent.
        QTRY_VERIFY(server.received.contains("QUIT"));
        EXPECT_TRUE(server.received.contains("ABOR")) << way;
        // Nothing waits for a second round.
        QTest::qWait(200);
        EXPECT_FALSE(w.session().connected()) << way;
        EXPECT_FALSE(ftpMenu->isVisible()) << way;
    }
}

TEST_F(Sitepush, singleFileCommandsAfterARozlaczDuringAListingStillLogTheirFailures)
{
    FakeFtpServer server;
    // Lines every 200 ms keep the listing going until the click below lands.
    server.endlessListingEveryMs = 200;
    store(QStringLiteral("s"), QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("joe"),
          QStringLiteral("secret"), QString());
    SitepushWindow& w = open();
    // On every work signal a disconnect click is posted, but it acts only while still connected.
    auto clicks = QObject::connect(&w.session(), &FtpSession::work, &w, [&](FtpWorkMode, qint64) {
        WindowClick::soon(&w, [&] {
            if (w.session().connected())
                Kit::click(w.findChild<QToolButton*>(QStringLiteral("SpeedButton14Button")));
        });
    });
    pick(QStringLiteral("s"));
    w.showConnections();
    QObject::disconnect(clicks);
    ASSERT_FALSE(w.session().connected());
    ASSERT_TRUE(logLines().contains(QStringLiteral("Rozłączono")));

    w.logView()->clear();
    // A server name climbing two levels up must be refused with its own red line, though the
    // session is gone.
    ListingEntry escaping;
    escaping.name = QStringLiteral("../../escape.txt");
    escaping.rawName = escaping.name.toUtf8();
    escaping.kind = ListingEntry::Kind::File;
    EXPECT_FALSE(w.transfers().downloadFile(escaping, Kit::tempDir()));
    // A local file that does not exist, so the upload fails on reading it.
    const QString missing = Kit::tempDir() + QStringLiteral("/nie ma.txt");
    EXPECT_FALSE(w.transfers().uploadFile(missing));
    const QStringList red = redLines();
    ASSERT_EQ(red.size(), 2) << logLines().join(u'\n').toStdString();
    // The refused name comes first, the unreadable file second; both are logged with the session
    // closed.
    EXPECT_EQ(red[0], QStringLiteral("<c:red>Niedozwolona nazwa z serwera <b>../../escape.txt</b> – pominięto"));
    EXPECT_TRUE(red[1].startsWith(QStringLiteral("<c:red>Nie można odczytać pliku <b>"))) << red[1].toStdString();
}

TEST_F(Sitepush, aClickedFolderEnablesTheFolderDownloadsAndAClickedFileDisablesThem)
{
    FakeFtpServer server;
    server.listing = "drwxr-xr-x 2 u g 4096 Mar 10 2003 images\r\n-rw-r--r-- 1 u g 1234 Jan 5 12:34 index.html\r\n";
    connectTo(server.port());
    QAction* plain = window->findChild<QAction*>(QStringLiteral("Pobierzbezlwstpnegolistowania1"));
    QAction* survey = window->findChild<QAction*>(QStringLiteral("Zbadajrozmiarkataloguprzedpobieraniemwolno1"));
    EXPECT_FALSE(plain->isEnabled());
    const struct {
        const char* row;
        bool folderItems;
    } clicks[] = {{"images", true}, {"index.html", false}, {"..", true}, {"index.html", false}};
    for (const auto& c : clicks) {
        ASSERT_TRUE(selectRemote(QString::fromUtf8(c.row))) << c.row;
        EXPECT_EQ(plain->isEnabled(), c.folderItems) << c.row;
        EXPECT_EQ(survey->isEnabled(), c.folderItems) << c.row;
    }
}

TEST_F(Sitepush, listingLinesPastTheLineBoundAreSkippedWithARedLine)
{
    FakeFtpServer server;
    // A 1024-byte cap on one listing line; the middle entry, with a 5000-character name, exceeds
    // it.
    settings.limits.lineBytes = 1024;
    server.listing = "-rw-r--r-- 1 u g 1 Jan 5 12:34 a.html\r\n-rw-r--r-- 1 u g 1 Jan 5 12:34 " + QByteArray(5000, 'x')
        + ".html\r\n-rw-r--r-- 1 u g 1 Jan 5 12:34 b.html\r\n";
    connectTo(server.port());
    EXPECT_EQ(remoteCaptions(), QStringList({"..", "a.html", "b.html"}));
    // The short lines are listed, the long one dropped, and one red line gives the count with the
    // cap shown as 1 KiB.
    EXPECT_EQ(redLines(), QStringList {"<c:red>Pominięto wiersze listy katalogu dłuższe niż 1 KiB: 1"});
}

TEST_F(Sitepush, itStartsWithNoSiteChosenAndTheLocalFolderAsItWas)
{
    const QString projects = DataPaths::data(QStringLiteral("projekty"));
    const QString site = Kit::tempDir() + QStringLiteral("/strona");
    QDir().mkpath(site);
    // Two projects, both pointing at the same site folder.
    for (const char* name : {"alfa", "beta"}) {
        IniFile ini(projects + u'/' + QLatin1String(name) + QStringLiteral(".ini"));
        ini.writeString(QStringLiteral("prj"), QStringLiteral("path"), site);
        ASSERT_TRUE(ini.save());
    }
    SitepushWindow& w = open();
    QCoreApplication::processEvents();
    auto* sites = w.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    EXPECT_EQ(sites->count(), 2);
    // No site is chosen on start, so the local folder is empty.
    EXPECT_EQ(sites->currentIndex(), -1);
    EXPECT_EQ(w.selectedLocalPath(), QString());
    // With no local folder, a download is refused.
    ListingEntry file;
    file.name = QStringLiteral("a.txt");
    file.rawName = "a.txt";
    // With no local folder, the download is refused with one red line.
    EXPECT_FALSE(w.transfers().downloadFile(file, w.selectedLocalPath()));
    EXPECT_EQ(redLines(), QStringList {"<c:red>Nie wybrano folderu lokalnego"});
    // Choosing a site opens its folder.
    sites->setCurrentIndex(1);
    EXPECT_EQ(w.selectedLocalPath(), site);
}

TEST_F(Sitepush, escapeGivesUpAConnectionAttemptThatHangs)
{
    // A server that accepts and never greets, and one that goes silent after USER.
    FakeFtpServer mute;
    // With the greeting cleared, the server accepts the connection and says nothing.
    mute.greeting.clear();
    FakeFtpServer stalls;
    stalls.silentAfter = "USER";
    store(QStringLiteral("niemy"), QStringLiteral("127.0.0.1"), mute.port(), QStringLiteral("joe"),
          QStringLiteral("secret"), QStringLiteral("/www"));
    store(QStringLiteral("zawiesza"), QStringLiteral("127.0.0.1"), stalls.port(), QStringLiteral("joe"),
          QStringLiteral("secret"), QStringLiteral("/www"));
    // Time-outs far beyond what Esc may take, even on a busy machine.
    settings.timeouts.connectMs = 60000;
    settings.timeouts.replyMs = 60000;
    SitepushWindow& w = open();
    // Esc once the attempt waits: for the greeting, or for the reply to USER.
    QString escapeAfter;
    // Queues Esc for the next event-loop turn once a status or protocol line starts with the
    // marker, so the key arrives while the attempt waits.
    const auto escapeOn = [&w, &escapeAfter](const QString& text) {
        if (!escapeAfter.isEmpty() && text.startsWith(escapeAfter))
            QTimer::singleShot(0, &w, [&w] {
                w.activateWindow();
                Kit::key(&w, Qt::Key_Escape);
            });
    };
    QObject::connect(&w.session(), &FtpSession::status, &w, escapeOn);
    QObject::connect(&w.session(), &FtpSession::protocolLine, &w, escapeOn);
    for (const char* name : {"niemy", "zawiesza"}) {
        window->logView()->clear();
        // The mute server is escaped while connecting, the stalling one once USER has been sent.
        escapeAfter = QString::fromUtf8(name) == QLatin1String("niemy") ? QStringLiteral("Łączenie") : QStringLiteral("Sent: USER");
        pick(QString::fromUtf8(name));
        // The book's next showing is cancelled, so the escaped attempt ends showConnections.
        cancelBook();
        QElapsedTimer took;
        took.start();
        // No error box follows (an unscripted one fails the test): the user gave up.
        w.showConnections();
        // Half the reply time-out is 30 s; finishing sooner shows that Esc, not a time-out, ended
        // the wait.
        EXPECT_LT(took.elapsed(), settings.timeouts.replyMs / 2) << name;
        EXPECT_FALSE(connectedState()) << name;
        EXPECT_FALSE(w.session().connected()) << name;
        // Only the attempt line is logged: no error line for a wait the user gave up.
        ASSERT_EQ(logLines().size(), 1) << name;
        EXPECT_TRUE(logLines().first().startsWith(QStringLiteral("Próba połączenia z <b>"))) << name;
    }
    EXPECT_TRUE(mute.received.isEmpty());
    EXPECT_EQ(stalls.received, QList<QByteArray>({"USER joe"}));
}

// ---------------------------------------------------------------- real server

TEST_F(Sitepush, aWrongPasswordOrARefusedConnectionIsReportedAndTheBookShownAgain)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    // Listening on port 0 takes a free port; closing it at once leaves a port that refuses
    // connections.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const int refusedPort = closed.serverPort();
    closed.close();
    store(QStringLiteral("zle haslo"), QStringLiteral("127.0.0.1"), server.port(), server.user(),
          QStringLiteral("not the password"), QString());
    store(QStringLiteral("nikt"), QStringLiteral("127.0.0.1"), refusedPort, server.user(), QStringLiteral("x"), QString());
    store(QStringLiteral("dobry"), QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password(),
          QStringLiteral("/www"), false);
    QDir(server.root()).mkdir(QStringLiteral("www"));
    SitepushWindow& w = open();

    const QString problem = QStringLiteral("Nie mogę połączyć się z komputerem hostem. Sprawdź swoje połączenie z "
                                           "Internetem. Być może zła nazwa użytkownika, lub hasło");
    pick(QStringLiteral("zle haslo"));
    // Both failures show the same problem box; after them the book is cancelled.
    Kit::prompt().expect(QStringLiteral("Problem: "), QMessageBox::Ok, problem);
    pick(QStringLiteral("nikt"));
    Kit::prompt().expect(QStringLiteral("Problem: "), QMessageBox::Ok, problem);
    cancelBook();
    w.showConnections();

    const QString bad = QStringLiteral("127.0.0.1:") + QString::number(server.port());
    const QString none = QStringLiteral("127.0.0.1:") + QString::number(refusedPort);
    // Each failed attempt logs its try and a red error line naming host and port.
    EXPECT_EQ(logLines(), QStringList({"Próba połączenia z <b>" + bad, "<c:red>Błąd podczas łączenia z <b>" + bad, "Próba połączenia z <b>" + none, "<c:red>Błąd podczas łączenia z <b>" + none}));
    EXPECT_FALSE(connectedState());
    EXPECT_FALSE(w.session().connected());
    EXPECT_EQ(Kit::prompt().records().size(), 2);
    // Two prompts, the first with the critical icon.
    EXPECT_EQ(Kit::prompt().records().first().icon, Prompt::Icon::Critical);

    // The right entry then connects, in active mode, and enters its folder.
    pick(QStringLiteral("dobry"));
    w.showConnections();
    EXPECT_TRUE(connectedState());
    EXPECT_EQ(w.session().pwd(), QStringLiteral("/www"));
    // The empty /www gives just the ".." row.
    EXPECT_EQ(remoteList()->topLevelItemCount(), 1);
    w.disconnectFromServer();
    EXPECT_FALSE(connectedState());
    EXPECT_FALSE(w.session().connected());
    // The first four lines are the failures above; the good entry shares the wrong-password
    // entry's port, so its lines name the same address.
    EXPECT_EQ(logLines().mid(4), QStringList({"Próba połączenia z <b>" + bad, "Nawiązano połączenie z <b>" + bad, "Zmieniono katalog na: <b>/www/", "Pobieranie listy katalogu <b>", "Rozłączono"}));
    for (const QString& line : logLines())
        EXPECT_FALSE(line.contains(server.password())) << line.toStdString();
}

TEST_F(Sitepush, cancelDuringATransferDropsTheConnectionAndFreesTheWindow)
{
    PyFtpServer server(20000);
    START_FTP_SERVER(server);
    QDir(server.root()).mkdir(QStringLiteral("www"));
    QFile f(server.root() + QStringLiteral("/www/slow.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300000, 'x'));
    f.close();
    // A plain password stored by an earlier version still logs in.
    ASSERT_TRUE(TextFile::writeBytes(bookPath(), "[moj serwer]\r\nhost=127.0.0.1\r\nport=" + QByteArray::number(server.port()) + "\r\nuser=" + server.user().toUtf8() + "\r\npass=" + server.password().toUtf8() + "\r\ndir=/www\r\npasv=1\r\n"));
    SitepushWindow& w = open();
    pick(QStringLiteral("moj serwer"));
    w.showConnections();
    ASSERT_TRUE(connectedState());
    EXPECT_EQ(w.session().pwd(), QStringLiteral("/www"));
    ASSERT_EQ(remoteList()->topLevelItemCount(), 2);
    EXPECT_EQ(remoteList()->topLevelItem(1)->text(0), QStringLiteral("slow.bin"));

    ProgressDialog* progress = w.progressDialog();
    const QString hostile = QStringLiteral("<img src=x><c:red>");
    // "&Anuluj" once the file bar shows the data moving.
    bool cancelled = false;
    QObject::connect(&w.session(), &FtpSession::work, progress, [progress, &cancelled](FtpWorkMode, qint64) {
        // Cancels only once, after data has moved and while the dialog shows; std::exchange sets
        // the flag as it tests it.
        if (progress->fileBar->value() > 0 && progress->isVisible() && !std::exchange(cancelled, true))
            WindowClick::soon(progress, [progress] { Kit::click(progress->cancelButton); });
    });
    // The hostile part of the title is escaped, so the label shows it as text; the window is
    // disabled while the dialog shows.
    w.showProgress(QStringLiteral("Pobieranie pliku: <b>") + LogMarkup::escape(hostile), 300000);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->lineLabel->text().contains(QStringLiteral("&lt;img src=x&gt;&lt;c:red&gt;")));
    w.session().setTransferType(FtpTransferType::Binary);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The cancel drops the connection mid-transfer, so retrieve throws FtpNotConnected.
    EXPECT_THROW(w.session().retrieve(QStringLiteral("slow.bin"), out, 300000), FtpNotConnected);
    w.closeProgress();

    // Afterwards the transfer counts as cancelled, the window is unconnected and enabled again,
    // and the file bar keeps the progress made, short of all 300000 bytes.
    EXPECT_TRUE(w.transfers().cancelled());
    EXPECT_FALSE(connectedState());
    EXPECT_EQ(remoteList()->topLevelItemCount(), 0);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(progress->overallBar->isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_GT(progress->fileBar->value(), 0);
    EXPECT_LT(out.data().size(), 300000);
}

TEST_F(Sitepush, anEndlessListingEndsWithAMessageAndTheWindowGoesOn)
{
    PyFtpServer server;
    server.sendEndlessListings();
    START_FTP_SERVER(server);
    // A 2 MiB cap on a whole listing, which the endless one must reach.
    settings.limits.listingBytes = 2 * 1024 * 1024;
    store(QStringLiteral("bez końca"), QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password(), QString());
    SitepushWindow& w = open();
    // The window handles its events while the lines come in.
    bool posted = false;
    bool handled = false;
    // Posts one zero-delay timer on the first work signal; handled turns true only if events are
    // processed during the listing.
    QObject::connect(&w.session(), &FtpSession::work, &w, [&] {
        if (!posted) {
            posted = true;
            QTimer::singleShot(0, &w, [&] { handled = true; });
        }
    });
    pick(QStringLiteral("bez końca"));
    // The cap's error box names the limit as 2 MiB.
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, QStringLiteral("Lista katalogu przekroczyła 2 MiB"));
    w.showConnections();
    EXPECT_TRUE(handled);
    // The connection stays up, with an empty list and the root as current folder.
    EXPECT_TRUE(connectedState());
    EXPECT_EQ(remoteList()->topLevelItemCount(), 0);
    EXPECT_EQ(w.session().pwd(), QStringLiteral("/"));
}

TEST_F(Sitepush, aDroppedStoredPasswordIsExplainedOnceBeforeThePasswordPrompt)
{
    FakeFtpServer server;
    // Three ways a stored password can be lost, each with text the explanation must contain.
    const struct {
        const char* what;
        std::function<void(const QString& keyPath)> spoil;
        const char* reason;
    } cases[] = {
        {"the key is gone", [](const QString& key) { ASSERT_TRUE(QFile::remove(key)); }, "Brak klucza haseł."},
        {"others may read the key",
         [](const QString& key) { ASSERT_TRUE(QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther)); },
         "nie należy wyłącznie do bieżącego użytkownika"},
        {"the stored value is broken",
         [this](const QString&) {
             IniFile ini(bookPath());
             QString value = ini.readString(QStringLiteral("s"), QStringLiteral("pass"));
             // Swaps one letter inside the stored value so it no longer opens.
             value[10] = value[10] == u'A' ? u'B' : u'A';
             ini.writeString(QStringLiteral("s"), QStringLiteral("pass"), value);
             ASSERT_TRUE(ini.save());
         },
         "uszkodzone"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh window and its own key path for each case, key1 to key3, so no case sees
        // another's key.
        window.reset();
        settings.keyPath = Kit::tempDir() + QStringLiteral("/key%1/secret.key").arg(++n);
        store(QStringLiteral("s"), QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("joe"), QStringLiteral("secret"), QString());
        c.spoil(settings.keyPath);
        SitepushWindow& w = open();
        pick(QStringLiteral("s"));
        // First an information box with the reason, then the password prompt answered with the
        // right password.
        Kit::prompt().expect(QStringLiteral("Informacja:"), QMessageBox::Ok, QString::fromUtf8(c.reason));
        Kit::prompt().expect(QStringLiteral("Wpisz hasło:"), QStringLiteral("secret"));
        w.showConnections();
        EXPECT_TRUE(connectedState()) << c.what;
        // The information box, the second-to-last prompt, names the connection "s".
        EXPECT_TRUE(Kit::prompt().records().value(Kit::prompt().records().size() - 2).text.contains(QStringLiteral("\"s\"")))
            << c.what;
        w.disconnectFromServer();
        // Once a run: the next attempt asks for the password alone.
        pick(QStringLiteral("s"));
        Kit::prompt().expect(QStringLiteral("Wpisz hasło:"), QStringLiteral("secret"));
        w.showConnections();
        EXPECT_TRUE(connectedState()) << c.what;
    }
}

// ---------------------------------------------------------------- the book's dialogs

TEST_F(Sitepush, theBookMakesTheRoundTripThroughItsDialogs)
{
    store(QStringLiteral("first"), QStringLiteral("a.example"), 21, QStringLiteral("joe"), QStringLiteral("pw"),
          QStringLiteral("/www"));
    // Appends a section that is no connection; the book must still list only "first".
    ASSERT_TRUE(TextFile::writeBytes(bookPath(), *TextFile::readBytes(bookPath()) + "[konfiguracja]\r\nx=1\r\n"));
    SitepushWindow& w = open();
    ConnectionsDialog* book = w.connectionsDialog();
    EXPECT_EQ(book->connectionList->count(), 1);
    EXPECT_EQ(book->selectedName(), QStringLiteral("first"));

    // Editing "first" fills the editor; "Nowe połączenie" keeps its fields
    // then, except the other entry's password.
    Modal::queue(QStringLiteral("addconnection"), [](QDialog* d) {
        d->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    });
    book->editConnection();
    // Nowe połączenie opens with the selected entry's fields but not its password; the port gets
    // text that is no number.
    Modal::queue(QStringLiteral("addconnection"), [](QDialog* d) {
        auto* e = static_cast<ConnectionEditor*>(d);
        EXPECT_EQ(e->hostEdit->text(), QStringLiteral("a.example"));
        EXPECT_EQ(e->passwordEdit->text(), QString());
        e->nameEdit->setText(QStringLiteral("second"));
        e->passwordEdit->setText(QStringLiteral("pw2"));
        e->portEdit->setText(QStringLiteral("port?"));
        e->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    });
    // The bad port is reported, yet the entry is added and its section has no port key.
    Kit::prompt().expect(QStringLiteral("sitepush 2.0"), QMessageBox::Ok, QStringLiteral("Podany nr. portu nie jest liczbą!"));
    book->addConnection();
    EXPECT_EQ(book->connectionList->count(), 2);
    EXPECT_EQ(IniFile(bookPath()).readString(QStringLiteral("second"), QStringLiteral("port"), QStringLiteral("none")),
              QStringLiteral("none"));

    // Edit: rename "second" to "third", a refused name first.
    book->connectionList->setCurrentRow(1);
    Modal::queue(QStringLiteral("addconnection"), [](QDialog* d) {
        auto* e = static_cast<ConnectionEditor*>(d);
        EXPECT_EQ(e->nameEdit->text(), QStringLiteral("second"));
        EXPECT_EQ(e->passwordEdit->text(), QStringLiteral("pw2"));
        // The entry saved without a port reads back as 21.
        EXPECT_EQ(e->portEdit->text(), QStringLiteral("21"));
        // A name with brackets is refused with a message holding "[", and the editor stays open
        // for the next try.
        e->nameEdit->setText(QStringLiteral("[x]"));
        e->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
        EXPECT_TRUE(d->isVisible()) << "a refused name keeps the editor open";
        e->nameEdit->setText(QStringLiteral("third"));
        e->portEdit->setText(QStringLiteral("2121"));
        e->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
    });
    Kit::prompt().expect(QStringLiteral("sitepush 2.0"), QMessageBox::Ok, QStringLiteral("["));
    book->editConnection();
    EXPECT_EQ(w.connectionBook().names(), QStringList({"first", "third"}));
    EXPECT_EQ(w.connectionBook().read(QStringLiteral("third")).port, 2121);
    // The renamed entry's password is stored protected, with the "p1:" prefix.
    EXPECT_TRUE(IniFile(bookPath()).readString(QStringLiteral("third"), QStringLiteral("pass")).startsWith(QStringLiteral("p1:")));

    // Delete "first" after the question.
    book->connectionList->setCurrentRow(0);
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::Yes, QStringLiteral("Czy mam usunąć wybrane połączenie?"));
    book->deleteConnection();
    EXPECT_EQ(book->connectionList->count(), 1);

    // Reopen: a new window reads what the file holds.
    window.reset();
    SitepushWindow& again = open();
    ASSERT_EQ(again.connectionsDialog()->connectionList->count(), 1);
    EXPECT_EQ(again.connectionsDialog()->connectionList->item(0)->text(), QStringLiteral("third"));
    // A new window opens the protected password back to pw2.
    EXPECT_EQ(again.connectionBook().read(QStringLiteral("third")).password, QStringLiteral("pw2"));
}

TEST_F(Sitepush, savingOrRenamingOntoAnotherConnectionAsksFirst)
{
    store(QStringLiteral("Serwer"), QStringLiteral("a.example"), 21, QStringLiteral("joe"), QString(), QString());
    store(QStringLiteral("drugi"), QStringLiteral("b.example"), 21, QStringLiteral("joe"), QString(), QString());
    SitepushWindow& w = open();
    ConnectionsDialog* book = w.connectionsDialog();
    // Queues one editor run that sets name and host and confirms.
    const auto fill = [](const QString& name, const QString& host) {
        Modal::queue(QStringLiteral("addconnection"), [name, host](QDialog* d) {
            auto* e = static_cast<ConnectionEditor*>(d);
            e->nameEdit->setText(name);
            e->hostEdit->setText(host);
            e->findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
        });
    };
    const auto fileBytes = [this] { return TextFile::readBytes(bookPath()).value_or(QByteArray()); };
    const QString question = QStringLiteral("Połączenie \"Serwer\" już istnieje.\rCzy chcesz je zastąpić?");

    // A new connection and a renamed one, each under the other's name in other letters: No writes nothing.
    const QByteArray before = fileBytes();
    // "serwer" differs from "Serwer" only in case yet counts as a clash; No, here and in the
    // rename, leaves the file byte for byte.
    fill(QStringLiteral("serwer"), QStringLiteral("new.example"));
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::No, question);
    book->addConnection();
    book->connectionList->setCurrentRow(1);
    fill(QStringLiteral("SERWER"), QStringLiteral("renamed.example"));
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::No, question);
    book->editConnection();
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(Kit::prompt().records().last().text, question);

    // Yes replaces it.
    fill(QStringLiteral("serwer"), QStringLiteral("new.example"));
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::Yes, question);
    book->addConnection();
    // Yes keeps the existing spelling "Serwer" and takes the new host.
    EXPECT_EQ(w.connectionBook().names(), QStringList({"Serwer", "drugi"}));
    EXPECT_EQ(w.connectionBook().read(QStringLiteral("Serwer")).host, QStringLiteral("new.example"));

    // A connection's own name in other letters is no other connection.
    book->connectionList->setCurrentRow(1);
    // Renaming "drugi" to "Drugi" asks nothing and changes only the case.
    fill(QStringLiteral("Drugi"), QStringLiteral("b.example"));
    book->editConnection();
    EXPECT_EQ(w.connectionBook().names(), QStringList({"Serwer", "Drugi"}));
    EXPECT_EQ(book->connectionList->count(), 2);
}

TEST_F(Sitepush, enterAndEscapeWorkWhereverTheFocusIs)
{
    store(QStringLiteral("one"), QStringLiteral("h"), 21, QStringLiteral("u"), QString(), QString());
    SitepushWindow& w = open();
    ConnectionsDialog* book = w.connectionsDialog();
    w.connectionEditor()->nameEdit->setText(QStringLiteral("x"));
    const struct {
        QDialog* dialog;
        QWidget* focus;
        Qt::Key key;
        int result;
    } cases[] = {
        {book, book->connectionList, Qt::Key_Return, QDialog::Accepted},
        {book, book->connectionList, Qt::Key_Escape, QDialog::Rejected},
        {book, book->findChild<QToolButton*>(QStringLiteral("SpeedButton1")), Qt::Key_Enter, QDialog::Accepted},
        {w.connectionEditor(), w.connectionEditor()->userEdit, Qt::Key_Return, QDialog::Accepted},
        {w.connectionEditor(), w.connectionEditor()->folderEdit, Qt::Key_Escape, QDialog::Rejected},
        {w.connectionEditor(), w.connectionEditor()->passiveBox, Qt::Key_Enter, QDialog::Accepted},
    };
    for (const auto& c : cases) {
        // Result -1 matches no case, so a result left from the previous run cannot pass.
        c.dialog->setResult(-1);
        c.dialog->show();
        QApplication::setActiveWindow(c.dialog);
        c.focus->setFocus();
        Kit::key(c.focus, c.key);
        EXPECT_EQ(c.dialog->result(), c.result) << c.focus->objectName().toStdString() << " " << c.key;
        c.dialog->hide();
    }

    // "&Połącz" with nothing to pick closes as Cancel.
    book->connectionList->clear();
    book->show();
    book->findChild<QToolButton*>(QStringLiteral("SpeedButton4"))->click();
    EXPECT_EQ(book->result(), QDialog::Rejected);
}

TEST_F(Sitepush, tabGoesThroughTheControlsInTheOrderTheyStandAndTheFieldsShowWhatTheyHold)
{
    store(QStringLiteral("one"), QStringLiteral("h"), 21, QStringLiteral("u"), QString(), QString());
    store(QStringLiteral("two"), QStringLiteral("h"), 21, QStringLiteral("u"), QString(), QString());
    SitepushWindow& w = open();
    // The order in which Tab reaches the named controls of a window.
    auto tabOrder = [](QWidget* window, const QStringList& names) {
        QStringList seen;
        QWidget* wdg = window;
        do {
            // Walks the whole focus chain once, back to the window, keeping each named control at
            // its first visit.
            wdg = wdg->nextInFocusChain();
            if (names.contains(wdg->objectName()) && !seen.contains(wdg->objectName()))
                seen << wdg->objectName();
        } while (wdg != window);
        return seen;
    };
    // The local panel from top to bottom: "&Publikuj" beside the site box,
    // the tree, the folder buttons, the file buttons, the file list.
    const QStringList local {"SpeedButton12", "ComboBox1", "local_dirs", "SpeedButton1",
                             "SpeedButton7", "SpeedButton3", "SpeedButton8", "local_list"};
    EXPECT_EQ(tabOrder(&w, local), local);
    const QStringList remote {"ftp_list", "JvArrowButton1", "SpeedButton2", "SpeedButton4", "SpeedButton5", "command"};
    EXPECT_EQ(tabOrder(&w, remote), remote);

    // The book opens on its list, so the arrows pick a connection at once.
    ConnectionsDialog* book = w.connectionsDialog();
    book->show();
    QApplication::setActiveWindow(book);
    // The book starts with focus on its list, so Down moves from "one" to "two".
    EXPECT_EQ(book->focusWidget(), book->connectionList);
    QTest::keyClick(book->connectionList, Qt::Key_Down);
    EXPECT_EQ(book->selectedName(), QStringLiteral("two"));
    book->hide();

    // The editor's password shows as stars; its boxes are wide enough for a
    // remote folder path of some length.
    ConnectionEditor* editor = w.connectionEditor();
    editor->passwordEdit->setText(QStringLiteral("abc"));
    EXPECT_EQ(editor->passwordEdit->displayText(), QStringLiteral("***"));
    editor->show();
    const QString path = QStringLiteral("/Strona główna/zdjęcia ślubne/2024/");
    for (QLineEdit* box : {editor->nameEdit, editor->hostEdit, editor->folderEdit})
        EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(path)) << box->objectName().toStdString();
    editor->hide();
}

TEST_F(Sitepush, theAboutBoxOpensTheMakersAddressAndThePlacementIsKept)
{
    SitepushWindow& w = open();
    Modal::queue(QStringLiteral("about"), [](QDialog* d) {
        QLabel* link = d->findChild<QLabel*>(QStringLiteral("Label4"));
        // Activating the link must hand exactly one address to Shell, as recorded() shows.
        emit link->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("sitepush 1.0"));
        d->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    w.findChild<QAction*>(QStringLiteral("SpeedButton15"))->trigger();
    EXPECT_EQ(Shell::recorded(), QStringList({"https://www.tervion.example/"}));

    // Moving, then closing, the window must store its geometry in the registry store at
    // settings.registryPath.
    w.move(40, 50);
    w.close();
    const RegistryStore store(QStringLiteral("sitepush"), settings.registryPath);
    EXPECT_FALSE(store.readString(QStringLiteral("Software\\Tervion Software\\sitepush\\frm_mainfrm"), QStringLiteral("geometry"))
                     .isEmpty());
}

} // namespace
