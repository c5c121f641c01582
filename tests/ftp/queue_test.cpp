// The transfer queue and site publishing, against the real server.
#include "ftp/sitepush/progressdialog.h"
#include "ftp/sitepush/sitetransfers.h"
#include "platform/core/inifile.h"
#include "platform/core/textfile.h"
#include "tests/ftp/localtree.h"
#include "tests/ftp/pyftpserver.h"
#include "tests/ftp/sitepushfixture.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <utility>

namespace {

using LocalTree::write;

// Shorthand for LocalTree::read: relative path to bytes, with "/" for each folder, so a whole tree
// compares in one EXPECT_EQ.
QMap<QString, QByteArray> tree(const QString& folder) { return LocalTree::read(folder); }

// Adds a fresh local folder per test and a lookup of the window's tool buttons by object name to
// the Sitepush fixture.
class Queue : public Sitepush {
protected:
    void SetUp() override
    {
        Sitepush::SetUp();
        // Lies under the test's temporary folder, apart from the server's root.
        local = Kit::tempDir() + QStringLiteral("/local");
        QDir().mkpath(local);
    }
    // Returns null when no button has that name, and callers click the result directly, so the
    // name must match exactly.
    QToolButton* tool(const char* name) const { return window->findChild<QToolButton*>(QLatin1String(name)); }
    QString local;
};

TEST_F(Queue, aSavedQueueOpensInANewWindowAndRunsEveryRowInOrder)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    // Local sources for the uploads and server files for the downloads; v1.2 has a dot in its
    // name, and /pub exists on the server as the upload target.
    write(local + QStringLiteral("/up/www/index.html"), "index");
    write(local + QStringLiteral("/up/www/img/a.gif"), "gif");
    write(local + QStringLiteral("/up/README"), "read me");
    write(server.root() + QStringLiteral("/www/docs/one.txt"), "one");
    write(server.root() + QStringLiteral("/www/docs/v1.2/two"), "two");
    write(server.root() + QStringLiteral("/www/a.txt"), "a");
    QDir(server.root()).mkdir(QStringLiteral("pub"));
    QDir().mkpath(local + QStringLiteral("/down"));
    const QString queuePath = Kit::tempDir() + QStringLiteral("/four.ftpq");
    {
        // The queue is built and saved in a window that is then destroyed, so the rows run later
        // come only from the saved file.
        SitepushWindow& w = open();
        w.addQueueItem({local + QStringLiteral("/up/www"), QStringLiteral("/pub"), QueueRow::Upload});
        // The target "/pub/" with a trailing slash must end in the same folder as "/pub": the
        // expected tree has README directly under pub.
        w.addQueueItem({local + QStringLiteral("/up/README"), QStringLiteral("/pub/"), QueueRow::Upload});
        w.addQueueItem({QStringLiteral("/www/docs"), local + QStringLiteral("/down"), QueueRow::Download});
        w.addQueueItem({QStringLiteral("/www/a.txt"), local + QStringLiteral("/down"), QueueRow::Download});
        // This source does not exist; the run must log it and go on.
        w.addQueueItem({local + QStringLiteral("/gone"), QStringLiteral("/pub"), QueueRow::Upload});
        // Saved under a name without extension, while queuePath expects the .ftpq suffix to be
        // added.
        Kit::prompt().expectFile(QStringLiteral("Zapisz kolejkę:"), Kit::tempDir() + QStringLiteral("/four"));
        w.saveQueue();
        window.reset();
    }
    connectTo(server.port(), server.user(), server.password());
    EXPECT_TRUE(window->queueRows().isEmpty()) << "the queue is empty at start";
    Kit::prompt().expectFile(QStringLiteral("Otwórz kolejkę:"), queuePath);
    // SpeedButton10 opens the saved queue through the file prompt; SpeedButton9 runs it.
    tool("SpeedButton10")->click();
    ASSERT_EQ(window->queueRows().size(), 5);
    tool("SpeedButton9")->click();

