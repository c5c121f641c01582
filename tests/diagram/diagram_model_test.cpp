/*
 * Tests the diagram model through its free functions, each called directly with literal paths.
 * build turns a page's link, image, base and title symbols into a page shape, an optional back
 * shape and a column of target shapes joined by arrows. linkShape picks one target's picture, its
 * shown text and whether it can be followed. folderOf gives a page's folder, and check says
 * whether a path can be loaded; only the last test touches the disk.
 */
#include "editor/diagram/diagrammodel.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>

using namespace DiagramModel;

namespace {

LinkSymbol link(const char* text) { return {LinkSymbol::Link, QString::fromUtf8(text)}; }
LinkSymbol image(const char* text) { return {LinkSymbol::Image, QString::fromUtf8(text)}; }
LinkSymbol base(const char* text) { return {LinkSymbol::Base, QString::fromUtf8(text)}; }

// Collects the top of each Target shape in the layout's own order, leaving out the page and back
// shapes, so row spacing can be compared as one list.
QList<int> tops(const DiagramLayout& l)
{
    QList<int> t;
    for (const DiagramShape& s : l.shapes)
        if (s.role == DiagramShape::Target)
            t << s.top;
    return t;
}

} // namespace

TEST(DiagramModel, linksAndImagesStandInOneColumnInTheOrderOfThePage)
{
    QList<LinkSymbol> symbols;
    for (int i = 0; i < 10; ++i)
        symbols << link(qPrintable(QStringLiteral("s%1.html").arg(i)));
    for (int i = 0; i < 5; ++i)
        symbols.insert(2 * i + 1, image(qPrintable(QStringLiteral("o%1.gif").arg(i))));
    const DiagramLayout first = build(symbols, QStringLiteral("/w/index.html"), {}, 120);

    ASSERT_EQ(first.shapes.size(), 16);
    EXPECT_EQ(first.shapes[0], (DiagramShape {DiagramShape::Page, 100, 120, 0, "/w/index.html", false}));
    QList<int> expected;
    // Rows start at 5 and step by 70, so the fifteenth target (k = 14) sits at 5 + 980 = 985, as
    // checked below.
    for (int k = 0; k < 15; ++k)
        expected << 5 + 70 * k;
    EXPECT_EQ(tops(first), expected);
    // The link is joined to the page's folder, while the image right after it keeps its text as
    // written.
    EXPECT_EQ(first.shapes[1].text, QStringLiteral("/w/s0.html"));
    EXPECT_EQ(first.shapes[2].text, QStringLiteral("o0.gif"));
    EXPECT_EQ(first.shapes.last().top, 985);
    for (int i = 1; i < 16; ++i) {
        EXPECT_EQ(first.shapes[i].left, 300);
        // Arrow i-1 runs from the page, shape 0, to target i.
        EXPECT_EQ(first.arrows[i - 1], (DiagramArrow {0, i}));
    }
    EXPECT_EQ(first.arrows.size(), 15);
    EXPECT_FALSE(first.title);

    // With a page before it: the back shape, its arrow to the page first.
    const DiagramLayout later = build({link("a.html"), {LinkSymbol::Title, "Tytuł"}}, QStringLiteral("/w/b.html"),
                                      {QStringLiteral("/w/x.html"), QStringLiteral("/w/index.html")}, 40);
    // The title symbol names the page but adds no shape, so the page, the back shape and one
    // target make three.
    ASSERT_EQ(later.shapes.size(), 3);
    // The back shape shows the last history entry, not the first, and carries the 40 passed to
    // build in the same place the page shape above carried 120.
    EXPECT_EQ(later.shapes[1], (DiagramShape {DiagramShape::Back, 10, 40, 0, "/w/index.html", false}));
    EXPECT_EQ(later.arrows, (QList<DiagramArrow> {{1, 0}, {0, 2}}));
    // The back shape does not push the targets down: the first target is still at 5.
    EXPECT_EQ(later.shapes[2].top, 5);
    EXPECT_EQ(later.title, QStringLiteral("Tytuł"));
}

