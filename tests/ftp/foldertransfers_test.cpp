// Whole folders up, down and away, against the real server.
#include "ftp/sitepush/progressdialog.h"
#include "ftp/sitepush/sitetransfers.h"
#include "platform/core/textfile.h"
#include "tests/ftp/localtree.h"
#include "tests/ftp/pyftpserver.h"
#include "tests/ftp/sitepushfixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <utility>

namespace {

using LocalTree::write;

// Maps each relative path to its contents. Folders appear too, with "/" as their value, as in
// {"www", "/"} below.
QMap<QString, QByteArray> tree(const QString& folder) { return LocalTree::read(folder); }

// A site with what trips simple walks: blanks, Polish letters, no dot, a
// dot-file, a folder with a dot, empty folders.
void makeSite(const QString& root)
{
    // Nine files in all, the count the download survey must find.
    write(root + QStringLiteral("/index.html"), "<html>index</html>");
    write(root + QStringLiteral("/README"), "read me");
    write(root + QStringLiteral("/.htaccess"), "Options -Indexes");
    write(root + QStringLiteral("/my file.txt"), "with a blank");
    write(root + QStringLiteral("/zażółć.html"), "polskie litery");
    // The length is given because the bytes contain NUL, where a plain C string would end.
    write(root + QStringLiteral("/img/a.gif"), QByteArray("GIF89a\0\x01\x02", 9));
    write(root + QStringLiteral("/css/s.css"), "p { }");
    write(root + QStringLiteral("/v1.2/notes"), "in a folder with a dot");
    // One mebibyte where each byte depends on its position, so a shifted, shortened or repeated
    // block would not compare equal.
    QByteArray big(1 << 20, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 251);
    write(root + QStringLiteral("/v1.2/deep/big.bin"), big);
    QDir().mkpath(root + QStringLiteral("/empty"));
    QDir().mkpath(root + QStringLiteral("/img/empty too"));
}

// Each test gets a fresh "local" folder in the temp folder; connectReal logs the window in with
// the server's own credentials.
class FolderTransfers : public Sitepush {
protected:
    void SetUp() override
    {
        Sitepush::SetUp();
        local = Kit::tempDir() + QStringLiteral("/local");
        ASSERT_TRUE(QDir().mkpath(local));
    }
    void connectReal(PyFtpServer& server) { connectTo(server.port(), server.user(), server.password()); }
    QString local;
};

TEST_F(FolderTransfers, aSiteGoesUpAndComesBackByteForByte)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    QDir(server.root()).mkdir(QStringLiteral("home"));
    makeSite(local + QStringLiteral("/site/www"));
    connectReal(server);
    SitepushWindow& w = *window;

    EXPECT_EQ(w.transfers().uploadFolder(local + QStringLiteral("/site/www"), QStringLiteral("/home/")), 0)
        << logLines().join(u'\n').toStdString();
    auto sent = tree(local + QStringLiteral("/site/www"));
    // An empty local folder makes no remote one.
    ASSERT_EQ(sent.remove(QStringLiteral("empty")) + sent.remove(QStringLiteral("img/empty too")), 2);
    EXPECT_EQ(tree(server.root() + QStringLiteral("/home/www")), sent);
    // Afterwards the list shows the root folder.
    EXPECT_EQ(w.session().pwd(), QStringLiteral("/"));
    EXPECT_TRUE(remoteCaptions().contains(QStringLiteral("home")));

    // And down again into an empty folder, from /home.
    ASSERT_TRUE(QDir().mkpath(local + QStringLiteral("/back")));
    w.session().cwd(QStringLiteral("/home"));
    w.refreshRemoteList();
    ASSERT_TRUE(selectRemote(QStringLiteral("www")));
    EXPECT_EQ(w.transfers().downloadFolder(*w.selectedEntry(), local + QStringLiteral("/back"), true), 0)
        << logLines().join(u'\n').toStdString();
    EXPECT_EQ(tree(local + QStringLiteral("/back/www")), sent);
    // The survey counted the files for the overall bar.
    EXPECT_EQ(w.transfers().folderFileCount(), 9);
    EXPECT_EQ(w.progressDialog()->overallBar->maximum(), 9);
    EXPECT_EQ(w.session().pwd(), QStringLiteral("/home"));
    EXPECT_FALSE(w.progressDialog()->isVisible());
    EXPECT_TRUE(w.isEnabled());
}

// A server that shows dot files only to "LIST -a", and one that refuses the
// option too: the walks get every file they can be given, and "." and ".."
// pass without a word.
class HiddenDotFiles : public FolderTransfers, public testing::WithParamInterface<bool> { };