    // Uploading the folder www into /pub makes /pub/www rather than spreading its contents into
    // /pub; likewise docs lands as down/docs.
    EXPECT_EQ(tree(server.root() + QStringLiteral("/pub")),
              (QMap<QString, QByteArray> {{"www", "/"}, {"www/index.html", "index"}, {"www/img", "/"}, {"www/img/a.gif", "gif"}, {"README", "read me"}}));
    EXPECT_EQ(tree(local + QStringLiteral("/down")),
              (QMap<QString, QByteArray> {{"docs", "/"}, {"docs/one.txt", "one"}, {"docs/v1.2", "/"}, {"docs/v1.2/two", "two"}, {"a.txt", "a"}}));
    // The row whose source is gone: a red line, no "100%" after it.
    const QStringList lines = logLines();
    const qsizetype gone = lines.indexOf(QStringLiteral("<c:red>Nie ma pliku ani folderu <b>") + local + QStringLiteral("/gone</b> – pominięto"));
    ASSERT_GE(gone, 0) << lines.join(u'\n').toStdString();
    // The scan starts at the red line, so only lines after the skipped row are checked for a
    // progress report.
    for (qsizetype i = gone; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].contains(QStringLiteral("100%"))) << lines[i].toStdString();
    EXPECT_EQ(window->queueRows().size(), 5) << "the rows stay after a run";

    // Removing the selected row.
    auto* queue = window->findChild<QTreeWidget*>(QStringLiteral("kolejka"));
    // Selects the fifth row (index 4) by clicking it, so SpeedButton6 removes that row and 4
    // remain.
    WindowClick::row(queue, queue->topLevelItem(4));
    tool("SpeedButton6")->click();
    EXPECT_EQ(window->queueRows().size(), 4);
}

TEST_F(Queue, aQueueOfManyThousandRowsOpensWithOnePicturePerKind)
{
    // Written as another program might: the rows' pictures must not cost a
    // picture each (twenty thousand once took over a gigabyte).
    QByteArray file = "[kolejka]\r\ncount=20000\r\n";
    // Row i gets action i % 2, so actions alternate 0 and 1; the test treats row 0 as upload and
    // row 1 as download.
    for (int i = 0; i < 20000; ++i)
        file += QByteArray::number(i) + ".zrodlo=/home/jan/strona/plik" + QByteArray::number(i) + ".html\r\n" + QByteArray::number(i)
            + ".cel=/www/\r\n" + QByteArray::number(i) + ".akcja=" + QByteArray::number(i % 2) + "\r\n";
    const QString path = Kit::tempDir() + QStringLiteral("/duza.ftpq");
    ASSERT_TRUE(TextFile::writeBytes(path, file));
    SitepushWindow& w = open();
    Kit::prompt().expectFile(QStringLiteral("Otwórz kolejkę:"), path);
    w.openQueue();
    auto* queue = w.findChild<QTreeWidget*>(QStringLiteral("kolejka"));
    ASSERT_EQ(queue->topLevelItemCount(), 20000);
    // QIcon::cacheKey is equal for copies of one icon, so equal keys show that rows share one
    // picture rather than each holding its own.
    const qint64 upload = queue->topLevelItem(0)->icon(0).cacheKey();
    const qint64 download = queue->topLevelItem(1)->icon(0).cacheKey();
    EXPECT_NE(upload, download);
    // Row 7, say: 7 % 2 is 1, so its key must equal the download key.
    for (int i = 0; i < queue->topLevelItemCount(); ++i)
        ASSERT_EQ(queue->topLevelItem(i)->icon(0).cacheKey(), i % 2 ? download : upload) << i;
}

TEST_F(Queue, aQueueFileThatCannotBeReadLeavesARedLineWithTheFileAndTheReason)
{
    // One past the ini reader's bound (a sparse file, so nothing is written),
    // and a folder under a queue's name.
    const QString large = Kit::tempDir() + QStringLiteral("/duza.ftpq");
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing to kMaxBytes + 1 makes the file one byte too large for IniFile without writing
        // its bytes; this case expects "za duży" in the reason.
        ASSERT_TRUE(file.resize(IniFile::kMaxBytes + 1));
    }
    const QString folder = Kit::tempDir() + QStringLiteral("/folder.ftpq");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder's reason is empty, and contains() of an empty string is true, so only the prefix
    // and length checks bind that case.
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {large, QStringLiteral("za duży")},
        {folder, QString()},
    };
    SitepushWindow& w = open();
    for (const auto& c : cases) {
        // A row is queued first, so an empty queue afterwards shows that the failed open replaced
        // it rather than left it.
        w.addQueueItem({QStringLiteral("/a"), QStringLiteral("/b"), QueueRow::Upload});
        // Counting lines before the open lets the test require exactly one new line from it.
        const qsizetype before = logLines().size();
        Kit::prompt().expectFile(QStringLiteral("Otwórz kolejkę:"), c.path);
        w.openQueue();
        // The queue holds what was read: nothing.
        EXPECT_TRUE(w.queueRows().isEmpty()) << c.path.toStdString();
        const QStringList lines = logLines().mid(before);
        ASSERT_EQ(lines.size(), 1) << c.path.toStdString();
        const QString prefix = QStringLiteral("<c:red>Nie można odczytać kolejki <b>") + c.path + QStringLiteral("</b>: ");
        EXPECT_TRUE(lines[0].startsWith(prefix)) << lines[0].toStdString();
        // More than three characters must follow the prefix, so a bare or near-empty reason fails.
        EXPECT_GT(lines[0].size(), prefix.size() + 3) << "a reason follows";
        EXPECT_TRUE(lines[0].contains(c.reason)) << lines[0].toStdString();
    }
}

