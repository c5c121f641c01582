/*
 * These tests drive QuickpushWindow only through its child widgets, found by object name, against
 * either a real server (PyFtpServer) or a scripted one (FakeFtpServer). Each dialog the window
 * will raise is queued on Kit::prompt() before the click that raises it, together with the answer
 * to give. The fixture builds the window from its shared settings, so port, key path and timeouts
 * must be set before open(), and a later open() replaces the window. The connectTo helpers fill
 * the login boxes and press connect. select() presses a listing row. The tests check what is saved
 * to the host file, how passwords are protected and masked, which controls are enabled, and how
 * aborts, uploads, downloads and site publishing end.
 */
#include "ftp/quickpush/quickpushwindow.h"
#include "platform/core/datapaths.h"
#include "platform/core/inifile.h"
#include "platform/core/secretbox.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "tests/ftp/fakeftpserver.h"
#include "tests/ftp/localtree.h"
#include "tests/ftp/pyftpserver.h"
#include "tests/ftp/windowclick.h"
#include "tests/support/kit.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <qpa/qplatformwindow.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using LocalTree::write;

// Keys are paths relative to folder and map to file contents; the publishing test removes
// "img/empty" from such a map, so empty folders appear among the keys too.
QMap<QString, QByteArray> tree(const QString& folder) { return LocalTree::read(folder); }

// Each test gets a fresh program folder and at most one window, held in window and rebuilt by
// open().
class Quickpush : public testing::Test {
protected:
    void SetUp() override
    {
        // A fresh program folder keeps a host file saved by one test from filling the boxes of the
        // next.
        Kit::freshProgramDir();
        // The protection key sits under the temp folder, so a test can open a stored password with
        // the same path (settings.keyPath) that the window used.
        settings.keyPath = Kit::tempDir() + QStringLiteral("/config/secret.key");
        // Bounded waits make a silent server end a step instead of hanging the test.
        settings.timeouts.connectMs = 5000;
        settings.timeouts.replyMs = 10000;
        settings.timeouts.abortMs = 2000;
    }
    // The port is copied into settings before construction because the window takes its settings
    // only then; the default of 21 serves tests that never connect.
    QuickpushWindow& open(int port = 21)
    {
        settings.port = quint16(port);
        // Assigning to the unique_ptr destroys any earlier window first.
        window = std::make_unique<QuickpushWindow>(settings);
        window->show();
        return *window;
    }
    template <typename T = QWidget>
    T* child(const char* name) const
    {
        // findChild looks up the object name anywhere below the window; with no match it returns
        // null, and every caller dereferences the result at once.
        return window->findChild<T*>(QLatin1String(name));
    }
    QToolButton* tool(const char* name) const { return child<QToolButton>(name); }
    // Fills the boxes and connects to the real server.
    void connectTo(PyFtpServer& server, const QString& folder = QStringLiteral("/"))
    {
        // A window is opened on the server's port only if the test has none yet, so a test that
        // opened its own window keeps it and its settings.
        if (!window)
            open(server.port());
        child<QLineEdit>("FtpServerEdit")->setText(QStringLiteral("127.0.0.1"));
        child<QLineEdit>("UserIDEdit")->setText(server.user());
        child<QLineEdit>("PasswordEdit")->setText(server.password());
        child<QLineEdit>("CurrentDirEdit")->setText(folder);
        tool("Connectbutton")->click();
    }
    // A press on the listing line that ends so.
    bool select(const QString& endsWith)
    {
        // Rows are searched in order and the first row whose text ends with the suffix is pressed.
        // Callers pass a leading space, so " docs" matches the name docs but not mydocs. The
        // result is false both when no row matches and when the press left the row unselected.
        auto* list = child<QListWidget>("DirectoryListBox");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().endsWith(endsWith)) {
                WindowClick::row(list, list->item(i));
                return list->item(i)->isSelected();
            }
        return false;
    }

    // Fills the boxes and connects to the scripted server as joe.
    void connectTo(FakeFtpServer& server, const QString& folder = QStringLiteral("/"))
    {
        if (!window)
            open(server.port());
        child<QLineEdit>("FtpServerEdit")->setText(QStringLiteral("127.0.0.1"));
        // The scripted server is always logged into with the fixed user joe and password secret.
        child<QLineEdit>("UserIDEdit")->setText(QStringLiteral("joe"));
        child<QLineEdit>("PasswordEdit")->setText(QStringLiteral("secret"));
        child<QLineEdit>("CurrentDirEdit")->setText(folder);
        child<QCheckBox>("UsePassive")->setChecked(true); // the scripted server knows no PORT
        tool("Connectbutton")->click();
    }

    // Shared by open() and by tests that need the key path to read back what the window stored.
    QuickpushSettings settings;
    std::unique_ptr<QuickpushWindow> window;
};

