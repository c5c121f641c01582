/*
 * Checks how TextFile reads and writes files. Line breaks are normalised to CR LF, UTF-8 is told
 * from the code page, and failures come with error text. How a file is replaced is also checked:
 * permissions, owner, hard links, writing in pieces and descriptors held open. Faults this process
 * cannot cause in itself come from the separate writer helper, started by runWriter: a file-size
 * limit, and an ordinary user's rights under root. ClosedFolder gives that writer a folder it may
 * not create files in. Several cases depend on whether the test runs as root.
 */
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThreadPool>

#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(TextFile, everyLineBreakIsWrittenAsCrLfAndReadBackWithIt)
{
    const QString path = Kit::tempDir() + "/t.txt";
    struct Case {
        QString text;
        QByteArray bytes;
        QString loaded;
    };
    // Each kind of break, LF, CR or CR LF, is saved as CR LF, and a last line without one gets it.
    // Empty text stays zero bytes, and the Polish word is saved one byte per letter, not as UTF-8.
    const Case cases[] = {
        {"a\nb", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\rb\r\n", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\r\n\r\nb", "a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"", "", ""},
        {"\n", "\r\n", "\r\n"},
        {QStringLiteral("zażółć"), "za\xBF\xF3\xB3\xE6\r\n", QStringLiteral("zażółć\r\n")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(TextFile::saveText(path, c.text));
        EXPECT_EQ(TextFile::readBytes(path).value(), c.bytes) << c.text.toStdString();
        EXPECT_EQ(TextFile::loadText(path).value(), c.loaded) << c.text.toStdString();
    }
}

TEST(TextFile, autoReadsUtf8AndCodePageFiles)
{
    const QString path = Kit::tempDir() + "/u.txt";
    // A leading UTF-8 byte-order mark marks the file as UTF-8 and is not part of the loaded text.
    ASSERT_TRUE(TextFile::writeBytes(path, QStringLiteral("\xFEFFżółw").toUtf8()));
    EXPECT_EQ(TextFile::loadText(path).value(), QStringLiteral("żółw\r\n"));
    // Only the file's own mark goes.
    ASSERT_TRUE(TextFile::writeBytes(path, QStringLiteral("\xFEFF\xFEFFżółw").toUtf8()));
    EXPECT_EQ(TextFile::loadText(path).value(), QStringLiteral("\xFEFFżółw\r\n"));
    // Without a mark, these single bytes load as the same word, read in the code page.
    ASSERT_TRUE(TextFile::writeBytes(path, "\xBF\xF3\xB3w"));
    EXPECT_EQ(TextFile::loadText(path).value(), QStringLiteral("żółw\r\n"));
}

TEST(TextFile, missingFileAndFailedWriteAreReported)
{
    QString error;
    // On failure loadText returns an empty optional and fills the error text.
    EXPECT_FALSE(TextFile::loadText(Kit::tempDir() + "/none.txt", TextFile::Encoding::Auto, &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(TextFile::writeBytes(Kit::tempDir() + "/no/such/folder/x.txt", "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextFile, aReplacedFileKeepsItsPermissions)
{
    // Root may write a read-only file; it must stay read-only afterwards.
    const QFileDevice::Permissions modes[] = {
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther,
    };
    // The owner, group and other bits; the "user" ones say what this process may do.
    constexpr auto kModeBits = QFileDevice::Permissions(0x7077);
    for (const QFileDevice::Permissions mode : modes) {
        // The mode in hex names each file, so every case starts from a file of its own.
        const QString path = Kit::tempDir() + QStringLiteral("/mode%1.txt").arg(int(mode), 0, 16);
        ASSERT_TRUE(TextFile::writeBytes(path, "old"));
        ASSERT_TRUE(QFile::setPermissions(path, mode));
        // As an ordinary user the read-only mode makes this write fail and the old text stays,
        // while root may write. Either way the mode bits must come out as set.
        const bool written = TextFile::writeBytes(path, "new");
        EXPECT_EQ(TextFile::readBytes(path), QByteArray(written ? "new" : "old"));
        // The mask keeps only the owner, group and other bits, since the "user" bits depend on who
        // runs the test.
        EXPECT_EQ(QFile::permissions(path) & kModeBits, mode) << std::hex << int(mode);
    }
}

TEST(TextFile, aFileWrittenInPiecesIsReplacedOnlyWhenEveryPieceIsThere)
{
    const QString path = Kit::tempDir() + "/pieces.txt";
    ASSERT_TRUE(TextFile::writeBytes(path, "old"));
    QString error = "stale";
    // The callback returns whether every piece went in. An empty piece is accepted and adds
    // nothing.
    EXPECT_TRUE(TextFile::writeInPieces(
        path,
        [](const TextFile::PieceWriter& write) { return write("ab") && write(QByteArrayView()) && write("c\r\n"); },
        &error));
    EXPECT_EQ(TextFile::readBytes(path), QByteArray("abc\r\n"));

    // Giving up half way leaves the file as it was, with no error to show.
    EXPECT_FALSE(TextFile::writeInPieces(
        path, [](const TextFile::PieceWriter& write) { return write("new") && false; }, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(TextFile::readBytes(path), QByteArray("abc\r\n"));

    EXPECT_FALSE(TextFile::writeInPieces(
        Kit::tempDir() + "/no/such/folder/x.txt", [](const TextFile::PieceWriter&) { return true; }, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextFile, aLargeFileReplacedIsWholeAndTheOldOneIsLetGo)
{
    // The old file is held across the rename and closed in the background.
    const QString path = Kit::tempDir() + "/large.txt";
    // Counts the entries of /proc/self/fd, which is the number of descriptors this process has
    // open.
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(); };
    ASSERT_TRUE(TextFile::writeBytes(path, QByteArray(3 << 20, 'a')));
    // Background closes from the first write must finish before the baseline is taken.
    QThreadPool::globalInstance()->waitForDone();
    const qsizetype before = openFiles();
    ASSERT_GT(before, 2);
    for (const char c : {'b', 'c'}) {
        ASSERT_TRUE(TextFile::writeBytes(path, QByteArray(2 << 20, c)));
        EXPECT_EQ(TextFile::readBytes(path), QByteArray(2 << 20, c));
    }
    QThreadPool::globalInstance()->waitForDone();
    // Once the background work is done, neither replacement may leave a descriptor open.
    EXPECT_EQ(openFiles(), before);
}

TEST(TextFile, OnePassLineEndsMatchSplittingAndJoining)
{
    // withCrLfLines must give exactly what splitting into lines and joining with CR LF gives. This
    // covers mixed breaks, LF followed by CR, and a run of CR LF lines that ends in something
    // else.
    for (const QString& text : {QString(), QString("a"), QString("\r"), QString("\n"), QString("\r\n"), QString("a\rb\nc\r\nd"),
                                QString("a\r\n\r\n"), QString("\r\r\n\n"), QString("żółw\n"), QString("x\n\ry"),
                                // CR LF lines, then something else.
                                QString("a\r\nb"), QString("a\r\nb\r\nc\n"), QString("a\r\nb\r"), QString("x\r\n\r\ny\rz\r\n"),
                                QString("a\r\n\n"), QString("ą\r\nę\r\n")})
        EXPECT_EQ(TextFile::withCrLfLines(text), TextFile::joinCrLf(TextFile::splitLines(text))) << text.toStdString();
}

namespace {

// exitCode -1 with empty output marks a run that could not write its content file, could not
// start, or did not finish within 120 seconds.
struct HelperRun {
    int exitCode = -1;
    QString output;
};

// The writer in a process of its own, under a file-size limit and, when
// this test runs as root, as the user nobody.
HelperRun runWriter(const QString& target, const QByteArray& content, const QStringList& options)
{
    // The content goes through a file because the helper takes a CONTENT path, not bytes.
    const QString contentPath = Kit::tempDir() + QStringLiteral("/content.bin");
    QFile file(contentPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    file.close();
    QProcess helper;
    // Options go before the target and content, since the helper stops reading options at the
    // first argument that does not start with "--".
    helper.start(QStringLiteral(WRITER_HELPER), options + QStringList {target, contentPath});
    if (!helper.waitForFinished(120000))
        return {};
    return {helper.exitCode(), QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed()};
}

// Byte i is seed + i % 61, so the bytes repeat every 61. Old and new content made from different
// seeds or sizes are told apart by their bytes.
QByteArray pattern(qsizetype size, char seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i % 61);
    return bytes;
}

void expectReasonGiven(const HelperRun& run)
{
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("failed: "))) << run.output.toStdString();
    // 8 is the length of "failed: ". The rest must be a real reason, not a generic unknown-error
    // text in either of the two languages checked.
    const QString reason = run.output.mid(8);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(reason.contains(QStringLiteral("Unknown"), Qt::CaseInsensitive)) << reason.toStdString();
    EXPECT_FALSE(reason.contains(QStringLiteral("Nieznany"), Qt::CaseInsensitive)) << reason.toStdString();
}

// A folder nobody may enter but not write into, under /tmp: the test's own
// temporary folder is closed to other users.
class ClosedFolder {
public:
    ClosedFolder()
    {
        QByteArray name = "/tmp/writer-test-XXXXXX";
        // mkdtemp replaces the XXXXXX and creates the folder for its owner only. On failure the
        // path stays empty, which the caller checks.
        if (mkdtemp(name.data()))
            m_path = QString::fromLocal8Bit(name);
    }
    ~ClosedFolder()
    {
        if (m_path.isEmpty())
            return;
        // Gives the owner write and search rights again so removeRecursively can delete the file
        // after fileOf closed the folder.
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir(m_path).removeRecursively();
    }
    const QString& path() const { return m_path; }
    // A file in it that the writer's user may write; then the folder closes.
    QString fileOf(const QString& name, const QByteArray& bytes) const
    {
        const QString file = m_path + '/' + name;
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        f.close();
        // Under root the writer runs as nobody, so nobody must own the file to be allowed to write
        // it.
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || ::chown(QFile::encodeName(file).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                return {};
        }
        ::chmod(QFile::encodeName(m_path).constData(), 0755);
        if (geteuid() != 0)
            ::chmod(QFile::encodeName(m_path).constData(), 0555);
        return file;
    }

private:
    QString m_path;
};

ino_t inodeOf(const QString& path)
{
    struct stat st { };
    // Gives 0 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST(TextFile, aWriteStoppedByAFullDiskLeavesTheOldFileAndSaysWhy)
{
    // Qt's save file keeps 16 KiB in its buffer and renames the cut file
    // when the last flush fails; every size round that buffer must fail.
    struct Case {
        qsizetype size;
        qint64 limit;
        qsizetype pieces; // 0: one write
    };
    // Sizes lie below, at and above the 16 KiB buffer, with limits under each size. Each is
    // written in one go or in pieces of 100 to 4096 bytes, and every case must fail with a reason.
    const Case cases[] = {
        {6000, 4096, 0},
        {6000, 4096, 100},
        {16384, 8192, 0},
        {16384, 16383, 0},
        {40000, 20000, 0},
        {40000, 20000, 1000},
        {128 * 1024, 64 * 1024, 0},
        {128 * 1024, 128 * 1024 - 1, 4096},
    };
    const QString path = Kit::tempDir() + QStringLiteral("/page.html");
    const QByteArray old = pattern(5000, 'a');
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, limit " << c.limit << ", pieces " << c.pieces);
        // The old content is written again before each case, so every run starts from the same
        // 5000 bytes.
        ASSERT_TRUE(TextFile::writeBytes(path, old));
        QStringList options {QStringLiteral("--limit"), QString::number(c.limit)};
        if (c.pieces)
            options << QStringLiteral("--pieces") << QString::number(c.pieces);
        expectReasonGiven(runWriter(path, pattern(c.size, 'A'), options));
        EXPECT_TRUE(TextFile::readBytes(path) == old) << "the old file changed";
        // No copy left behind either.
        EXPECT_EQ(QDir(Kit::tempDir()).entryList({QStringLiteral("page.html*")}, QDir::Files | QDir::Hidden),
                  QStringList {QStringLiteral("page.html")});
    }
    // A file exactly at the limit fits.
    for (const qsizetype size : {qsizetype(4096), qsizetype(16384), qsizetype(128 * 1024)}) {
        // With the limit equal to the size, for example 16384 bytes at limit 16384, the write
        // succeeds.
        ASSERT_TRUE(TextFile::writeBytes(path, old));
        const QByteArray content = pattern(size, 'A');
        const HelperRun run = runWriter(path, content, {QStringLiteral("--limit"), QString::number(size)});
        EXPECT_EQ(run.output, QStringLiteral("ok")) << size;
        EXPECT_TRUE(TextFile::readBytes(path) == content) << size;
    }
}

TEST(TextFile, aFileTheUserMayWriteInAFolderTheUserMayNotIsWrittenInPlace)
{
    // Root may write anywhere: the writer then runs as nobody.
    const QStringList asUser = geteuid() == 0 ? QStringList {QStringLiteral("--as-nobody")} : QStringList {};
    struct Case {
        qsizetype oldSize;
        qsizetype newSize;
        qint64 limit; // -1: none
        bool written;
    };
    const Case cases[] = {
        {5000, 3000, -1, true}, // shorter
        {3000, 40000, -1, true}, // longer
        {3000, 40000, 20000, false}, // the reservation fails
        {20000, 18000, 8000, false}, // stopped in the middle of the write
        {20000, 18000, 20000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldSize << " -> " << c.newSize << ", limit " << c.limit);
        ClosedFolder folder;
        ASSERT_FALSE(folder.path().isEmpty());
        const QByteArray old = pattern(c.oldSize, 'a');
        const QString path = folder.fileOf(QStringLiteral("page.html"), old);
        ASSERT_FALSE(path.isEmpty());
        const ino_t inode = inodeOf(path);
        const QByteArray content = pattern(c.newSize, 'A');
        QStringList options = asUser;
        if (c.limit >= 0)
            options << QStringLiteral("--limit") << QString::number(c.limit);
        const HelperRun run = runWriter(path, content, options);
        if (c.written) {
            EXPECT_EQ(run.output, QStringLiteral("ok"));
            EXPECT_TRUE(TextFile::readBytes(path) == content) << "not the new text";
        } else {
            expectReasonGiven(run);
            EXPECT_TRUE(TextFile::readBytes(path) == old) << "the old file changed";
        }
        // The same inode shows the file was written in place, not replaced by a new one.
        EXPECT_EQ(inodeOf(path), inode);
        // No temporary or backup file may be left in the folder.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList {QStringLiteral("page.html")});
    }
}

TEST(TextFile, rootSavingAnotherUsersPageLeavesItTheirs)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const QString path = Kit::tempDir() + QStringLiteral("/theirs.html");
    ASSERT_TRUE(TextFile::writeBytes(path, "old"));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), nobody->pw_uid, nobody->pw_gid), 0);
    // Mode 0600 leaves the file to its owner alone, which root's save must keep as it is.
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);
    QString error;
    ASSERT_TRUE(TextFile::writeBytes(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(TextFile::readBytes(path), QByteArray("new"));
    struct stat st { };
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    // After root's save the file must still belong to nobody, with the same mode.
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_gid, nobody->pw_gid);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(TextFile, aFileWithSeveralNamesIsReplacedUnderTheOneSaved)
{
    // The atomic save stays: the other names keep the old text.
    const QString path = Kit::tempDir() + QStringLiteral("/a.html");
    const QString other = Kit::tempDir() + QStringLiteral("/b.html");
    ASSERT_TRUE(TextFile::writeBytes(path, "old"));
    // Gives the same file a second name.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_TRUE(TextFile::writeBytes(path, "new"));
    EXPECT_EQ(TextFile::readBytes(path), QByteArray("new"));
    // The other name keeps the old text: the saved name got a new file rather than having the
    // shared one overwritten.
    EXPECT_EQ(TextFile::readBytes(other), QByteArray("old"));
}

TEST(TextFile, aCopyTakesOnlyAFreeName)
{
    const QString from = Kit::tempDir() + QStringLiteral("/from.gif");
    const QString to = Kit::tempDir() + QStringLiteral("/to.gif");
    // 3 MiB, so the copy spans many reads.
    const QByteArray bytes = pattern(3 << 20, 'g');
    ASSERT_TRUE(TextFile::writeBytes(from, bytes));
    QString error;
    ASSERT_TRUE(TextFile::copyNew(from, to, &error)) << error.toStdString();
    EXPECT_TRUE(TextFile::readBytes(to) == bytes);
    ASSERT_TRUE(TextFile::writeBytes(to, "other"));
    // An existing target is refused and keeps its content, and the error says why.
    EXPECT_FALSE(TextFile::copyNew(from, to, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(TextFile::readBytes(to), QByteArray("other"));
    // A link under the name is not followed.
    const QString link = Kit::tempDir() + QStringLiteral("/link.gif");
    // A dangling symbolic link takes the target name.
    ASSERT_TRUE(QFile::link(Kit::tempDir() + QStringLiteral("/missing.gif"), link));
    EXPECT_FALSE(TextFile::copyNew(from, link));
    // copyNew must fail and must not create the file the link points to.
    EXPECT_FALSE(QFileInfo::exists(Kit::tempDir() + QStringLiteral("/missing.gif")));
}
