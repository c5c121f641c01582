#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>

TEST(TextFile, everyLineBreakIsWrittenAsCrLfAndReadBackWithIt)
{
    const QString path = Kit::tempDir() + "/t.txt";
    struct Case {
        QString text;
        QByteArray bytes;
        QString loaded;
    };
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
    ASSERT_TRUE(TextFile::writeBytes(path, QStringLiteral("\xFEFFżółw").toUtf8()));
    EXPECT_EQ(TextFile::loadText(path).value(), QStringLiteral("żółw\r\n"));
    // Only the file's own mark goes.
    ASSERT_TRUE(TextFile::writeBytes(path, QStringLiteral("\xFEFF\xFEFFżółw").toUtf8()));
    EXPECT_EQ(TextFile::loadText(path).value(), QStringLiteral("\xFEFFżółw\r\n"));
    ASSERT_TRUE(TextFile::writeBytes(path, "\xBF\xF3\xB3w"));
    EXPECT_EQ(TextFile::loadText(path).value(), QStringLiteral("żółw\r\n"));
}

TEST(TextFile, missingFileAndFailedWriteAreReported)
{
    QString error;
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
        const QString path = Kit::tempDir() + QStringLiteral("/mode%1.txt").arg(int(mode), 0, 16);
        ASSERT_TRUE(TextFile::writeBytes(path, "old"));
        ASSERT_TRUE(QFile::setPermissions(path, mode));
        const bool written = TextFile::writeBytes(path, "new");
        EXPECT_EQ(TextFile::readBytes(path), QByteArray(written ? "new" : "old"));
        EXPECT_EQ(QFile::permissions(path) & kModeBits, mode) << std::hex << int(mode);
    }
}

TEST(TextFile, aFileWrittenInPiecesIsReplacedOnlyWhenEveryPieceIsThere)
{
    const QString path = Kit::tempDir() + "/pieces.txt";
    ASSERT_TRUE(TextFile::writeBytes(path, "old"));
    QString error = "stale";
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
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(); };
    ASSERT_TRUE(TextFile::writeBytes(path, QByteArray(3 << 20, 'a')));
    QThreadPool::globalInstance()->waitForDone();
    const qsizetype before = openFiles();
    ASSERT_GT(before, 2);
    for (const char c : {'b', 'c'}) {
        ASSERT_TRUE(TextFile::writeBytes(path, QByteArray(2 << 20, c)));
        EXPECT_EQ(TextFile::readBytes(path), QByteArray(2 << 20, c));
    }
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(openFiles(), before);
}

TEST(TextFile, OnePassLineEndsMatchSplittingAndJoining)
{
    for (const QString& text : {QString(), QString("a"), QString("\r"), QString("\n"), QString("\r\n"), QString("a\rb\nc\r\nd"),
                                QString("a\r\n\r\n"), QString("\r\r\n\n"), QString("żółw\n"), QString("x\n\ry"),
                                // CR LF lines, then something else.
                                QString("a\r\nb"), QString("a\r\nb\r\nc\n"), QString("a\r\nb\r"), QString("x\r\n\r\ny\rz\r\n"),
                                QString("a\r\n\n"), QString("ą\r\nę\r\n")})
        EXPECT_EQ(TextFile::withCrLfLines(text), TextFile::joinCrLf(TextFile::splitLines(text))) << text.toStdString();
}