// With no host file the boxes show the key names, and every function control starts disabled
// except connect.
TEST_F(Quickpush, theFirstStartShowsTheKeyNamesAndOnlyConnectWorks)
{
    QuickpushWindow& w = open();
    EXPECT_EQ(child<QLineEdit>("FtpServerEdit")->text(), QStringLiteral("FTPHOST"));
    EXPECT_EQ(child<QLineEdit>("UserIDEdit")->text(), QStringLiteral("FTPUSER"));
    EXPECT_EQ(child<QLineEdit>("PasswordEdit")->displayText(), QStringLiteral("*******"));
    // functionControls() names both widgets and actions, so a name is first tried as a widget and,
    // if none exists, checked as a QAction.
    for (const QString& name : QuickpushWindow::functionControls()) {
        if (auto* widget = w.findChild<QWidget*>(name))
            EXPECT_FALSE(widget->isEnabled()) << name.toStdString();
        else
            EXPECT_FALSE(w.findChild<QAction*>(name)->isEnabled()) << name.toStdString();
    }
    EXPECT_TRUE(tool("Connectbutton")->isEnabled());
    EXPECT_FALSE(tool("AborTbutton")->isVisible());
    // Merely opening the window must not create the host file.
    EXPECT_FALSE(QFileInfo::exists(QuickpushWindow::hostFilePath()));
}

// A password protected under another key cannot be opened: the box is left empty and exactly one
// log line gives the reason.
TEST_F(Quickpush, aStoredPasswordThatDoesNotOpenIsDroppedWithItsReasonInTheLog)
{
    // Same box name as the window uses, but a different key file, so the window's own key cannot
    // open what this protects.
    SecretBox other(QStringLiteral("quickpush"), Kit::tempDir() + QStringLiteral("/other/secret.key"));
    write(QuickpushWindow::hostFilePath(), "[Server]\r\nFTPHOST=h\r\nFTPUSER=u\r\nFTPPASS=" + other.protect(QStringLiteral("x")).toLatin1() + "\r\n");
    QuickpushWindow& w = open();
    EXPECT_EQ(child<QLineEdit>("PasswordEdit")->text(), QString());
    EXPECT_EQ(w.logLines().filter(QStringLiteral("Nie można użyć zapisanego hasła: ")).size(), 1) << w.logLines().join(u'\n').toStdString();
}

// A host file one byte past IniFile::kMaxBytes is reported in an error box at startup, and the
// window still opens.
TEST_F(Quickpush, aHostFilePastTheIniBoundIsToldAtStartAndLeftAsItIs)
{
    // One byte past the bound; sparse, so nothing is written.
    {
        QFile file(QuickpushWindow::hostFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(IniFile::kMaxBytes + 1));
    }
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, QuickpushWindow::hostFilePath() + QStringLiteral(" jest za duży"));
    open();
    // An empty pending queue shows the expected error box was really shown and answered.
    EXPECT_TRUE(Kit::prompt().pending().isEmpty());
    // The window is destroyed before the size check, so any write it makes on closing would
    // already show in the file size.
    window.reset();
    EXPECT_EQ(QFileInfo(QuickpushWindow::hostFilePath()).size(), IniFile::kMaxBytes + 1);
}

