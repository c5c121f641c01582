/*
 * Checks the text helpers behind the FTP client's listings and log. They split a path at its
 * separators, turn one listing line into a name, date, permission prefix, size text and icon
 * number, and cut just the name and folder flag out of a line. They also mask passwords in
 * protocol lines and turn log markup into runs or HTML. Each test walks a table of inputs with
 * their expected outputs, and streams the input into every failing expectation so the failure
 * names its row.
 */
#include "ftp/common/ftplisting.h"
#include "ftp/common/ftplog.h"

#include <gtest/gtest.h>

namespace {

// Only text followed by a separator counts. The trailing "b" of "/a/b" is dropped, a leading
// separator gives an empty first part, a backslash splits like a slash, two separators in a row
// give an empty part between them, and a string with no separator gives an empty list.
TEST(Potnij, takesTheTextsBeforeEverySeparator)
{
    const struct {
        const char* path;
        QStringList parts;
    } cases[] = {
        {"/a/b/", {"", "a", "b"}},
        {"/a/b", {"", "a"}},
        {"a\\b/c", {"a", "b"}},
        {"abc", {}},
        {"//x/", {"", "", "x"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(potnij(QString::fromUtf8(c.path)), c.parts) << c.path;
}

// The date comes back day first with the month rewritten, so "Jan 5 12:34" gives "5 Sty 12:34" and
// "Jan 05 09:07" loses the leading zero. permissions is the first column plus one blank, which on
// DOS lines is the date column, as "01-05-03 ". A folder's sizeText is "folder", not its byte
// count.
TEST(ListingLine, readsNameSizeAndKindAroundTheDate)
{
    const struct {
        const char* line;
        const char* name;
        const char* date;
        const char* permissions;
        const char* size;
        // Icon number: 0 for a folder, otherwise what IconForFile gives the name's extension, with
        // 2 as the default.
        int image;
    } cases[] = {
        {"-rw-r--r-- 1 user group 1234 Jan 5 12:34 index.html", "index.html", "5 Sty 12:34", "-rw-r--r-- ", "1234", 8},
        {"drwxr-xr-x 2 user group 4096 Mar 10 2003 images", "images", "10 Mar 2003", "drwxr-xr-x ", "folder", 0},
        // The kind comes from the type character, never from a dot or the size.
        {"-rw-r--r-- 1 user group 99 Oct 1 2001 README", "README", "1 Paź 2001", "-rw-r--r-- ", "99", 2},
        {"drwxr-xr-x 2 user group 4096 Mar 10 2003 old.site", "old.site", "10 Mar 2003", "drwxr-xr-x ", "folder", 0},
        {"drwxr-xr-x 2 user group 512 Mar 10 2003 v1.2", "v1.2", "10 Mar 2003", "drwxr-xr-x ", "folder", 0},
        {"-rw-r--r-- 1 user group 512 Mar 10 2003 x.y", "x.y", "10 Mar 2003", "-rw-r--r-- ", "512", 2},
        // Blanks inside a name are kept.
        {"-rw-r--r-- 1 user group 10 Jan 5 12:34 my file.txt", "my file.txt", "5 Sty 12:34", "-rw-r--r-- ", "10", 2},
        {"-rw-r--r-- 1 user group 10 Jan 5 12:34 copy 2 of x.txt", "copy 2 of x.txt", "5 Sty 12:34", "-rw-r--r-- ", "10", 2},
        {"-rw-r--r-- 1 user group 10 Jan 5 12:34 Jan 5 12:34 x", "Jan 5 12:34 x", "5 Sty 12:34", "-rw-r--r-- ", "10", 2},
        {"-rw-r--r-- 1 user group 1 Feb 5 2004 a", "a", "5 Lut 2004", "-rw-r--r-- ", "1", 2},
        {"-rw-r--r-- 1 user group 1 Feb 5 2004 PHOTO.JPG", "PHOTO.JPG", "5 Lut 2004", "-rw-r--r-- ", "1", 2},
        {"-rw-r--r-- 1 user group 7 Dec 31 23:59 p.jpeg", "p.jpeg", "31 Gru 23:59", "-rw-r--r-- ", "7", 3},
        // Numeric owners, no group column, pyftpdlib's two-digit day.
        {"-rw-r--r-- 1 1000 1000 1234 Jan 5 12:34 a.txt", "a.txt", "5 Sty 12:34", "-rw-r--r-- ", "1234", 2},
        {"-rw-r--r-- 1 ftp 1234 Jan 5 12:34 a.txt", "a.txt", "5 Sty 12:34", "-rw-r--r-- ", "1234", 2},
        {"-rw-r--r--   1 owner    group        5 Jan 05 09:07 s.css", "s.css", "5 Sty 09:07", "-rw-r--r-- ", "5", 8},
        // A link shows its own name.
        {"lrwxrwxrwx 1 u g 4 Jan 5 12:34 docs -> /etc", "docs", "5 Sty 12:34", "lrwxrwxrwx ", "4", 2},
        // DOS and IIS lines.
        {"01-05-03  12:34PM       <DIR>          my images", "my images", "5 Sty 12:34PM", "01-05-03 ", "folder", 0},
        {"11-30-21  09:05AM                 1234 index.html", "index.html", "30 Lis 09:05AM", "11-30-21 ", "1234", 8},
    };
    for (const auto& c : cases) {
        const auto item = ParseListingLine(QString::fromUtf8(c.line));
        // ASSERT stops at the first line that fails to parse, because the expectations below
        // dereference the result.
        ASSERT_TRUE(item) << c.line;
        EXPECT_EQ(item->name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(item->date, QString::fromUtf8(c.date)) << c.line;
        EXPECT_EQ(item->permissions, QString::fromUtf8(c.permissions)) << c.line;
        EXPECT_EQ(item->sizeText, QString::fromUtf8(c.size)) << c.line;
        EXPECT_EQ(item->image, c.image) << c.line;
    }
    // Summary lines, blank lines, "." and ".." and lines of no known form are no entries.
    for (const char* none : {"", "   ", "total 24", "drwxr-xr-x 2 u g 4096 Mar 10 2003 .", "drwxr-xr-x 2 u g 4096 Mar 10 2003 ..",
                             "-rw-r--r-- 1 u g 1 Jan 5 12:34", "garbage line here", "-rw-r--r-- 1 u g x Jan 5 12:34 a"})
        EXPECT_FALSE(ParseListingLine(QString::fromUtf8(none))) << none;
}

// ParseListingBytes takes a decoder for the name bytes. The test's decoder uppercases Latin-1, so
// an uppercased name proves the callback was used, while rawName must equal the untouched bytes
// with the trailing CR removed.
TEST(ListingLine, keepsTheNameBytesAsTheServerSentThem)
{
    // "zażółć.html" in code page 1250, which is not UTF-8.
    const QByteArray cp1250 = "za\xbf\xf3\xb3\xe6.html";
    const auto e = ParseListingBytes("-rw-r--r-- 1 u g 3 Jan 5 12:34 " + cp1250 + "\r",
                                     [](const QByteArray& b) { return QString::fromLatin1(b).toUpper(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->rawName, cp1250);
    EXPECT_EQ(e->name, QString::fromLatin1(cp1250).toUpper());
    EXPECT_EQ(e->kind, ListingEntry::Kind::File);
    // For a link, the arrow and target are cut off, so rawName is "up". A ".." target does not
    // make the entry count as the ".." entry that ParseListingLine rejects.
    const auto link = ParseListingBytes("lrwxrwxrwx 1 u g 4 Jan 5 12:34 up -> ..");
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind, ListingEntry::Kind::Link);
    EXPECT_EQ(link->rawName, "up");
}

// Matching is case-sensitive and looks only at the last extension. "a.gif" gets 3 but "a.GIF"
// falls to the default 2, and "a.tar.gz" is judged by ".gz", which shares 4 with ".tar".
TEST(ListingLine, iconsGoByTheExactExtension)
{
    const struct {
        const char* name;
        int image;
    } cases[] = {{"a.gif", 3}, {"a.GIF", 2}, {"a.tar", 4}, {"a.tar.gz", 4}, {"setup.exe", 5}, {"doc.pdf", 6}, {"s.mp3", 7}, {"s.css", 8}, {"x.txt", 2}, {"noext", 2}, {"a.html", 8}};
    for (const auto& c : cases)
        EXPECT_EQ(IconForFile(QString::fromUtf8(c.name)), c.image) << c.name;
    // NameExtension returns the last dot together with what follows it, and a null QString when
    // the name has no dot.
    EXPECT_EQ(NameExtension(QStringLiteral("a.tar.gz")), QStringLiteral(".gz"));
    EXPECT_EQ(NameExtension(QStringLiteral("abc")), QString());
}

// Unlike ParseListingLine, an empty line gives an empty name and no folder flag instead of no
// result. Two blanks before the year, as in "Mar 10  2003", must not shift the cut.
TEST(NameFromListLine, cutsUnixAndDosLines)
{
    const struct {
        const char* line;
        const char* name;
        bool folder;
    } cases[] = {
        {"-rw-r--r-- 1 user group 1234 Jan 5 12:34 my file.txt", "my file.txt", false},
        {"drwxr-xr-x 2 user group 4096 Mar 10  2003 images", "images", true},
        {"01-05-03  12:34PM       <DIR>          images", "images", true},
        {"01-05-03  12:34PM                 1234 index.html", "index.html", false},
        {"-rw-r--r-- 1 1000 1000 1234 Jan 5 12:34 a.txt", "a.txt", false},
        {"01-05-03  12:34PM       <DIR>          my images", "my images", true},
        {"", "", false},
    };
    for (const auto& c : cases) {
        const ListLineName n = NameFromListLine(QString::fromUtf8(c.line));
        EXPECT_EQ(n.name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(n.isFolder, c.folder) << c.line;
    }
}

// Only a PASS command word, in any letter case, has the rest of its arguments replaced by "***",
// and a trailing <EOL> marker is kept. PASV and a USER whose argument is "pass" are left alone, so
// the match is on the command word rather than on any occurrence of the letters.
TEST(FtpLog, passwordsAreMaskedInAnyCase)
{
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"Sent: PASS hunter2<EOL>", "Sent: PASS ***<EOL>"},
        {"Sent: pass hunter2<EOL>", "Sent: pass ***<EOL>"},
        {"PaSs a b c", "PaSs ***"},
        {"Sent: PASV<EOL>", "Sent: PASV<EOL>"},
        {"Sent: USER pass<EOL>", "Sent: USER pass<EOL>"},
        {"Recv: 230 ok<EOL>", "Recv: 230 ok<EOL>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FtpLog::maskPassword(QString::fromUtf8(c.line)), QString::fromUtf8(c.shown)) << c.line;
}

// escape lets outside text, such as a server's file name, pass through the markup untouched.
// plainText gives it back verbatim, parse keeps it one bold run that never turns red, and toHtml
// entity-escapes it, so even its "&amp;" becomes "&amp;amp;".
TEST(LogMarkup, outsideTextIsShownAsItStands)
{
    const QString name = QStringLiteral("<c:red><img src=x>&amp;<b>");
    const QString line = QStringLiteral("Pobieranie pliku <b>") + LogMarkup::escape(name);
    EXPECT_EQ(LogMarkup::plainText(line), QStringLiteral("Pobieranie pliku ") + name);
    const auto runs = LogMarkup::parse(line);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FALSE(runs[1].red);
    EXPECT_EQ(LogMarkup::toHtml(line),
              QStringLiteral("Pobieranie pliku <b>&lt;c:red&gt;&lt;img src=x&gt;&amp;amp;&lt;b&gt;</b>"));

    // <c:red> makes everything after it red, and <b>...</b> makes only the host bold. The run
    // starting at <br> is flagged lineBreak, is no longer bold, and still carries the red state.
    const auto red = LogMarkup::parse(QStringLiteral("<c:red>Błąd z <b>host:21</b><br>dalej"));
    ASSERT_EQ(red.size(), 3);
    EXPECT_TRUE(red[0].red && !red[0].bold);
    EXPECT_TRUE(red[1].red && red[1].bold);
    EXPECT_TRUE(red[2].lineBreak && !red[2].bold && red[2].red);
}

} // namespace
