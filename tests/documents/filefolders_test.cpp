/*
 * Tests the text-file, folder and code-page helpers against real files in temporary folders. Saved
 * text is checked as raw bytes and as loaded back. CopyFolder, DeleteFolder and ClearFolder run on
 * small trees, including symbolic links and a file locked with the Linux immutable flag.
 * AddBackslash, WithBackslash and the two code-page converters are checked from tables. The local
 * write and read helpers create parent folders and turn a missing file into a placeholder text.
 */
#include "editor/base/filefolders.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Missing parent folders are created first, so a test can write straight into a nested path; a
// failed open is reported together with the path.
QString write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    return path;
}

QByteArray read(const QString& path) { return TextFile::readBytes(path).value_or("<brak pliku>"); }

} // namespace

TEST(TextFiles, saveWritesEveryLineWithCrLfWhateverTheBreaksAndLoadGivesThemBack)
{
    const QString path = Kit::tempDir() + QStringLiteral("/t.txt");
    // Each pair is the text to save and the exact bytes expected. A lone LF or CR becomes CRLF,
    // and a final line end is added only when one is missing: "jeden\ndwa" gains CRLF after both
    // lines, "jeden\rdwa\r\n" keeps a single one at the end, and an empty text gives an empty
    // file.
    const std::pair<const char*, const char*> cases[] = {
        {"jeden\ndwa", "jeden\r\ndwa\r\n"},
        {"jeden\rdwa\r\n", "jeden\r\ndwa\r\n"},
        {"a\r\n\r\nb", "a\r\n\r\nb\r\n"},
        {"", ""},
    };
    for (const auto& [text, bytes] : cases) {
        SaveTextFile(path, QString::fromUtf8(text));
        EXPECT_EQ(read(path), QByteArray(bytes)) << text;
        // Loading returns the file's text with its CRLFs kept; fromLatin1 is enough here because
        // every expected byte is ASCII.
        EXPECT_EQ(LoadTextFile(path), QString::fromLatin1(bytes)) << text;
    }
}

TEST(TextFiles, polishLettersAreCodePage1250AndTextOutsideItIsKeptAsUtf8)
{
    const QString path = Kit::tempDir() + QStringLiteral("/t.txt");
    SaveTextFile(path, QStringLiteral("źdźbło"));
    // Each of these letters is expected as one byte, with no multi-byte form, and the line still
    // ends in CRLF.
    EXPECT_EQ(read(path), QByteArray("\x9F"
                                     "d\x9F"
                                     "b\xB3o\r\n"));
    EXPECT_EQ(LoadTextFile(path), QStringLiteral("źdźbło\r\n"));

    // A character code page 1250 has no place for is not dropped.
    SaveTextFile(path, QStringLiteral("żółw → 東"));
    // Only the round trip is checked here: the loaded text must equal the saved text plus the
    // added line end.
    EXPECT_EQ(LoadTextFile(path), QStringLiteral("żółw → 東\r\n"));
}