TEST_F(Quickpush, aGoodLoginIsSavedWithThePasswordProtectedAndNeverShownInTheLog)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    write(server.root() + QStringLiteral("/www/my page.html"), "x");
    // An old plain password is read as it stands.
    write(QuickpushWindow::hostFilePath(), "[Server]\r\nFTPHOST=127.0.0.1\r\nFTPUSER=" + server.user().toUtf8() + "\r\nFTPPASS=" + server.password().toUtf8() + "\r\n");
    QuickpushWindow& w = open(server.port());
    EXPECT_EQ(child<QLineEdit>("PasswordEdit")->text(), server.password());
    child<QLineEdit>("CurrentDirEdit")->setText(QStringLiteral("/www"));
    tool("Connectbutton")->click();
    // After a good login the button becomes "Zerwij ...", and the folder box and Edit1 both hold
    // the folder entered.
    ASSERT_TRUE(w.session().connected());
    EXPECT_EQ(tool("Connectbutton")->text(), QStringLiteral("Zerwij ..."));
    EXPECT_EQ(child<QLineEdit>("CurrentDirEdit")->text(), QStringLiteral("/www"));
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), QStringLiteral("/www"));
    ASSERT_EQ(w.listingLines().size(), 1);
    EXPECT_TRUE(w.listingLines().first().endsWith(QStringLiteral(" my page.html")));
    // Only widgets are checked here; named actions are skipped in the connected state.
    for (const QString& name : QuickpushWindow::functionControls()) {
        if (auto* widget = w.findChild<QWidget*>(name)) {
            EXPECT_TRUE(widget->isEnabled()) << name.toStdString();
        }
    }

    // The login is saved only after it succeeded. The password is stored with a "p1:" prefix and
    // opens with the key at settings.keyPath back to the server's password.
    const IniFile ini(QuickpushWindow::hostFilePath());
    EXPECT_EQ(ini.readString(QStringLiteral("Server"), QStringLiteral("FTPHOST")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(ini.readString(QStringLiteral("Server"), QStringLiteral("FTPUSER")), server.user());
    const QString stored = ini.readString(QStringLiteral("Server"), QStringLiteral("FTPPASS"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("p1:")));
    EXPECT_EQ(SecretBox(QStringLiteral("quickpush"), settings.keyPath).open(stored), server.password());

    // A raw "pass" in any case is masked too.
    child<QLineEdit>("Edit971")->setText(QStringLiteral("pass ") + server.password());
    // The click gives the raw command box focus; Return then sends its text and clears the box.
    Kit::click(child<QLineEdit>("Edit971"));
    Kit::key(child<QLineEdit>("Edit971"), Qt::Key_Return);
    EXPECT_TRUE(child<QLineEdit>("Edit971")->text().isEmpty());
    const QStringList log = w.logLines();
    // Logged commands end in the "<EOL>" marker, and both the login PASS and the raw lower-case
    // pass show only "***".
    EXPECT_TRUE(log.contains(QStringLiteral("Sent: USER ") + server.user() + QStringLiteral("<EOL>")));
    EXPECT_TRUE(log.contains(QStringLiteral("Sent: PASS ***<EOL>")));
    EXPECT_TRUE(log.contains(QStringLiteral("Sent: pass ***<EOL>")));
    // The password must appear in no log line at all, not only in the lines checked above.
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(server.password())) << line.toStdString();

    // "Zerwij ..." puts everything back.
    tool("Connectbutton")->click();
    // Disconnecting resets the folder box to "/", empties the listing and disables the download
    // button.
    EXPECT_FALSE(w.session().connected());
    EXPECT_EQ(tool("Connectbutton")->text(), QStringLiteral("Połącz"));
    EXPECT_EQ(child<QLineEdit>("CurrentDirEdit")->text(), QStringLiteral("/"));
    EXPECT_TRUE(w.listingLines().isEmpty());
    EXPECT_FALSE(tool("DownloadButton")->isEnabled());
}