TEST_P(HiddenDotFiles, folderWalksAskForEveryFile)
{
    // true: the server refuses LIST options altogether; false: it hides dot files unless asked
    // with -a.
    const bool refusing = GetParam();
    PyFtpServer server;
    if (refusing)
        server.refuseListOptions();
    else
        server.hideDotFiles();
    START_FTP_SERVER(server);
    makeSite(server.root() + QStringLiteral("/www"));
    // A tenth file, hidden deeper. When options are refused, .htaccess and .hidden cannot be seen,
    // so the count is 10 - 2 = 8.
    write(server.root() + QStringLiteral("/www/css/.hidden"), "deep");
    connectReal(server);
    SitepushWindow& w = *window;
    // The remote pane keeps the bare LIST.
    w.session().cwd(QStringLiteral("/www"));
    w.refreshRemoteList();
    // The pane's plain LIST leaves out .htaccess on both servers.
    EXPECT_TRUE(remoteCaptions().contains(QStringLiteral("index.html")));
    EXPECT_FALSE(remoteCaptions().contains(QStringLiteral(".htaccess")));
    w.session().cwd(QStringLiteral("/"));
    w.refreshRemoteList();

    ASSERT_TRUE(selectRemote(QStringLiteral("www")));
    EXPECT_EQ(w.transfers().downloadFolder(*w.selectedEntry(), local, true), 0) << logLines().join(u'\n').toStdString();
    auto expected = tree(server.root() + QStringLiteral("/www"));
    if (refusing) {
        // All the bare LIST shows, and nothing worse.
        for (const QString& name : expected.keys())
            if (name.section(u'/', -1).startsWith(u'.'))
                expected.remove(name);
    }
    EXPECT_EQ(tree(local + QStringLiteral("/www")), expected);
    EXPECT_EQ(w.transfers().folderFileCount(), refusing ? 8 : 10);
    // No log line may name "." or ".." in bold, either inside the line or at its end.
    for (const QString& line : logLines())
        EXPECT_FALSE(line.contains(QStringLiteral("<b>.</b>")) || line.contains(QStringLiteral("<b>..</b>"))
                     || line.endsWith(QStringLiteral("<b>.")) || line.endsWith(QStringLiteral("<b>..")))
            << line.toStdString();
    EXPECT_TRUE(redLines().isEmpty()) << redLines().join(u'\n').toStdString();

    // Publishing back asks about the dot file the server already has.
    if (!refusing) {
        write(local + QStringLiteral("/nowy/www/.htaccess"), "Options +Indexes");
        // The dot file exists on the server, so the upload must ask before replacing it; Yes lets
        // it through.
        Kit::prompt().expect(QStringLiteral("Zastąpić?"), QMessageBox::Yes, QStringLiteral("Plik .htaccess jest już"));
        EXPECT_EQ(w.transfers().uploadFolder(local + QStringLiteral("/nowy/www"), QStringLiteral("/")), 0)
            << logLines().join(u'\n').toStdString();
        EXPECT_EQ(TextFile::readBytes(server.root() + QStringLiteral("/www/.htaccess")), QByteArray("Options +Indexes"));
    }

    w.refreshRemoteList();
    ASSERT_TRUE(selectRemote(QStringLiteral("www")));
    // The returned count is the number of items that could not be removed.
    const int failed = w.transfers().deleteFolder(*w.selectedEntry());
    if (refusing) {
        // The folders holding what the server never lists stay, and say so.
        EXPECT_GT(failed, 0);
        EXPECT_TRUE(QFileInfo::exists(server.root() + QStringLiteral("/www/.htaccess")));
    } else {
        EXPECT_EQ(failed, 0) << logLines().join(u'\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(server.root() + QStringLiteral("/www")));
        EXPECT_TRUE(redLines().isEmpty()) << redLines().join(u'\n').toStdString();
    }
}

// Names each instance after what its server does.
INSTANTIATE_TEST_SUITE_P(Servers, HiddenDotFiles, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "refusingOptions" : "hidingDotFiles"; });