TEST(DiagramModel, aLinksBeginningDecidesItsPictureAndWhetherItIsFollowed)
{
    const struct {
        const char* text;
        int picture;
        bool followable;
        const char* shown;
    } cases[] = {
        {"ftp://serwer.pl/plik.zip", DiagramShape::FtpPicture, false, "ftp://serwer.pl/plik.zip"},
        {"FTP://serwer.pl/", DiagramShape::FtpPicture, false, "FTP://serwer.pl/"},
        {"mailto:ala@kot.pl", DiagramShape::MailPicture, false, "mailto:ala@kot.pl"},
        {"news:pl.comp.www", DiagramShape::NewsPicture, false, "news:pl.comp.www"},
        {"file:///etc/hosts", DiagramShape::PagePicture, false, "file:///etc/hosts"},
        {"http://www.x.pl/a.html", DiagramShape::PagePicture, true, "http://www.x.pl/a.html"},
        {"HTTP://www.x.pl//a", DiagramShape::PagePicture, true, "HTTP://www.x.pl//a"},
        // Local pages: against the linking page's folder, one leading
        // separator dropped, "\" read as "/", the path cleaned.
        {"b.html", DiagramShape::PagePicture, true, "/w/sub/b.html"},
        {"/b.html", DiagramShape::PagePicture, true, "/w/sub/b.html"},
        {"\\b.html", DiagramShape::PagePicture, true, "/w/sub/b.html"},
        {"../c.html", DiagramShape::PagePicture, true, "/w/c.html"},
        {"d\\e.html", DiagramShape::PagePicture, true, "/w/sub/d/e.html"},
        // A secure web address is a web address, not a file of the folder.
        {"https://x.pl/", DiagramShape::PagePicture, true, "https://x.pl/"},
    };
    for (const auto& c : cases) {
        // Every case is resolved against the folder "/w/sub/", so "../c.html" climbs to
        // "/w/c.html".
        const DiagramShape s = linkShape(QString::fromUtf8(c.text), QStringLiteral("/w/sub/"));
        EXPECT_EQ(s.picture, c.picture) << c.text;
        EXPECT_EQ(s.followable, c.followable) << c.text;
        EXPECT_EQ(s.text, QString::fromUtf8(c.shown)) << c.text;
    }
}

TEST(DiagramModel, theBaseAndBlanksWrittenAsPercentTwentyApplyToTheSymbolsAfterThem)
{
    // Base symbols add no shapes; each changes how the symbols after it are resolved. %20 becomes
    // a blank in links, images and bases alike.
    const DiagramLayout l = build({link("moja%20strona.html"), image("a%20b.gif"), base("http://x.pl/"),
                                   link("c.html"), image("i.gif"), base("http://y.pl/%20z/"), link("d.html")},
                                  QStringLiteral("/w/index.html"), {}, 0);
    QStringList texts;
    QList<bool> followed;
    for (const DiagramShape& s : l.shapes.mid(1)) {
        texts << s.text;
        followed << s.followable;
    }
    EXPECT_EQ(texts, (QStringList {"/w/moja strona.html", "a b.gif", "http://x.pl/c.html", "http://x.pl/i.gif", "http://y.pl/ z/d.html"}));
    // Links are followable and images are not, whether or not a base stands before them.
    EXPECT_EQ(followed, (QList<bool> {true, false, true, false, true}));
    // Shape 2 is the image "a b.gif", the symbol right after the first link.
    EXPECT_EQ(l.shapes[2].picture, DiagramShape::ImagePicture);
}

TEST(DiagramModel, aPagesFolderIsItsOwnWhicheverSeparatorItUses)
{
    EXPECT_EQ(folderOf(QStringLiteral("/w/sub/strona.html")), QStringLiteral("/w/sub/"));
    EXPECT_EQ(folderOf(QStringLiteral("/w\\sub\\strona.html")), QStringLiteral("/w/sub/"));
    // A name with no separator has no folder and gives an empty string, as an empty path does.
    EXPECT_EQ(folderOf(QStringLiteral("strona.html")), QString());
    EXPECT_EQ(folderOf(QString()), QString());
}

TEST(DiagramModel, onlyAnExistingFileNamedByItsWholePathIsRead)
{
    const QString dir = Kit::tempDir();
    // The files are made first so the readable cases really exist; "b.PHP" differs from the PHP
    // case only in the case of its letters.
    ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(TextFile::writeBytes(dir + QStringLiteral("/sub/a.html"), "<p>"));
    ASSERT_TRUE(TextFile::writeBytes(dir + QStringLiteral("/b.PHP"), "<p>"));
    const struct {
        QString path;
        Load load;
    } cases[] = {
        {dir + QStringLiteral("/sub/a.html"), Load::Readable},
        {dir + QStringLiteral("\\sub\\a.html"), Load::Readable},
        {dir + QStringLiteral("/b.PHP"), Load::Readable}, // the letters are compared as they stand
        {dir + QStringLiteral("/c.php"), Load::Php}, // whether it exists or not
        {dir + QStringLiteral("/x.php3/a.html"), Load::Php},
        {dir + QStringLiteral("/sub"), Load::Missing},
        {dir + QStringLiteral("/none.html"), Load::Missing},
        {QStringLiteral("sub/a.html"), Load::Missing},
        {QStringLiteral("[bez_nazwy]"), Load::Missing},
        {QStringLiteral("http://x.pl/a.html"), Load::Missing},
        {QString(), Load::Missing},
    };
    // Each failure names its path, since several cases differ only in their separators.
    for (const auto& c : cases)
        EXPECT_EQ(check(c.path), c.load) << c.path.toStdString();
}