// Nothing is written to the host file unless both the login and the folder change succeed.
TEST_F(Quickpush, aRefusedLoginOrFolderSavesNothing)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    QuickpushWindow& w = open(server.port());
    child<QLineEdit>("FtpServerEdit")->setText(QStringLiteral("127.0.0.1"));
    child<QLineEdit>("UserIDEdit")->setText(server.user());
    child<QLineEdit>("PasswordEdit")->setText(QStringLiteral("wrong"));
    // The error box is queued before the click that raises it, so the scripted prompt can answer
    // it while the click runs.
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok);
    tool("Connectbutton")->click();
    EXPECT_FALSE(w.session().connected());
    EXPECT_EQ(tool("Connectbutton")->text(), QStringLiteral("Połącz"));
    EXPECT_FALSE(QFileInfo::exists(QuickpushWindow::hostFilePath()));

    // The login works but the folder box's folder is not there.
    child<QLineEdit>("PasswordEdit")->setText(server.password());
    child<QLineEdit>("CurrentDirEdit")->setText(QStringLiteral("/nowhere"));
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok);
    tool("Connectbutton")->click();
    // Here the login succeeded and only the folder failed, so the session stays connected while
    // still nothing is saved.
    EXPECT_TRUE(w.session().connected());
    EXPECT_EQ(tool("Connectbutton")->text(), QStringLiteral("Zerwij ..."));
    EXPECT_FALSE(QFileInfo::exists(QuickpushWindow::hostFilePath()));
}

TEST_F(Quickpush, theWindowTitleIsTheCaptionAlone)
{
    // configureApplication() must run before the window is built for the title to be checked.
    QuickpushWindow::configureApplication();
    QuickpushWindow& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tervion Software: sitepush 1.0"));
    // What the platform shows: nothing of the program's is appended.
    struct Title : QPlatformWindow {
        using QPlatformWindow::formatWindowTitle;
    };
    // The using-declaration makes QPlatformWindow's protected static formatter callable, so the
    // title the platform would show is compared with the window's own title.
    EXPECT_EQ(Title::formatWindowTitle(w.windowTitle(), QStringLiteral(" \u2014 ")), w.windowTitle());
}

TEST_F(Quickpush, aClickedFolderOffersWejdzAndAClickedFileOffersPobierzAndTheBarStops)
{
    FakeFtpServer server;
    // Two lines in Unix listing form: the leading 'd' marks images as a folder, while index.html
    // is a plain file.
    server.listing = "drwxr-xr-x 2 u g 4096 Mar 10 2003 images\r\n-rw-r--r-- 1 u g 1234 Jan 5 12:34 index.html\r\n";
    connectTo(server);
    ASSERT_TRUE(window->session().connected());
    // The listing's bar ran without a size; it stops with "Zakończone.".
    auto* bar = child<QProgressBar>("ProgressBar1");
    // QProgressBar shows a busy indicator while minimum and maximum are both zero, so a proper
    // range means it left that mode once the listing ended.
    EXPECT_LT(bar->minimum(), bar->maximum());
    EXPECT_EQ(window->findChild<QStatusBar*>()->findChildren<QLabel*>().first()->text(), QStringLiteral("Zakończone."));
    const struct {
        const char* line;
        const char* caption;
    } clicks[] = {{" images", "Wejdź"}, {" index.html", "Pobierz"}, {" images", "Wejdź"}};
    for (const auto& c : clicks) {
        ASSERT_TRUE(select(QString::fromUtf8(c.line))) << c.line;
        EXPECT_EQ(tool("DownloadButton")->text(), QString::fromUtf8(c.caption)) << c.line;
    }
}