TEST_F(FolderTransfers, theReplaceQuestionReplacesAsAnsweredAndEscapeReplacesNothing)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        write(local + QStringLiteral("/www/") + QLatin1String(name), "new");
    connectReal(server);
    // Each letter answers one question in turn. "na": a is kept, then "Zastąp wszystkie" replaces
    // b and c without asking, giving "onn". "yen": a is replaced, Esc keeps b, No keeps c, giving
    // "noo".
    const struct {
        const char* answers; // y, n, a (replace all), e (Esc), per question asked
        const char* expected; // what a, b, c hold afterwards
    } cases[] = {
        {"yyy", "nnn"},
        {"nnn", "ooo"},
        {"eee", "ooo"},
        {"na", "onn"}, // after "Zastąp wszystkie" nothing more is asked
        {"yen", "noo"},
    };
    for (const auto& c : cases) {
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            write(server.root() + QStringLiteral("/www/") + QLatin1String(name), "old");
        for (const char* a = c.answers; *a; ++a) {
            const QString text = QStringLiteral("jest już na serwerze, zastąpić?");
            if (*a == 'e')
                Kit::prompt().expect(QStringLiteral("Zastąpić?"), ScriptedPrompt::NoAnswer {}, text);
            else
                Kit::prompt().expect(QStringLiteral("Zastąpić?"),
                                     *a == 'y' ? QMessageBox::Yes : (*a == 'n' ? QMessageBox::No : QMessageBox::YesToAll), text);
        }
        window->transfers().uploadFolder(local + QStringLiteral("/www"), QStringLiteral("/"));
        QByteArray got;
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            got += TextFile::readBytes(server.root() + QStringLiteral("/www/") + QLatin1String(name))->at(0) == 'n' ? 'n' : 'o';
        EXPECT_EQ(got.toStdString(), c.expected) << c.answers;
    }
    // The question offers the three answers, names them, and Esc means "Nie".
    const auto& asked = Kit::prompt().records().last();
    EXPECT_EQ(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll);
    const QString buttons = QStringLiteral("Tak – zastępuje ten plik, Zastąp wszystkie – ten i każdy następny, Nie – pomija go.");
    EXPECT_EQ(asked.text, QStringLiteral("Plik c.txt jest już na serwerze, zastąpić?\n\n") + buttons);

    // The download's question says the same; after "Zastąp wszystkie" it asks
    // no more. A file replaced keeps its permissions.
    const QString kept = local + QStringLiteral("/www/a.txt");
    // The local file is readable and writable by its owner only; after it is replaced it must keep
    // these permissions, with group and others still unable to read it.
    ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    window->refreshRemoteList();
    ASSERT_TRUE(selectRemote(QStringLiteral("www")));
    // The first question, about a.txt, is answered "Zastąp wszystkie"; no more prompts are
    // scripted, so any further question would show.
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::YesToAll, QStringLiteral("a.txt"));
    EXPECT_EQ(window->transfers().downloadFolder(*window->selectedEntry(), local, false), 0);
    EXPECT_EQ(QFile::permissions(kept) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOwner),
              QFileDevice::WriteOwner);
    EXPECT_EQ(Kit::prompt().records().last().text, QStringLiteral("Plik \"a.txt\" już istnieje. Nadpisać?\n\n") + buttons);
    EXPECT_EQ(Kit::prompt().records().last().buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll);
    EXPECT_EQ(tree(local + QStringLiteral("/www")), tree(server.root() + QStringLiteral("/www")));
}

TEST_F(FolderTransfers, aFolderThatCannotBeMadeSkipsItsFilesAndNothingLandsInTheRoot)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    write(local + QStringLiteral("/www/index.html"), "index");
    write(local + QStringLiteral("/www/img/a.gif"), "gif");
    write(local + QStringLiteral("/www/img/b.gif"), "gif");
    // A file where the folder "img" should be.
    write(server.root() + QStringLiteral("/www/img"), "not a folder");
    connectReal(server);
    EXPECT_GE(window->transfers().uploadFolder(local + QStringLiteral("/www"), QStringLiteral("/")), 2);
    EXPECT_EQ(tree(server.root()), (QMap<QString, QByteArray> {{"www", "/"}, {"www/img", "not a folder"}, {"www/index.html", "index"}}));
    EXPECT_TRUE(redLines().first().startsWith(QStringLiteral("<c:red>Nie można wejść do folderu <b>/www/img")))
        << redLines().join(u'\n').toStdString();
    EXPECT_TRUE(redLines().last().startsWith(QStringLiteral("<c:red>Operacja zakończona z błędami: ")));
}