TEST(TextFiles, aFileThatCannotBeReadOrWrittenThrowsNamingIt)
{
    const QString missing = Kit::tempDir() + QStringLiteral("/nie/ma/pliku.txt");
    try {
        LoadTextFile(missing);
        FAIL() << "no error";
    } catch (const FileError& e) {
        // The exception text must contain the full path that was given.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(missing));
    }
    // A folder in the way of the file.
    const QString folder = Kit::tempDir() + QStringLiteral("/folder");
    QDir().mkpath(folder);
    // Saving onto a folder's path throws, and the folder is still a folder afterwards, so the
    // failed save removes nothing.
    EXPECT_THROW(SaveTextFile(folder, QStringLiteral("x")), FileError);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(Folders, copyFolderCopiesTheTreeIntoExistingFoldersOnly)
{
    const QString root = Kit::tempDir();
    write(root + QStringLiteral("/src/a.txt"), "a");
    write(root + QStringLiteral("/src/sub/b.txt"), "b");
    QDir().mkpath(root + QStringLiteral("/dst/sub"));
    // The source ends with a slash and the target does not; both spellings of a folder path are
    // accepted.
    EXPECT_TRUE(CopyFolder(root + QStringLiteral("/src/"), root + QStringLiteral("/dst")));
    EXPECT_EQ(read(root + QStringLiteral("/dst/a.txt")), "a");
    EXPECT_EQ(read(root + QStringLiteral("/dst/sub/b.txt")), "b");

    // No folder is made for a sub-folder the target lacks.
    QDir().mkpath(root + QStringLiteral("/dst2"));
    // dst2 has no "sub" folder, so copying sub/b.txt fails and the whole call returns false.
    EXPECT_FALSE(CopyFolder(root + QStringLiteral("/src"), root + QStringLiteral("/dst2")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/dst2/sub")));

    // An empty source copies nothing and succeeds.
    QDir().mkpath(root + QStringLiteral("/empty"));
    EXPECT_TRUE(CopyFolder(root + QStringLiteral("/empty"), root + QStringLiteral("/dst")));
    // An empty source path is refused rather than being taken as some folder.
    EXPECT_FALSE(CopyFolder(QString(), root + QStringLiteral("/dst")));
}

TEST(Folders, copyFolderStopsAtAFileAlreadyThereAndLeavesItAsItWas)
{
    const QString root = Kit::tempDir();
    write(root + QStringLiteral("/src/a.txt"), "nowy");
    write(root + QStringLiteral("/dst/a.txt"), "stary");
    // A file already in the target makes the copy fail instead of overwriting it.
    EXPECT_FALSE(CopyFolder(root + QStringLiteral("/src"), root + QStringLiteral("/dst")));
    EXPECT_EQ(read(root + QStringLiteral("/dst/a.txt")), "stary");
}

TEST(Folders, deleteFolderRemovesTheTreeButNeverWhatALinkPointsAt)
{
    const QString root = Kit::tempDir();
    const QString keep = write(root + QStringLiteral("/keep/precious.txt"), "x");
    write(root + QStringLiteral("/del/a.txt"), "a");
    // A hidden file in a sub-folder checks that names starting with a dot are removed as well.
    write(root + QStringLiteral("/del/sub/.hidden"), "h");
    // Three kinds of link inside the tree, to a folder, to a file and to a path that does not
    // exist; each must go as a link, without its target being entered or removed.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/keep"), root + QStringLiteral("/del/sub/folderlink")));
    ASSERT_TRUE(QFile::link(keep, root + QStringLiteral("/del/filelink")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/nowhere"), root + QStringLiteral("/del/broken")));

    EXPECT_TRUE(DeleteFolder(root + QStringLiteral("/del/")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/del")));
    // The file that two of the links pointed at keeps its contents.
    EXPECT_EQ(read(keep), "x");

    // A folder that is itself a link loses the link only.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/keep"), root + QStringLiteral("/alias")));
    // ClearFolder refuses a path that is itself a link, while DeleteFolder removes just the link.
    EXPECT_FALSE(ClearFolder(root + QStringLiteral("/alias")));
    EXPECT_TRUE(DeleteFolder(root + QStringLiteral("/alias")));
    EXPECT_FALSE(QFileInfo(root + QStringLiteral("/alias")).isSymLink());
    EXPECT_EQ(read(keep), "x");
}

TEST(Folders, emptyPathsAndRootsAreRefused)
{
    // Each spelling is empty, blank or the file-system root once cleaned; for example "/tmp/.."
    // comes to "/".
    for (const char* path : {"", " ", "/", "//", "/./", "/tmp/.."}) {
        EXPECT_FALSE(ClearFolder(QString::fromLatin1(path))) << path;
        EXPECT_FALSE(DeleteFolder(QString::fromLatin1(path))) << path;
    }
    // The working folder is not what an empty path means here.
    EXPECT_TRUE(QDir::current().exists());
}

namespace {

// A file no one may delete, root included, while the guard lives.
class Undeletable {
public:
    // The flag is set at once; on() reports whether that worked, because setting it needs
    // privileges and support from the file system.
    explicit Undeletable(const QString& path)
        : m_path(path)
    {
        m_on = set(true);
    }
    // The flag is cleared only if it was set, so the temporary folder can be removed after the
    // test.
    ~Undeletable()
    {
        if (m_on)
            set(false);
    }
    bool on() const { return m_on; }

private:
    // Reads the inode flags, adds or removes FS_IMMUTABLE_FL and writes them back, keeping the
    // other flags; a failed open or ioctl gives false.
    bool set(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        // The write is tried only after a successful read, so flags that were never read are never
        // written.
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    QString m_path;
    bool m_on = false;
};

} // namespace

TEST(Folders, clearFolderStopsAtTheFirstFailure)
{
    const QString root = Kit::tempDir();
    // The names sort as a_, b_, c_, which puts the locked file between one that can be removed and
    // one that comes after it.
    write(root + QStringLiteral("/c/a_first.txt"), "a");
    const QString locked = write(root + QStringLiteral("/c/b_locked.txt"), "b");
    write(root + QStringLiteral("/c/c_last.txt"), "c");
    // While the guard lives the file cannot be unlinked; its destructor clears the flag again at
    // the end of the test.
    const Undeletable guard(locked);
    // Without the lock the test would show nothing, so it is skipped rather than passed.
    if (!guard.on())
        GTEST_SKIP() << "this file system cannot lock a file";
    EXPECT_FALSE(ClearFolder(root + QStringLiteral("/c")));
    // DeleteFolder fails as well, because it cannot empty the folder.
    EXPECT_FALSE(DeleteFolder(root + QStringLiteral("/c")));
    // In name order: the first went, the locked one and all after it stayed.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/c/a_first.txt")));
    EXPECT_TRUE(QFileInfo::exists(locked));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/c/c_last.txt")));
}

TEST(Folders, addBackslashAppendsOneSeparatorToANonEmptyPath)
{
    // An empty path stays empty, a path that already ends in "/" or "\" is left as it is (so
    // "C:\dane\" gets no "/"), and any other path gains one "/", e.g. "b" becomes "b/".
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"/a", "/a/"},
        {"/a/", "/a/"},
        {"C:\\dane\\", "C:\\dane\\"},
        {"b", "b/"},
    };
    for (const auto& [in, out] : cases) {
        QString p = QString::fromLatin1(in);
        AddBackslash(p);
        EXPECT_EQ(p, QString::fromLatin1(out)) << in;
        // WithBackslash returns a new string and must agree with the in-place AddBackslash.
        EXPECT_EQ(WithBackslash(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    }
}

TEST(SixLetters, bytesAndCharactersConvertAlikeAndOnlyOnce)
{
    // The same eight letters, one byte each, in the two code pages; converting either array must
    // give exactly the other.
    const QByteArray win("\x9C\x8C\xB9\xA5\x9F\x8F\xB3\xBF", 8);
    const QByteArray iso("\xB6\xA6\xB1\xA1\xBC\xAC\xB3\xBF", 8);
    EXPECT_EQ(Cp1250ToIso(win), iso);
    EXPECT_EQ(IsoToCp1250(iso), win);
    // "ś" then "¶" (the ISO byte's code page 1250 reading): no cascade.
    EXPECT_EQ(Cp1250ToIso(QByteArray("\x9C\xB6")), QByteArray("\xB6\xB6"));
    EXPECT_EQ(IsoToCp1250(QByteArray("\xB6\x9C")), QByteArray("\x9C\x9C"));
    // The character form is the byte form read in code page 1250.
    EXPECT_EQ(IsoToCp1250(QStringLiteral("¶¦±ˇĽ¬łż")), QStringLiteral("śŚąĄźŹłż"));
    EXPECT_EQ(Cp1250ToIso(QStringLiteral("śŚąĄźŹłż")), QStringLiteral("¶¦±ˇĽ¬łż"));
}