TEST_F(Queue, closingWritesTheQueueAndTheNextWindowStartsEmpty)
{
    SitepushWindow& w = open();
    w.addQueueItem({QStringLiteral("/a"), QStringLiteral("/b"), QueueRow::Upload});
    w.addQueueItem({QStringLiteral("/c"), QStringLiteral("/d"), QueueRow::Download});
    // The rows written at close are read back with QueueFile::load and compared in order.
    w.close();
    EXPECT_EQ(QueueFile::load(SitepushWindow::closingQueuePath()),
              (QList<QueueRow> {{"/a", "/b", QueueRow::Upload}, {"/c", "/d", QueueRow::Download}}));
    window.reset();
    // A fresh window must not load that file back, even though it was just written.
    EXPECT_TRUE(open().queueRows().isEmpty());
}

TEST_F(Queue, aSiteIsPublishedIntoTheRemoteFolderAndPublishedAgainAsAsked)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    const QString site = local + QStringLiteral("/moja strona");
    write(site + QStringLiteral("/index.html"), "index");
    write(site + QStringLiteral("/README"), "read me");
    write(site + QStringLiteral("/img/a.gif"), "gif");
    write(site + QStringLiteral("/v1.2/notes.txt"), "notes");
    const QString projects = DataPaths::data(QStringLiteral("projekty"));
    QDir().mkpath(projects);
    // Written zeta first and alfa second, yet the combo box must list alfa first; zeta points at
    // the site and alfa at the local folder.
    for (const char* name : {"zeta", "alfa"}) {
        IniFile ini(projects + u'/' + QLatin1String(name) + QStringLiteral(".ini"));
        ini.writeString(QStringLiteral("prj"), QStringLiteral("path"), name[0] == 'z' ? site : local);
        ASSERT_TRUE(ini.save());
    }
    QDir(server.root()).mkdir(QStringLiteral("www"));
    // The extra argument opens /www as the remote folder, which becomes the target of the
    // published rows.
    connectTo(server.port(), server.user(), server.password(), QStringLiteral("/www"));
    auto* sites = window->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    ASSERT_EQ(sites->count(), 2);
    EXPECT_EQ(sites->itemText(0), QStringLiteral("alfa"));
    sites->setCurrentText(QStringLiteral("zeta"));
    EXPECT_EQ(window->selectedLocalPath(), site);

    // "Nie" keeps the rows queued and sends nothing.
    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda:"), QMessageBox::No, QStringLiteral("Czy mam rozpocząć wgrywanie serwisu?"));
    // SpeedButton12 queues the selected site as four rows, one per top-level entry (index.html,
    // README, img, v1.2), then asks before sending.
    tool("SpeedButton12")->click();
    ASSERT_EQ(window->queueRows().size(), 4);
    EXPECT_EQ(window->queueRows().first().target, QStringLiteral("/www"));
    EXPECT_EQ(tree(server.root() + QStringLiteral("/www")), (QMap<QString, QByteArray> {}));
    // Clears the declined rows, so the next run holds only what the next click queues.
    window->setQueueRows({});

    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda:"), QMessageBox::Yes);
    tool("SpeedButton12")->click();
    const auto published = tree(site);
    // The remote folder must match the local site byte for byte, folders included.
    EXPECT_EQ(tree(server.root() + QStringLiteral("/www")), published);

    // Again, with the local pages changed: top-level files are replaced as
    // single uploads, files in folders are asked for, and "Nie" keeps them.
    write(site + QStringLiteral("/index.html"), "index 2");
    write(site + QStringLiteral("/img/a.gif"), "gif 2");
    write(site + QStringLiteral("/v1.2/notes.txt"), "notes 2");
    window->setQueueRows({});
    // A folder upload ends in the root folder; the user opens the target again.
    EXPECT_EQ(window->session().pwd(), QStringLiteral("/"));
    // Opens /www again, so the second publish targets it as before.
    window->changeFolderPath(QStringLiteral("/www/"));
    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda:"), QMessageBox::Yes);
    // Prompts are expected in order: consent, then one replace question for each file in a
    // subfolder, a.gif before notes.txt; the top-level index.html gets none.
    Kit::prompt().expect(QStringLiteral("Zastąpić?"), QMessageBox::No, QStringLiteral("Plik a.gif"));
    Kit::prompt().expect(QStringLiteral("Zastąpić?"), QMessageBox::Yes, QStringLiteral("Plik notes.txt"));
    tool("SpeedButton12")->click();
    EXPECT_EQ(*TextFile::readBytes(server.root() + QStringLiteral("/www/index.html")), "index 2");
    // a.gif keeps its first content because its replacement was declined.
    EXPECT_EQ(*TextFile::readBytes(server.root() + QStringLiteral("/www/img/a.gif")), "gif");
    EXPECT_EQ(*TextFile::readBytes(server.root() + QStringLiteral("/www/v1.2/notes.txt")), "notes 2");
}