TEST_F(FolderTransfers, deletingATreeGoesDepthFirstAndNeverThroughALink)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    write(server.root() + QStringLiteral("/keep/k.txt"), "keep me");
    write(server.root() + QStringLiteral("/del/a.txt"), "a");
    write(server.root() + QStringLiteral("/del/README"), "r");
    write(server.root() + QStringLiteral("/del/sub/v1.2/b.txt"), "b");
    // A link inside the tree points to /keep; the delete must remove the link and not follow it
    // into /keep.
    ASSERT_TRUE(QFile::link(server.root() + QStringLiteral("/keep"), server.root() + QStringLiteral("/del/sub/link")));
    connectReal(server);
    ASSERT_TRUE(selectRemote(QStringLiteral("del")));
    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda:"), QMessageBox::Yes);
    window->deleteSelected();
    EXPECT_EQ(*TextFile::readBytes(server.root() + QStringLiteral("/keep/k.txt")), "keep me");
    EXPECT_TRUE(tree(server.root() + QStringLiteral("/del")).keys().filter(QStringLiteral(".txt")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(server.root() + QStringLiteral("/del/README")));
    // The server may refuse the link that points out of its root; then the folders holding it stay.
    const bool linkGone = !QFileInfo(server.root() + QStringLiteral("/del/sub/link")).isSymLink();
    // /del is gone exactly when the link was removed.
    EXPECT_EQ(QFileInfo::exists(server.root() + QStringLiteral("/del")), !linkGone);
    EXPECT_EQ(window->session().pwd(), QStringLiteral("/"));
    // Deleting brings nothing into the local folder.
    EXPECT_EQ(tree(local), (QMap<QString, QByteArray> {}));
}

TEST_F(FolderTransfers, cancelStopsTheWalkAndTheNextOneStartsAfresh)
{
    PyFtpServer server(200000);
    START_FTP_SERVER(server);
    for (int i = 0; i < 6; ++i)
        write(local + QStringLiteral("/www/f%1.bin").arg(i), QByteArray(60000, char('a' + i)));
    connectReal(server);
    SitepushWindow& w = *window;
    int stores = 0;
    // Counts starts of file writes and schedules a click on the cancel button while the second one
    // runs.
    QObject::connect(&w.session(), &FtpSession::workBegin, [&](FtpWorkMode mode, qint64) {
        // "&Anuluj" while the second file goes up.
        if (mode == FtpWorkMode::Write && ++stores == 2)
            WindowClick::soon(&w, [&w] { Kit::click(w.progressDialog()->cancelButton); });
    });
    w.transfers().uploadFolder(local + QStringLiteral("/www"), QStringLiteral("/"));
    EXPECT_TRUE(w.transfers().cancelled());
    EXPECT_EQ(stores, 2);
    // A cancelled walk leaves the session disconnected, so the window must log in again below.
    EXPECT_FALSE(w.session().connected());
    EXPECT_TRUE(w.isEnabled());
    // Removes the handler, so later writes do not click cancel again.
    QObject::disconnect(&w.session(), &FtpSession::workBegin, nullptr, nullptr);

    // A download cancelled in mid-file leaves no file under its final name.
    connectReal(server);
    write(server.root() + QStringLiteral("/down/slow.bin"), QByteArray(400000, 's'));
    w.refreshRemoteList();
    ASSERT_TRUE(selectRemote(QStringLiteral("down")));
    bool cancelled = false;
    QObject::connect(&w.session(), &FtpSession::work, [&](FtpWorkMode mode, qint64 count) {
        // std::exchange lets only the first read past 100000 bytes schedule the click.
        if (mode == FtpWorkMode::Read && count > 100000 && w.progressDialog()->isVisible() && !std::exchange(cancelled, true))
            WindowClick::soon(&w, [&w] { Kit::click(w.progressDialog()->cancelButton); });
    });
    ASSERT_TRUE(QDir().mkpath(local + QStringLiteral("/into")));
    w.transfers().downloadFolder(*w.selectedEntry(), local + QStringLiteral("/into"), false);
    // Only the folder is left. The part-read slow.bin is not there under its own name.
    EXPECT_EQ(tree(local + QStringLiteral("/into")), (QMap<QString, QByteArray> {{"down", "/"}}));
    QObject::disconnect(&w.session(), &FtpSession::work, nullptr, nullptr);

    // The next walk is not cancelled from the start.
    connectReal(server);
    // f0.bin went up before the cancel, so the upload asks about it; "Zastąp wszystkie" replaces
    // it and the rest without more questions.
    Kit::prompt().expect(QStringLiteral("Zastąpić?"), QMessageBox::YesToAll, QStringLiteral("f0.bin"));
    EXPECT_EQ(w.transfers().uploadFolder(local + QStringLiteral("/www"), QStringLiteral("/")), 0)
        << logLines().join(u'\n').toStdString();
    EXPECT_FALSE(w.transfers().cancelled());
    EXPECT_EQ(tree(server.root() + QStringLiteral("/www")), tree(local + QStringLiteral("/www")));
}

} // namespace

