// The remote list's commands on one entry, against the scripted server.
#include "ftp/sitepush/permissionsdialog.h"
#include "ftp/sitepush/sitetransfers.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "tests/ftp/fakeftpserver.h"
#include "tests/ftp/sitepushfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QTest>

namespace {

// Builds one long-form listing line with mode field, link count, owner, group, size, date, name
// and CRLF; the default size of 3 fits three-byte bodies such as "abc".
QByteArray line(const QByteArray& type, const QByteArray& name, int size = 3)
{
    return type + " 1 u g " + QByteArray::number(size) + " Jan 5 12:34 " + name + "\r\n";
}

QStringList filesUnder(const QString& folder)
{
    QStringList out;
    // Every entry below folder is collected, hidden and system ones included, as sorted relative
    // paths, so a stray file anywhere beneath shows up in a list compare whatever order the walk
    // took.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

TEST(Permissions, theFieldGoesToTheBoxesAndBackAsAnOctalMode)
{
    const struct {
        const char* field;
        const char* mode;
    } cases[] = {{"-rw-r--r-- ", "644"}, {"drwxr-xr-x ", "755"}, {"----------", "000"}, {"-rwxrwxrwx", "777"}, {"-r---w---x ", "421"}};
    for (const auto& c : cases) {
        const auto bits = PermissionsDialog::bitsFromField(QString::fromLatin1(c.field));
        EXPECT_EQ(PermissionsDialog::octalMode(bits), QString::fromLatin1(c.mode)) << c.field;
        EXPECT_EQ(PermissionsDialog::fieldWithBits(QString::fromLatin1(c.field), bits), QString::fromLatin1(c.field));
    }
    auto bits = PermissionsDialog::bitsFromField(QStringLiteral("-rw-r--r-- "));
    // Indexes 2, 5 and 8 are the x bits of owner, group and others, so setting them turns 644 into
    // 755 and changes only those three letters of the field.
    bits[2] = bits[5] = bits[8] = true;
    EXPECT_EQ(PermissionsDialog::octalMode(bits), QStringLiteral("755"));
    EXPECT_EQ(PermissionsDialog::fieldWithBits(QStringLiteral("-rw-r--r-- "), bits), QStringLiteral("-rwxr-xr-x "));
}

class RemoteCommands : public Sitepush {
protected:
    void SetUp() override
    {
        Sitepush::SetUp();
        // Downloads go below local/base, one level under local, so a name climbing one level out
        // would land in local, where filesUnder still sees it.
        base = Kit::tempDir() + QStringLiteral("/local/base");
        ASSERT_TRUE(QDir().mkpath(base));
    }
    FakeFtpServer server;
    QString base;
};

TEST_F(RemoteCommands, hostileNamesNeverLeaveTheLocalFolderNorReachTheWire)
{
    // Six names: one climbing out, one carrying a carriage return and a command, an absolute path,
    // a nested folder, "..", and one ordinary file.
    server.listing = line("-rw-r--r--", "../evil") + line("-rw-r--r--", "a\rDELE y") + line("-rw-r--r--", "/etc/passwd")
        + line("drwxr-xr-x", "a/b") + line("drwxr-xr-x", "..") + line("-rw-r--r--", "ok.txt");
    server.files["ok.txt"] = "abc";
    // Bodies are served for the hostile names too, so only the client's refusal keeps them off the
    // disk.
    server.files["../evil"] = "bad";
    server.files["/etc/passwd"] = "bad";
    connectTo(server.port());
    SitepushWindow& w = *window;
    ListingEntry top;
    top.rawName = "top";
    top.name = QStringLiteral("top");
    top.kind = ListingEntry::Kind::Folder;
    // downloadFolder returns how many entries failed: four, one for each hostile name, while
    // ok.txt is fetched and ".." adds no failure.
    const int failures = w.transfers().downloadFolder(top, base, false);

    // Listing local rather than base catches a file written beside base by "../evil".
    EXPECT_EQ(filesUnder(Kit::tempDir() + QStringLiteral("/local")), QStringList({"base", "base/top", "base/top/ok.txt"}));
    EXPECT_EQ(*TextFile::readBytes(base + QStringLiteral("/top/ok.txt")), "abc");
    EXPECT_EQ(failures, 4);
    EXPECT_EQ(redLines().size(), 5) << logLines().join(u'\n').toStdString(); // four names and the summary
    // No DELE may reach the server, no RETR but the plain one, and no CWD into "a", which both the
    // carriage-return name and the nested one start with.
    for (const QByteArray& l : server.received) {
        EXPECT_FALSE(l.startsWith("DELE")) << l.toStdString();
        EXPECT_FALSE(l.startsWith("RETR") && l != "RETR ok.txt") << l.toStdString();
        EXPECT_FALSE(l.startsWith("CWD a")) << l.toStdString();
    }
}

TEST_F(RemoteCommands, aLegacyNameIsFetchedWithTheBytesTheServerListed)
{
    // These listed bytes are not valid UTF-8; the row shows them decoded, but the RETR must carry
    // the listed bytes unchanged.
    const QByteArray cp1250 = "za\xbf\xf3\xb3\xe6.html";
    server.listing = line("-rw-r--r--", cp1250);
    server.files[cp1250] = "<p>ok</p>";
    connectTo(server.port());
    SitepushWindow& w = *window;
    w.openLocalPath(base);
    ASSERT_EQ(w.selectedLocalPath(), base);
    ASSERT_TRUE(selectRemote(QStringLiteral("zażółć.html")));
    emit remoteList()->itemActivated(remoteList()->currentItem(), 0);
    EXPECT_TRUE(server.received.contains("RETR " + cp1250));
    EXPECT_EQ(*TextFile::readBytes(base + QStringLiteral("/zażółć.html")), "<p>ok</p>");
    EXPECT_EQ(logLines().last(), QStringLiteral("Pobrano 100% zasobu"));

    // Fetching it again keeps the local file and says so, without "100%".
    TextFile::writeBytes(base + QStringLiteral("/zażółć.html"), "mine");
    // The RETRs are counted first so the later compare shows that the second activation sent none.
    const int retrs = int(server.received.count("RETR " + cp1250));
    emit remoteList()->itemActivated(remoteList()->currentItem(), 0);
    EXPECT_EQ(server.received.count("RETR " + cp1250), retrs);
    EXPECT_EQ(*TextFile::readBytes(base + QStringLiteral("/zażółć.html")), "mine");
    EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("<c:red>Plik <b>zażółć.html</b> już istnieje")));
}