TEST_F(Queue, cancelInOneRowSkipsTheRestAndTheNextRunStartsAtTheFirst)
{
    // At 200000 bytes a second, the 300000-byte file takes over a second, so the cancel lands
    // while it is still being sent.
    PyFtpServer server(200000);
    START_FTP_SERVER(server);
    write(local + QStringLiteral("/one/big.bin"), QByteArray(300000, 'b'));
    write(local + QStringLiteral("/two.txt"), "two");
    connectTo(server.port(), server.user(), server.password());
    SitepushWindow& w = *window;
    w.addQueueItem({local + QStringLiteral("/one"), QStringLiteral("/"), QueueRow::Upload});
    w.addQueueItem({local + QStringLiteral("/two.txt"), QStringLiteral("/"), QueueRow::Upload});
    bool cancelled = false;
    // On the first write progress while the dialog shows, std::exchange sets cancelled, so the
    // cancel is scheduled once; WindowClick::soon queues the click rather than making it inside
    // the signal handler.
    auto cancelOnce = QObject::connect(&w.session(), &FtpSession::work, [&](FtpWorkMode mode, qint64 count) {
        if (mode == FtpWorkMode::Write && count > 0 && w.progressDialog()->isVisible() && !std::exchange(cancelled, true))
            WindowClick::soon(&w, [&w] { Kit::click(w.progressDialog()->cancelButton); });
    });
    w.runQueue();
    // Disconnected before the second run, so that run is not cancelled.
    QObject::disconnect(cancelOnce);
    // Cancelling the first row skips the second: two.txt is never sent, and the session ends
    // disconnected.
    EXPECT_FALSE(QFileInfo::exists(server.root() + QStringLiteral("/two.txt")));
    EXPECT_FALSE(w.session().connected());

    connectTo(server.port(), server.user(), server.password());
    // The rerun starts at row one: big.bin already exists on the server, so a replace question
    // comes, and Yes sends the whole file.
    Kit::prompt().expect(QStringLiteral("Zastąpić?"), QMessageBox::Yes, QStringLiteral("Plik big.bin"));
    w.runQueue();
    EXPECT_EQ(tree(server.root()), (QMap<QString, QByteArray> {{"one", "/"}, {"one/big.bin", QByteArray(300000, 'b')}, {"two.txt", "two"}}));
}

} // namespace

TEST_F(Queue, aQueueSaveStoppedByAFullDiskLeavesTheSavedQueueAndLogsWhy)
{
    const QString path = Kit::tempDir() + QStringLiteral("/zapisana.ftpq");
    QByteArray old = "[kolejka]\r\ncount=1\r\n0.zrodlo=/home/jan/strona\r\n0.cel=/www/\r\n0.akcja=0\r\n";
    ASSERT_TRUE(TextFile::writeBytes(path, old));
    SitepushWindow& w = open();
    // Sixty rows make the queue file larger than the 4096-byte limit below, so the save cannot
    // finish.
    for (int i = 0; i < 60; ++i)
        w.addQueueItem({local + QStringLiteral("/strona/plik%1.html").arg(i), QStringLiteral("/www/"), QueueRow::Upload});
    Kit::prompt().expectFile(QStringLiteral("Zapisz kolejkę:"), path);
    {
        // The limit holds only in this scope and ends before the file is read back.
        Kit::FileSizeLimit limit(4096);
        w.saveQueue();
    }
    // The earlier contents must survive whole: a save that fails partway must not leave a
    // truncated or mixed file behind.
    EXPECT_TRUE(TextFile::readBytes(path) == old) << "the saved queue changed";
    const QStringList lines = logLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("<c:red>Nie można zapisać kolejki <b>") + path + QStringLiteral("</b>: ")))
        << lines.last().toStdString();
    // A reason must follow the prefix.
    EXPECT_GT(lines.last().size(), (QStringLiteral("<c:red>Nie można zapisać kolejki <b>") + path + QStringLiteral("</b>: ")).size());
}