namespace {

TEST_F(FolderTransfers, aTreeGoingIntoANewFolderIsMadeWithoutListingsAndTheLogKeepsEveryLine)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    write(local + QStringLiteral("/www/a.txt"), "a");
    write(local + QStringLiteral("/www/sub/b.txt"), "b");
    write(local + QStringLiteral("/www/sub/deeper/c.txt"), "c");
    write(local + QStringLiteral("/www/sub2/d.txt"), "d");
    QDir().mkpath(local + QStringLiteral("/www/empty"));
    connectReal(server);
    SitepushWindow& w = *window;
    QStringList sent;
    // Takes the verb of each sent command: "Sent: MKD www" gives "MKD", and "Sent: LIST<EOL>"
    // gives "LIST".
    QObject::connect(&w.session(), &FtpSession::protocolLine, [&](const QString& line) {
        if (line.startsWith(QStringLiteral("Sent: ")))
            sent << line.mid(6).section(u' ', 0, 0).remove(QStringLiteral("<EOL>"));
    });
    EXPECT_EQ(w.transfers().uploadFolder(local + QStringLiteral("/www"), QStringLiteral("/")), 0)
        << logLines().join(u'\n').toStdString();
    auto expected = tree(local + QStringLiteral("/www"));
    expected.remove(QStringLiteral("empty"));
    EXPECT_EQ(tree(server.root() + QStringLiteral("/www")), expected);
    // Folders made by the walk hold nothing to ask about: the one listing is the refresh afterwards.
    EXPECT_EQ(sent.count(QStringLiteral("LIST")), 1) << sent.join(u' ').toStdString();
    // www, sub, deeper and sub2; none for the empty folder.
    EXPECT_EQ(sent.count(QStringLiteral("MKD")), 4);
    EXPECT_EQ(sent.count(QStringLiteral("STOR")), 4);

    // Every file has its line, in order, and the log follows the newest one.
    const QStringList lines = logLines();
    EXPECT_EQ(lines.filter(QStringLiteral("Wgrywanie pliku <b>")),
              QStringList({"Wgrywanie pliku <b>a.txt", "Wgrywanie pliku <b>b.txt", "Wgrywanie pliku <b>c.txt",
                           "Wgrywanie pliku <b>d.txt"}));
    // Every log line is kept, and the current row is the last one.
    EXPECT_EQ(w.logView()->count(), lines.size());
    EXPECT_EQ(w.logView()->currentRow(), lines.size() - 1);
}

TEST_F(FolderTransfers, aNewFolderAndAnUploadedFileShowInTheList)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    write(local + QStringLiteral("/files/my page.html"), QByteArray(1234, 'p'));
    connectReal(server);
    SitepushWindow& w = *window;
    // Answers the new-folder prompt with "v1.2", a name with a dot.
    Kit::prompt().expect(QStringLiteral("Nowy folder:"), QStringLiteral("v1.2"), QStringLiteral("Podaj nazwę nowego folderu:"));
    window->findChild<QToolButton*>(QStringLiteral("SpeedButton4"))->click();
    EXPECT_TRUE(QFileInfo(server.root() + QStringLiteral("/v1.2")).isDir());
    ASSERT_TRUE(selectRemote(QStringLiteral("v1.2")));
    // Activating the folder enters it.
    emit remoteList()->itemActivated(remoteList()->currentItem(), 0);
    EXPECT_EQ(w.session().pwd(), QStringLiteral("/v1.2"));

    // "&Wgraj" under the file list sends the selected file and lists the folder again.
    w.openLocalPath(local + QStringLiteral("/files"));
    auto* files = window->findChild<QListView*>(QStringLiteral("local_list"));
    QModelIndex page;
    // The local list fills without blocking, so the test waits up to ten seconds for its first
    // row.
    QTRY_VERIFY_WITH_TIMEOUT((page = files->model() ? files->model()->index(0, 0, files->rootIndex()) : QModelIndex()).isValid(), 10000);
    files->setCurrentIndex(page);
    ASSERT_EQ(w.selectedLocalFile(), local + QStringLiteral("/files/my page.html"));
    window->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->click();
    EXPECT_EQ(*TextFile::readBytes(server.root() + QStringLiteral("/v1.2/my page.html")), QByteArray(1234, 'p'));
    ASSERT_TRUE(selectRemote(QStringLiteral("my page.html")));
    // The size column shows the uploaded byte count.
    EXPECT_EQ(remoteList()->currentItem()->text(3), QStringLiteral("1234"));
    // The line before the last reports the finished upload.
    EXPECT_EQ(logLines().at(logLines().size() - 2), QStringLiteral("Wgrano 100% zasobu"));
}

} // namespace