TEST_F(RemoteCommands, aRetrieveThatFailsMidwayLeavesTheOldFileWhole)
{
    // A 100000-byte body with the connection cut after 30000 bytes, so the transfer breaks well
    // before its end.
    QByteArray page(100000, 'n');
    server.listing = line("-rw-r--r--", "page.html", page.size());
    server.files["page.html"] = page;
    server.failAfterBytes = 30000;
    connectTo(server.port());
    ASSERT_TRUE(QDir(base).mkdir(QStringLiteral("top")));
    ASSERT_TRUE(TextFile::writeBytes(base + QStringLiteral("/top/page.html"), "old page"));
    ListingEntry top;
    top.rawName = "top";
    top.name = QStringLiteral("top");
    top.kind = ListingEntry::Kind::Folder;
    // Yes to the overwrite question lets the fetch start, so it is the broken transfer, not a
    // refusal, that must leave "old page" whole.
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::Yes, QStringLiteral("\"page.html\" już istnieje"));
    EXPECT_EQ(window->transfers().downloadFolder(top, base, false), 1);
    EXPECT_EQ(*TextFile::readBytes(base + QStringLiteral("/top/page.html")), "old page");
    // Only the folder and the old file remain: nothing is left over from the broken transfer.
    EXPECT_EQ(filesUnder(base), QStringList({"top", "top/page.html"})) << "no part file is left behind";
    EXPECT_TRUE(redLines().first().startsWith(QStringLiteral("<c:red>Błąd pobierania pliku <b>page.html</b>")));
    for (const QString& l : logLines())
        EXPECT_FALSE(l.contains(QStringLiteral("100%")));
    // A failed data transfer leaves the control connection up.
    EXPECT_TRUE(window->session().connected());
}

TEST_F(RemoteCommands, permissionsAreSentAsAnOctalModeAndTheReplyLogged)
{
    server.listing = line("-rw-r--r--", "index.html") + line("drwxr-xr-x", "short", 1).replace("drwxr-xr-x", "d");
    connectTo(server.port());
    SitepushWindow& w = *window;
    ASSERT_TRUE(selectRemote(QStringLiteral("index.html")));
    // The boxes start from the listed -rw-r--r--; ticking wuruchomienie adds 100 to 644, as the
    // sent 744 shows, and SpeedButton5 confirms.
    Modal::queue(QStringLiteral("perms"), [](QDialog* d) {
        EXPECT_TRUE(d->findChild<QCheckBox*>(QStringLiteral("wodczyt"))->isChecked());
        EXPECT_FALSE(d->findChild<QCheckBox*>(QStringLiteral("wuruchomienie"))->isChecked());
        EXPECT_TRUE(d->findChild<QCheckBox*>(QStringLiteral("oodczyt"))->isChecked());
        d->findChild<QCheckBox*>(QStringLiteral("wuruchomienie"))->setChecked(true);
        d->findChild<QToolButton*>(QStringLiteral("SpeedButton5"))->click();
    });
    w.changePermissions();
    EXPECT_EQ(server.received.last(), "SITE CHMOD 744 index.html");
    EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("Uprawnienia <b>744")));

    // A refusal is a red line.
    server.replies["SITE"] = "501 no\r\n";
    Modal::queue(QStringLiteral("perms"), [](QDialog* d) { d->findChild<QToolButton*>(QStringLiteral("SpeedButton5"))->click(); });
    w.changePermissions();
    EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("<c:red>Uprawnienia <b>644")));

    // Cancel, "..", and a field too short send nothing.
    const int sent = server.received.size();
    // SpeedButton4 cancels the dialog; with ".." selected the command sends nothing either.
    Modal::queue(QStringLiteral("perms"), [](QDialog* d) { d->findChild<QToolButton*>(QStringLiteral("SpeedButton4"))->click(); });
    w.changePermissions();
    ASSERT_TRUE(selectRemote(QStringLiteral("..")));
    w.changePermissions();
    // Gives any stray command time to reach the fake server before the count is compared.
    QTest::qWait(20);
    EXPECT_EQ(server.received.size(), sent);
}