// The same endless listing is stopped once with "Zerwij ..." (Connectbutton) and once with
// AborTbutton, each pass on a fresh window and with the server's record cleared.
TEST_F(Quickpush, zerwijOrAnulujEndsAnEndlessListing)
{
    // A server that sends one listing line every half second, for ever.
    FakeFtpServer server;
    server.endlessListingEveryMs = 500;
    for (const char* button : {"Connectbutton", "AborTbutton"}) {
        server.received.clear();
        window.reset();
        open(server.port());
        int lines = 0;
        // Every work signal counts as one listing line. On the second one the button must be shown
        // and enabled, and it is pressed through WindowClick::soon rather than inside the handler.
        // The window is the context, so the lambda goes with the window.
        auto click = QObject::connect(&window->session(), &FtpSession::work, window.get(), [&](FtpWorkMode, qint64) {
            if (++lines == 2) {
                EXPECT_TRUE(tool(button)->isVisible() && tool(button)->isEnabled()) << button;
                WindowClick::soon(window.get(), [&] { Kit::click(tool(button)); });
            }
        });
        bool endedByTimer = false;
        // If the click never lands, the 30 s guard disconnects the session so the test ends;
        // endedByTimer then makes the pass fail.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, window.get(), [&] {
            endedByTimer = true;
            window->session().disconnectFromHost();
        });
        guard.start(30000);
        const bool zerwij = QLatin1String(button) == QLatin1String("Connectbutton");
        // Only AborTbutton brings an error box; "Zerwij ..." is expected to end the listing
        // without one.
        if (!zerwij)
            Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, QStringLiteral("Przerwano"));
        // The checks that follow rely on this call returning only after the listing has ended one
        // way or the other.
        connectTo(server);
        QObject::disconnect(click);
        EXPECT_FALSE(endedByTimer) << button;
        EXPECT_GE(lines, 2) << button;
        EXPECT_TRUE(window->listingLines().isEmpty()) << button;
        EXPECT_TRUE(window->logLines().contains(QStringLiteral("Sent: ABOR<EOL>"))) << button;
        // The server records commands on its own side, so QTRY_VERIFY polls until ABOR arrives.
        QTRY_VERIFY(server.received.contains("ABOR"));
        if (zerwij) {
            // QUIT goes out too; the log says why the listing ended, and no error box comes.
            QTRY_VERIFY(server.received.contains("QUIT"));
            EXPECT_FALSE(window->session().connected());
            EXPECT_EQ(tool("Connectbutton")->text(), QStringLiteral("Połącz"));
            EXPECT_TRUE(window->logLines().contains(QStringLiteral("Przerwano na życzenie użytkownika.")));
        } else {
            // Aborting stops only the listing; the session stays up.
            EXPECT_TRUE(window->session().connected());
        }
        EXPECT_TRUE(tool("Connectbutton")->isEnabled()) << button;
        EXPECT_FALSE(tool("AborTbutton")->isVisible()) << button;
    }
}

// Every project file whose site path is missing, empty, relative, absent or empty of files is
// refused with a warning before any command reaches the server.
TEST_F(Quickpush, aSiteWithoutAFolderOfItsOwnSendsNothing)
{
    FakeFtpServer server;
    // Started from a folder that holds a file: none of it may go up.
    const QString current = QDir::currentPath();
    // The working folder holds secret.txt and site/index.html, so resolving a path against it
    // would find real files to send.
    const QString cwd = Kit::tempDir() + QStringLiteral("/cwd");
    write(cwd + QStringLiteral("/secret.txt"), "secret");
    write(cwd + QStringLiteral("/site/index.html"), "index");
    ASSERT_TRUE(QDir::setCurrent(cwd));
    // Back restores the working folder when the test leaves its scope, even after a failed ASSERT.
    struct Back {
        QString to;
        ~Back() { QDir::setCurrent(to); }
    } back {current};
    const QString empty = Kit::tempDir() + QStringLiteral("/empty");
    // empty holds only a subfolder, so it has folders but no files.
    QDir().mkpath(empty + QStringLiteral("/sub"));
    const QString projects = DataPaths::data(QStringLiteral("projekty"));
    QDir().mkpath(projects);
    const QString siteFile = projects + QStringLiteral("/strona.ini");
    const struct {
        const char* what;
        QByteArray file;
        const char* message;
    } cases[] = {
        {"no path", "[prj]\r\nname=x\r\n", "nie podaje folderu serwisu"},
        {"an empty path", "[prj]\r\npath=\r\n", "nie podaje folderu serwisu"},
        {"a relative path", "[prj]\r\npath=site\r\n", "Nie ma folderu serwisu site"},
        {"a folder that is not there", "[prj]\r\npath=" + (Kit::tempDir() + QStringLiteral("/gone")).toUtf8() + "\r\n", "Nie ma folderu serwisu"},
        {"a folder without files", "[prj]\r\npath=" + empty.toUtf8() + "\r\n", "nie zawiera plików"},
    };
    // Connecting happens once, before the cases; received is cleared in each case so the login
    // traffic is not counted.
    connectTo(server);
    ASSERT_TRUE(window->session().connected());
    for (const auto& c : cases) {
        write(siteFile, c.file);
        server.received.clear();
        Kit::prompt().expectFile(QStringLiteral("Wgraj serwis WWW z programu Kestrune:"), siteFile);
        Kit::prompt().expect(QStringLiteral("sitepush 1.0 - sesja FTP"), QMessageBox::Ok, QString::fromUtf8(c.message));
        tool("SpeedButton1")->click();
        // Each refusal must come as a warning, not as some other kind of box.
        EXPECT_EQ(Kit::prompt().records().last().icon, Prompt::Icon::Warning) << c.what;
        EXPECT_TRUE(server.received.isEmpty()) << c.what << ": " << server.receivedText().toStdString();
        EXPECT_TRUE(server.stored.isEmpty()) << c.what;
    }
    // A folder without files, chosen for "&Wgraj folder", sends nothing and says so.
    Kit::prompt().expect(QStringLiteral("Wybierz katalog"), empty);
    Kit::prompt().expect(QStringLiteral("sitepush 1.0 - sesja FTP"), QMessageBox::Ok, QStringLiteral("nie zawiera plików"));
    tool("SpeedButton3")->click();
    EXPECT_TRUE(server.received.isEmpty()) << server.receivedText().toStdString();
}

