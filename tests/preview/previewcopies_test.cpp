// Preview copies a killed kestrune left behind go at the next start, while
// they are still as it wrote them.
#include "editor/preview/previewcopies.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace {

TEST(PreviewCopiesLeftBehind, goOnceTheirProcessHasEndedUnlessChangedSince)
{
    // The copies go into a folder of their own beside an index.html that the child never names, so
    // the final check shows that only recorded copies are removed.
    const QString pages = Kit::tempDir() + QStringLiteral("/strona");
    const QString records = Kit::tempDir() + QStringLiteral("/config/kestrune/preview-copies");
    ASSERT_TRUE(QDir().mkpath(pages));
    ASSERT_TRUE(TextFile::writeBytes(pages + QStringLiteral("/index.html"), "<p>moja</p>"));

    QProcess child;
    // The child takes the pages folder and the record folder as its only two arguments; with any
    // other count it exits with 2 and prints nothing.
    child.start(QStringLiteral(PREVIEWCOPIES_CHILD), {pages, records});
    ASSERT_TRUE(child.waitForStarted(30000));
    // The child prints only after all three copies are made, written and recorded, so readable
    // output means the record is complete; on a timeout the child's stderr is shown.
    ASSERT_TRUE(child.waitForReadyRead(60000)) << child.readAllStandardError().toStdString();
    // One line of tab-separated paths; trimmed() drops the newline so the last path compares
    // cleanly.
    const QStringList copies = QString::fromLocal8Bit(child.readLine()).trimmed().split(u'\t');
    ASSERT_EQ(copies.size(), 3);
    for (const QString& c : copies)
        ASSERT_TRUE(QFileInfo::exists(c)) << c.toStdString();

    // A program that still runs keeps its copies.
    PreviewCopies::removeLeftBehind(records);
    for (const QString& c : copies)
        EXPECT_TRUE(QFileInfo::exists(c)) << c.toStdString();

    // The user edits one copy (same size, other bytes) and another takes a
    // copy's place with a file of the same length.
    ASSERT_TRUE(TextFile::writeBytes(copies[0], "<p>KOPIA 1</p>"));
    // Removing and rewriting makes a new file at the copy's path, not an edit of the old one.
    ASSERT_TRUE(QFile::remove(copies[1]));
    ASSERT_TRUE(TextFile::writeBytes(copies[1], "<p>mine! 2</p>"));
    // Both texts are 14 bytes (3 for "<p>", 7 for the middle, 4 for "</p>"), so the copy's size
    // alone cannot tell the stranger's file from it; the edit of copies[0] is 14 bytes as well.
    ASSERT_EQ(QFileInfo(copies[1]).size(), QByteArray("<p>kopia 2</p>").size());

    ::kill(pid_t(child.processId()), SIGKILL);
    // SIGKILL leaves the child no way to release its copies, and waiting for it to finish makes
    // sure its process has ended before the next sweep.
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_FALSE(QDir(records).isEmpty()) << "the killed program left its record";

    // Of the three, only copies[2] is still as written, so it alone should go; the changed two and
    // the unrecorded index.html stay.
    PreviewCopies::removeLeftBehind(records);
    EXPECT_TRUE(QFileInfo::exists(copies[0]));
    EXPECT_TRUE(QFileInfo::exists(copies[1]));
    EXPECT_FALSE(QFileInfo::exists(copies[2]));
    EXPECT_EQ(TextFile::readBytes(pages + QStringLiteral("/index.html")), QByteArray("<p>moja</p>"));
    // The record goes even though two of its copies were kept.
    EXPECT_TRUE(QDir(records).isEmpty()) << "the record goes with its copies";
}

TEST(PreviewCopiesLeftBehind, theRecordFollowsTheCopiesAndGoesWithTheLast)
{
    const QString pages = Kit::tempDir();
    const QString records = Kit::tempDir() + QStringLiteral("/records");
    PreviewCopies copies;
    copies.recordIn(records);
    // recordIn alone writes no file; a record appears only once a copy has been written.
    EXPECT_TRUE(QDir(records).entryList(QDir::Files).isEmpty()) << "no copy, no record";
    QString error;
    const QString path = copies.create(1, PreviewCopies::Kind::Browser, pages, QStringLiteral("kestrune_temp-"),
                                       QStringLiteral(".html"), &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    ASSERT_TRUE(TextFile::writeBytes(path, "kopia"));
    // written() is called after the bytes are on disk, and that is when the record file shows up.
    copies.written(path);
    const QStringList written = QDir(records).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(copies.recordError().isEmpty());
    const auto record = TextFile::readBytes(QDir(records).filePath(written.first()));
    ASSERT_TRUE(record);
    // The record holds the copy's file name in the file system's encoding.
    EXPECT_TRUE(record->contains(QFile::encodeName(QFileInfo(path).fileName()))) << record->toStdString();
    // Our own record, our process running: not touched at a start beside us.
    PreviewCopies::removeLeftBehind(records);
    EXPECT_TRUE(QFileInfo::exists(path));
    // Releasing the last copy deletes the file and takes the now empty record with it.
    copies.release(path);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(records).entryList(QDir::Files).isEmpty());
}

} // namespace