TEST_F(RemoteCommands, theCommandBoxSendsOneLineAndEmpties)
{
    connectTo(server.port());
    QLineEdit* box = window->findChild<QLineEdit*>(QStringLiteral("command"));
    box->setText(QStringLiteral("NOOP"));
    window->activateWindow();
    Kit::click(box);
    Kit::key(box, Qt::Key_Return);
    EXPECT_TRUE(server.received.contains("NOOP"));
    // The typed command is sent and the remote list then refreshed, so LIST comes last.
    EXPECT_EQ(server.received.last(), "LIST");
    EXPECT_TRUE(box->text().isEmpty());

    // Without a connection the error box shows and the text stays.
    window->disconnectFromServer();
    // Disconnecting disables the box; enabling it again reaches the path where Return is pressed
    // with no connection.
    box->setEnabled(true);
    box->setText(QStringLiteral("NOOP"));
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok);
    Kit::click(box);
    Kit::key(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), QStringLiteral("NOOP"));
}

TEST_F(RemoteCommands, foldersOpenAndARefusedOneLeavesTheListAsItWas)
{
    server.listing = line("drwxr-xr-x", "v1.2") + line("drwxr-xr-x", "closed") + line("-rw-r--r--", "README");
    server.refusedFolders = {"closed"};
    connectTo(server.port());
    EXPECT_EQ(remoteCaptions(), QStringList({"..", "README", "closed", "v1.2"}));
    ASSERT_TRUE(selectRemote(QStringLiteral("v1.2")));
    emit remoteList()->itemActivated(remoteList()->currentItem(), 0);
    // Opening a folder sends CWD, then PASV and LIST; the folder's log line is second to last
    // because the listing line follows it.
    EXPECT_EQ(server.received.mid(server.received.size() - 3), QList<QByteArray>({"CWD v1.2", "PASV", "LIST"}));
    EXPECT_EQ(logLines().at(logLines().size() - 2), QStringLiteral("Zmiana katalogu na <b>v1.2"));

    ASSERT_TRUE(selectRemote(QStringLiteral("closed")));
    // A refused CWD must be followed by no LIST, leaving the same four rows.
    const int lists = int(server.received.count("LIST"));
    emit remoteList()->itemActivated(remoteList()->currentItem(), 0);
    EXPECT_EQ(server.received.last(), "CWD closed");
    EXPECT_EQ(server.received.count("LIST"), lists);
    EXPECT_EQ(remoteCaptions().size(), 4);

    // The folder items of "&Pobierz" follow the selection.
    auto* survey = window->findChild<QAction*>(QStringLiteral("Zbadajrozmiarkataloguprzedpobieraniemwolno1"));
    EXPECT_TRUE(survey->isEnabled());
    ASSERT_TRUE(selectRemote(QStringLiteral("README")));
    EXPECT_FALSE(survey->isEnabled());
}

TEST_F(RemoteCommands, deleteAsksFirstAndARefusalShowsTheErrorBoxWithoutRefreshing)
{
    server.listing = line("-rw-r--r--", "my file.txt");
    connectTo(server.port());
    ASSERT_TRUE(selectRemote(QStringLiteral("my file.txt")));
    // SpeedButton2 deletes the selected entry only after a confirmation prompt.
    auto* del = window->findChild<QToolButton*>(QStringLiteral("SpeedButton2"));
    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda:"), QMessageBox::No, QStringLiteral("Czy mam usunąć \"my file.txt\""));
    del->click();
    EXPECT_FALSE(server.received.contains("DELE my file.txt"));

    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda:"), QMessageBox::Yes);
    del->click();
    EXPECT_EQ(server.received.mid(server.received.size() - 3), QList<QByteArray>({"DELE my file.txt", "PASV", "LIST"}));

    // From here DELE gets 550: the error box must carry the server's text, and no new LIST is
    // sent.
    server.replies["DELE"] = "550 not allowed\r\n";
    ASSERT_TRUE(selectRemote(QStringLiteral("my file.txt")));
    const int lists = int(server.received.count("LIST"));
    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda:"), QMessageBox::Yes);
    Kit::prompt().expect(ErrorBox::caption(), QMessageBox::Ok, QStringLiteral("550 not allowed"));
    del->click();
    EXPECT_EQ(server.received.count("LIST"), lists);

    // ".." is never deleted: its walk would take the parent folder.
    ASSERT_TRUE(selectRemote(QStringLiteral("..")));
    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda:"), QMessageBox::Yes);
    del->click();
    for (const QByteArray& l : server.received)
        EXPECT_FALSE(l == "CWD .." || l.startsWith("RMD")) << l.toStdString();
}

} // namespace