// On a real server one entry at a time is entered, downloaded, uploaded, deleted and created, then
// the test goes back up and has a store refused.
TEST_F(Quickpush, singleEntriesComeDownGoUpAndAreDeletedWithoutAQuestion)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    write(server.root() + QStringLiteral("/docs/a.txt"), "remote a");
    write(Kit::tempDir() + QStringLiteral("/up/new file.txt"), "uploaded");
    connectTo(server);
    QuickpushWindow& w = *window;
    ASSERT_TRUE(select(QStringLiteral(" docs")));
    EXPECT_EQ(tool("DownloadButton")->text(), QStringLiteral("Wejdź"));
    // With a folder selected, the download button enters it instead of downloading.
    tool("DownloadButton")->click();
    EXPECT_EQ(child<QLineEdit>("CurrentDirEdit")->text(), QStringLiteral("/docs"));

    ASSERT_TRUE(select(QStringLiteral(" a.txt")));
    EXPECT_EQ(tool("DownloadButton")->text(), QStringLiteral("Pobierz"));
    // A save path with a space checks that names are not split.
    const QString saved = Kit::tempDir() + QStringLiteral("/a copy.txt");
    Kit::prompt().expectFile(QStringLiteral("Pobierz plik:"), saved);
    tool("DownloadButton")->click();
    EXPECT_EQ(*TextFile::readBytes(saved), "remote a");

    Kit::prompt().expectFile(QStringLiteral("Wgraj plik (wybierz który:)"), Kit::tempDir() + QStringLiteral("/up/new file.txt"));
    tool("UploadButton")->click();
    EXPECT_EQ(*TextFile::readBytes(server.root() + QStringLiteral("/docs/new file.txt")), "uploaded");
    // The uploaded file shows in the refreshed listing and stays selected for the delete below.
    EXPECT_TRUE(select(QStringLiteral(" new file.txt")));

    // No prompt is queued, so the delete goes ahead without asking.
    tool("DeleteButton")->click();
    EXPECT_FALSE(QFileInfo::exists(server.root() + QStringLiteral("/docs/new file.txt")));

    Kit::prompt().expect(QStringLiteral("Make new directory"), QStringLiteral("v1.2"));
    tool("CreateDirButton")->click();
    EXPECT_TRUE(QFileInfo(server.root() + QStringLiteral("/docs/v1.2")).isDir());
    tool("BackButton")->click();
    EXPECT_EQ(child<QLineEdit>("CurrentDirEdit")->text(), QStringLiteral("/"));

    // A refused store reaches the error box.
    QDir().mkpath(server.root() + QStringLiteral("/new file.txt"));
    Kit::prompt().expectFile(QStringLiteral("Wgraj plik (wybierz który:)"), Kit::tempDir() + QStringLiteral("/up/new file.txt"));
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok);
    tool("UploadButton")->click();
    // After the refused store the upload button is enabled again and the session is still
    // connected.
    EXPECT_TRUE(tool("UploadButton")->isEnabled());
    EXPECT_TRUE(w.session().connected());
}

// A site is published into three targets, each compared file by file with the local tree, and then
// a refused store is counted as a failure.
TEST_F(Quickpush, aSiteIsPublishedIntoTheTargetWithFailuresCounted)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    const QString site = Kit::tempDir() + QStringLiteral("/site");
    write(site + QStringLiteral("/index.html"), "index");
    write(site + QStringLiteral("/.htaccess"), "deny");
    write(site + QStringLiteral("/img/a.gif"), "gif");
    write(site + QStringLiteral("/v1.2/README"), "readme");
    // An empty folder makes no remote one.
    QDir().mkpath(site + QStringLiteral("/img/empty"));
    auto published = tree(site);
    published.remove(QStringLiteral("img/empty"));
    const QString projects = DataPaths::data(QStringLiteral("projekty"));
    QDir().mkpath(projects);
    // The stored suffix is appended to the site path, so "/" checks that a trailing slash
    // publishes the same tree.
    const struct {
        const char* stored; // the site's "path"
        const char* target;
        const char* under; // where the files land, from the server's root
    } cases[] = {
        {"", "/www", "/www"},
        {"/", "/", ""},
        {"", "/a/b", "/a/b"},
    };
    connectTo(server);
    for (const auto& c : cases) {
        // The project file is rewritten before each case with that case's site path.
        IniFile ini(projects + QStringLiteral("/strona.ini"));
        ini.writeString(QStringLiteral("prj"), QStringLiteral("path"), site + QLatin1String(c.stored));
        ASSERT_TRUE(ini.save());
        child<QLineEdit>("Edit1")->setText(QLatin1String(c.target));
        Kit::prompt().expectFile(QStringLiteral("Wgraj serwis WWW z programu Kestrune:"), projects + QStringLiteral("/strona.ini"));
        Kit::prompt().expect(QStringLiteral("sitepush 1.0 - sesja FTP"), QMessageBox::Ok,
                             QStringLiteral("Serwis został umieszczony poprawnie na serwerze FTP."));
        tool("SpeedButton1")->click();
        // Files land under the root when the target is "/", where folders from earlier cases also
        // sit. Keys starting with "www" or "a" are dropped; none of the site's own top entries
        // (index.html, .htaccess, img, v1.2) start with those, so only those folders go.
        QMap<QString, QByteArray> got = tree(server.root() + QLatin1String(c.under));
        for (auto it = got.begin(); it != got.end();)
            it = it.key().startsWith(QStringLiteral("www")) || it.key().startsWith(QStringLiteral("a")) ? got.erase(it) : std::next(it);
        EXPECT_EQ(got, published) << c.target;
        // After publishing, the session's working folder is the target itself.
        EXPECT_EQ(window->session().pwd(), QLatin1String(c.target)) << c.target;
        EXPECT_EQ(Kit::prompt().records().last().text, QStringLiteral("Serwis został umieszczony poprawnie na serwerze FTP."));
    }

    // A store the server refuses is counted; no success message.
    QDir().mkpath(server.root() + QStringLiteral("/www2/index.html"));
    child<QLineEdit>("Edit1")->setText(QStringLiteral("/www2"));
    Kit::prompt().expectFile(QStringLiteral("Wgraj serwis WWW z programu Kestrune:"), projects + QStringLiteral("/strona.ini"));
    Kit::prompt().expect(QStringLiteral("sitepush 1.0 - sesja FTP"), QMessageBox::Ok, QStringLiteral("Wgrywanie zakończone z błędami: 1."));
    tool("SpeedButton1")->click();
    EXPECT_EQ(window->logLines().filter(QStringLiteral("Nie wgrano: ")).size(), 1);
    EXPECT_TRUE(window->logLines().filter(QStringLiteral("Nie wgrano: ")).first().startsWith(QStringLiteral("Nie wgrano: /www2/index.html")))
        << window->logLines().filter(QStringLiteral("Nie wgrano: ")).first().toStdString();

    // Cancelling the folder browser uploads nothing.
    Kit::prompt().expect(QStringLiteral("Wybierz katalog"), ScriptedPrompt::NoAnswer {});
    tool("SpeedButton3")->click();
}

TEST_F(Quickpush, abortEndsADownloadAndZerwijEndsTheSession)
{
    // The number passed to the server is not explained here. The file below is 400000 bytes, so
    // the work signal passes 50000 long before the transfer ends.
    PyFtpServer server(100000);
    START_FTP_SERVER(server);
    write(server.root() + QStringLiteral("/slow.bin"), QByteArray(400000, 's'));
    connectTo(server);
    QuickpushWindow& w = *window;
    ASSERT_TRUE(select(QStringLiteral(" slow.bin")));
    const QString saved = Kit::tempDir() + QStringLiteral("/slow.bin");
    int clicks = 0;
    // clicks++ == 0 lets only the first report past 50000 press the button. There is no context
    // object, so the connection is removed by hand after the click.
    auto click = QObject::connect(&w.session(), &FtpSession::work, [&](FtpWorkMode, qint64 count) {
        if (count > 50000 && clicks++ == 0) {
            EXPECT_TRUE(tool("AborTbutton")->isVisible());
            WindowClick::soon(&w, [&] { Kit::click(tool("AborTbutton")); });
        }
    });
    Kit::prompt().expectFile(QStringLiteral("Pobierz plik:"), saved);
    // Abort ends the download with an error box, keeps the session and leaves no partial file.
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, QStringLiteral("Przerwano"));
    tool("DownloadButton")->click();
    QObject::disconnect(click);
    EXPECT_TRUE(w.session().connected());
    EXPECT_FALSE(QFileInfo::exists(saved));
    EXPECT_FALSE(tool("AborTbutton")->isVisible());
    // Refreshing after the abort still lists the one file, so the control connection still
    // answers.
    tool("ChDirButton")->click();
    EXPECT_EQ(w.listingLines().size(), 1);

    // "Zerwij ..." in mid-transfer: no error box, the window back to not connected.
    clicks = 0;
    // Pressing "Zerwij ..." mid-transfer closes the session with no error box queued, and the
    // window goes back to its not-connected state.
    click = QObject::connect(&w.session(), &FtpSession::work, [&](FtpWorkMode, qint64 count) {
        if (count > 50000 && clicks++ == 0)
            WindowClick::soon(&w, [&] { Kit::click(tool("Connectbutton")); });
    });
    ASSERT_TRUE(select(QStringLiteral(" slow.bin")));
    Kit::prompt().expectFile(QStringLiteral("Pobierz plik:"), saved);
    tool("DownloadButton")->click();
    QObject::disconnect(click);
    EXPECT_FALSE(w.session().connected());
    EXPECT_EQ(tool("Connectbutton")->text(), QStringLiteral("Połącz"));
    EXPECT_FALSE(tool("DownloadButton")->isEnabled());
    EXPECT_TRUE(w.listingLines().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(saved));
}

} // namespace

// Declared outside the anonymous namespace, but still in the same file, so the fixture is visible.
TEST_F(Quickpush, aDownloadStoppedByAFullDiskLeavesTheOlderFileAndSaysWhy)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    // Letters cycle through the alphabet, so byte 27 is 'b'; the content differs from the older
    // file, which is all 'o'.
    QByteArray remote(12000, Qt::Uninitialized);
    for (qsizetype i = 0; i < remote.size(); ++i)
        remote[i] = char('a' + i % 26);
    write(server.root() + QStringLiteral("/big.txt"), remote);
    const QString saved = Kit::tempDir() + QStringLiteral("/big.txt");
    const QByteArray old(6000, 'o');
    // The older file is 6000 bytes, under the 8192-byte limit below, while the remote one is
    // 12000, so only the new write can run into the limit.
    ASSERT_TRUE(TextFile::writeBytes(saved, old));
    connectTo(server);
    ASSERT_TRUE(select(QStringLiteral(" big.txt")));
    Kit::prompt().expectFile(QStringLiteral("Pobierz plik:"), saved);
    // The error box text must contain the path of the file being saved.
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, saved);
    {
        // The limit lasts only for the click, so the file is read back below with no limit in
        // force.
        Kit::FileSizeLimit limit(8192);
        tool("DownloadButton")->click();
    }
    // The older file must survive a download that failed partway unchanged, not cut short or
    // overwritten.
    EXPECT_TRUE(TextFile::readBytes(saved) == old) << "the older file changed";
    EXPECT_FALSE(window->statusBar()->findChildren<QLabel*>().isEmpty());
    // No status label may claim "Zakończone." after the failed download.
    for (QLabel* label : window->statusBar()->findChildren<QLabel*>())
        EXPECT_NE(label->text(), QStringLiteral("Zakończone."));
    EXPECT_TRUE(window->session().connected());
}
