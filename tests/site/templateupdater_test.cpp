/*
 * Checks TemplateUpdater::apply, which swaps a document's HEADER and FOOTER blocks for the
 * template's, and TemplateUpdater::run, which does that to files on disk. apply finds the header
 * block in both the template and the document first, and only then looks for the footer in the
 * document as rebuilt. It returns a stop code and, on success, the new bytes. Every other byte is
 * kept, and the copied block takes the document's most used line break. run writes files in list
 * order and stops at the first missing file or marker. Files already up to date are left in place.
 * A final suite opens each shipped template through Templates and checks it.
 */
#include "editor/site/templatestore.h"
#include "editor/site/templateupdater.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

using TemplateUpdater::Stop;

namespace {

// A missing file reads as a fixed placeholder, not as empty bytes, so it can never match an
// expected result by accident.
QByteArray readAll(const QString& path) { return TextFile::readBytes(path).value_or("<missing>"); }

// A template as the editor saves one: CR LF, code page bytes in its title.
const QByteArray kTemplate = "<HTML>\r\n<HEAD><TITLE>%%Tytu\xb3%%</TITLE></HEAD>\r\n<BODY>\r\n<!--HEADER-->\r\n"
                             "<DIV class=\"menu\">Nowe menu</DIV>\r\n<P>druga linia</P>\r\n<!--/HEADER-->\r\n"
                             "<!--CursorPleaseHere-->\r\n<!--FOOTER--><P>Stopka 2027</P><!--/FOOTER-->\r\n</BODY>\r\n</HTML>\r\n";

// One parameterised apply case. name becomes the test's suffix, so each must be unique and made
// only of letters, digits or underscores.
struct ApplyCase {
    const char* name;
    QByteArray document;
    QByteArray expected;
};

class Apply : public testing::TestWithParam<ApplyCase> { };

TEST_P(Apply, replacesBothBlocksAndNothingElse)
{
    // Stop::None is asserted first so that bytes are compared only after a successful apply.
    const auto r = TemplateUpdater::apply(kTemplate, GetParam().document);
    ASSERT_EQ(r.stop, Stop::None);
    EXPECT_EQ(r.bytes, GetParam().expected);
}

// The lambda at the end turns each case's name into its test name. It is only a label and is not
// used by apply.
INSTANTIATE_TEST_SUITE_P(
    Documents, Apply,
    testing::Values(
        // CR LF page with Windows-1250 letters (\xb9 ą, \x9c ś) outside the blocks.
        ApplyCase {"CrLfPageKeepsItsBytes",
                   "<P>\xb9\x9c</P>\r\n<!--HEADER-->\r\nstare\r\n<!--/HEADER-->\r\n<P>tre\x9c\xe6</P>\r\n"
                   "<!--FOOTER-->stara<!--/FOOTER-->\r\n",
                   "<P>\xb9\x9c</P>\r\n<!--HEADER-->\r\n<DIV class=\"menu\">Nowe menu</DIV>\r\n<P>druga linia</P>\r\n"
                   "<!--/HEADER-->\r\n<P>tre\x9c\xe6</P>\r\n<!--FOOTER--><P>Stopka 2027</P><!--/FOOTER-->\r\n"},
        // LF page with ISO-8859-2 letters (\xb1 ą, \xb6 ś): the copied lines take LF.
        ApplyCase {"LfPageKeepsLf",
                   "<P>\xb1\xb6</P>\n<!--HEADER-->x<!--/HEADER-->\n<!--FOOTER-->\n<!--/FOOTER-->\n<P>\xbf</P>\n",
                   "<P>\xb1\xb6</P>\n<!--HEADER-->\n<DIV class=\"menu\">Nowe menu</DIV>\n<P>druga linia</P>\n"
                   "<!--/HEADER-->\n<!--FOOTER--><P>Stopka 2027</P><!--/FOOTER-->\n<P>\xbf</P>\n"},
        // No final line break before: none after.
        ApplyCase {"NoFinalLineBreakStaysSo",
                   "a\r\n<!--HEADER--><!--/HEADER-->\r\n<!--FOOTER--><!--/FOOTER-->",
                   "a\r\n<!--HEADER-->\r\n<DIV class=\"menu\">Nowe menu</DIV>\r\n<P>druga linia</P>\r\n"
                   "<!--/HEADER-->\r\n<!--FOOTER--><P>Stopka 2027</P><!--/FOOTER-->"},
        // Markers in lower case are found; the opening one stays as written,
        // the closing one takes the template's spelling.
        ApplyCase {"LowerCaseMarkers",
                   "<!--header-->x<!--/header-->\r\n<!--Footer-->y<!--/fOOTER-->\r\n",
                   "<!--header-->\r\n<DIV class=\"menu\">Nowe menu</DIV>\r\n<P>druga linia</P>\r\n<!--/HEADER-->\r\n"
                   "<!--Footer--><P>Stopka 2027</P><!--/FOOTER-->\r\n"},
        // The first opening marker with the first closing one after it.
        ApplyCase {"FirstBlockOnly",
                   "<!--/HEADER--><!--HEADER-->a<!--/HEADER-->b<!--HEADER-->c<!--/HEADER-->\r\n"
                   "<!--FOOTER--><!--/FOOTER-->\r\n",
                   "<!--/HEADER--><!--HEADER-->\r\n<DIV class=\"menu\">Nowe menu</DIV>\r\n<P>druga linia</P>\r\n"
                   "<!--/HEADER-->b<!--HEADER-->c<!--/HEADER-->\r\n<!--FOOTER--><P>Stopka 2027</P><!--/FOOTER-->\r\n"}),
    [](const testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

// The footer is looked for in the document as it is once its header block
// is replaced: markers inside the old block are gone, those the template's
// block brings count.
TEST(TemplateUpdater, theFooterIsFoundInTheDocumentWithItsNewHeader)
{
    // what labels the case in failure output. stop and expected give apply's result for templ and
    // document, and expected is empty wherever apply stops.
    const struct {
        const char* what;
        QByteArray templ;
        QByteArray document;
        Stop stop;
        QByteArray expected;
    } cases[] = {
        {"a footer inside the old header block is not the document's", "<!--HEADER-->h<!--/HEADER--><!--FOOTER-->f<!--/FOOTER-->",
         "<!--HEADER--><!--FOOTER-->x<!--/FOOTER--><!--/HEADER-->\r\n<!--FOOTER-->y<!--/FOOTER-->\r\n", Stop::None,
         "<!--HEADER-->h<!--/HEADER-->\r\n<!--FOOTER-->f<!--/FOOTER-->\r\n"},
        {"the old header block held the only footer", "<!--HEADER-->h<!--/HEADER--><!--FOOTER-->f<!--/FOOTER-->",
         "<!--HEADER--><!--FOOTER-->x<!--/FOOTER--><!--/HEADER-->\r\n", Stop::FileFooterOpen, ""},
        // In the template too the first FOOTER marker counts, here inside its header.
        {"a footer the new header brings is the first one",
         "<!--HEADER-->a<!--FOOTER-->b<!--/FOOTER-->c<!--/HEADER--><!--FOOTER-->f<!--/FOOTER-->",
         "<!--HEADER-->\n<!--/HEADER-->\n<!--FOOTER-->y<!--/FOOTER-->\n", Stop::None,
         "<!--HEADER-->a<!--FOOTER-->b<!--/FOOTER-->c<!--/HEADER-->\n<!--FOOTER-->y<!--/FOOTER-->\n"},
        {"a footer opened in the new header and closed after it",
         "<!--HEADER-->a<!--footer-->b<!--/HEADER--><!--FOOTER-->f<!--/FOOTER-->",
         "<!--HEADER--><!--/HEADER-->\r<!--/Footer-->\r", Stop::None,
         "<!--HEADER-->a<!--footer-->b<!--/HEADER--><!--FOOTER-->f<!--/FOOTER-->\r"},
        {"a footer before the header", "<!--HEADER-->h\r\n<!--/HEADER--><!--FOOTER-->f\r\n<!--/FOOTER-->",
         "<!--FOOTER-->y<!--/FOOTER-->\r<!--HEADER-->x<!--/HEADER-->\r\r\n",
         Stop::None, "<!--FOOTER-->f\r<!--/FOOTER-->\r<!--HEADER-->h\r<!--/HEADER-->\r\r\n"},
        {"repeated footers: the first pair", "<!--HEADER--><!--/HEADER--><!--FOOTER-->f<!--/FOOTER-->",
         "<!--HEADER--><!--/HEADER--><!--FOOTER-->1<!--FOOTER-->2<!--/FOOTER-->3<!--/FOOTER-->", Stop::None,
         "<!--HEADER--><!--/HEADER--><!--FOOTER-->f<!--/FOOTER-->3<!--/FOOTER-->"},
        {"a footer closed only before the header", "<!--HEADER--><!--/HEADER--><!--FOOTER-->f<!--/FOOTER-->",
         "<!--/FOOTER--><!--HEADER--><!--/HEADER--><!--FOOTER-->", Stop::FileFooterClose, ""},
        {"markers cut short at the end", "<!--HEADER--><!--/HEADER--><!--FOOTER-->f<!--/FOOTER-->",
         "<!--HEADER--><!--/HEADER--><!--FOOTER--><!--/FOOTER-", Stop::FileFooterClose, ""},
        {"non-ASCII bytes next to the markers", "<!--HEADER-->\xc4\x85<!--/HEADER--><!--FOOTER-->\xb9<!--/FOOTER-->",
         "\xff<!--HEADER-->\xfe<!--/HEADER-->\x80<!--FOOTER--><!--/FOOTER-->\xc4", Stop::None,
         "\xff<!--HEADER-->\xc4\x85<!--/HEADER-->\x80<!--FOOTER-->\xb9<!--/FOOTER-->\xc4"},
    };
    // EXPECT rather than ASSERT, so that one failing case does not hide the rest.
    for (const auto& c : cases) {
        const auto r = TemplateUpdater::apply(c.templ, c.document);
        EXPECT_EQ(r.stop, c.stop) << c.what;
        EXPECT_EQ(r.bytes, c.expected) << c.what;
    }
}

// The template's block is only what lies between its markers. The CR LF after its closing header
// marker is outside the block and is not copied, so the document's menu lines vanish.
TEST(TemplateUpdater, anEmptyTemplateBlockEmptiesTheDocumentsBlock)
{
    const QByteArray templ = "<!--HEADER--><!--/HEADER-->\r\n<!--FOOTER-->f<!--/FOOTER-->";
    // The footer is replaced too: the empty document block takes the template's "f".
    const auto r = TemplateUpdater::apply(templ, "<!--HEADER-->\r\nmenu\r\n<!--/HEADER--><!--FOOTER--><!--/FOOTER-->");
    ASSERT_EQ(r.stop, Stop::None);
    EXPECT_EQ(r.bytes, "<!--HEADER--><!--/HEADER--><!--FOOTER-->f<!--/FOOTER-->");
}

// Each case lacks exactly one marker, and its stop code shows which step failed. In the first two
// cases the document is empty, yet the template is reported. So the template's header is checked
// before the document is examined.
TEST(TemplateUpdater, aMissingMarkerStopsInTheOrderTemplateThenFileHeaderThenFooter)
{
    const QByteArray full = "<!--HEADER-->h<!--/HEADER--><!--FOOTER-->f<!--/FOOTER-->";
    const struct {
        QByteArray templ;
        QByteArray document;
        Stop stop;
        const char* message;
    } cases[] = {
        {"<!--/HEADER--><!--FOOTER--><!--/FOOTER-->", "", Stop::TemplateHeaderOpen,
         "Nie mogę odnaleźć znacznika <!--HEADER--> w szablonie - proces zatrzymany !"},
        {"<!--HEADER--><!--FOOTER--><!--/FOOTER-->", "", Stop::TemplateHeaderClose,
         "Nie mogę odnaleźć znacznika <!--/HEADER--> w szablonie - proces zatrzymany !"},
        {full, "<!--/HEADER-->", Stop::FileHeaderOpen,
         "Nie mogę odnaleźć znacznika <!--HEADER--> w pliku - proces zatrzymany !"},
        // A closing marker before the opening one does not count.
        {full, "<!--/HEADER--><!--HEADER-->", Stop::FileHeaderClose,
         "Nie mogę odnaleźć znacznika <!--/HEADER--> w pliku - proces zatrzymany !"},
        {"<!--HEADER--><!--/HEADER--><!--/FOOTER-->", full, Stop::TemplateFooterOpen,
         "Nie mogę odnaleźć znacznika <!--FOOTER--> w szablonie - proces zatrzymany !"},
        {"<!--HEADER--><!--/HEADER--><!--FOOTER-->", full, Stop::TemplateFooterClose,
         "Nie mogę odnaleźć znacznika <!--/FOOTER--> w szablonie - proces zatrzymany !"},
        {full, "<!--HEADER--><!--/HEADER-->", Stop::FileFooterOpen,
         "Nie mogę odnaleźć znacznika <!--FOOTER--> w pliku - proces zatrzymany !"},
        {full, "<!--HEADER--><!--/HEADER--><!--FOOTER-->", Stop::FileFooterClose,
         "Nie mogę odnaleźć znacznika <!--/FOOTER--> w pliku - proces zatrzymany !"},
    };
    // message maps each stop code to its own text. The expected strings are UTF-8 literals, hence
    // fromUtf8.
    for (const auto& c : cases) {
        const auto r = TemplateUpdater::apply(c.templ, c.document);
        EXPECT_EQ(r.stop, c.stop) << c.message;
        EXPECT_EQ(TemplateUpdater::message(r.stop), QString::fromUtf8(c.message));
    }
}

TEST(TemplateUpdater, lineBreaksAreNormalisedToTheDocumentsMostUsedOne)
{
    // Two CR LF against one LF gives CR LF. A CR LF counts once as a whole and not as a CR plus an
    // LF.
    EXPECT_EQ(TemplateUpdater::dominantLineBreak("a\r\nb\r\nc\nd"), "\r\n");
    EXPECT_EQ(TemplateUpdater::dominantLineBreak("a\nb\nc\r\n"), "\n");
    // Lone CRs count as breaks of their own.
    EXPECT_EQ(TemplateUpdater::dominantLineBreak("a\rb\rc"), "\r");
    // No break at all gives an empty result, and apply then copies the block unchanged.
    EXPECT_EQ(TemplateUpdater::dominantLineBreak("one line"), "");
    // CR LF, lone CR and lone LF each become one break of the given kind.
    EXPECT_EQ(TemplateUpdater::withLineBreaks("a\r\nb\rc\nd", "\n"), "a\nb\nc\nd");
    // A document without line breaks takes the template's block as it is.
    const auto r = TemplateUpdater::apply("<!--HEADER-->\r\nx\r\n<!--/HEADER--><!--FOOTER--><!--/FOOTER-->",
                                          "<!--HEADER--><!--/HEADER--><!--FOOTER--><!--/FOOTER-->");
    // Here the block keeps its CR LF because the document has no break to convert it to.
    EXPECT_EQ(r.bytes, "<!--HEADER-->\r\nx\r\n<!--/HEADER--><!--FOOTER--><!--/FOOTER-->");
}

// Three pages are written to a temporary directory before each test. updated(i) is what apply
// makes of page(i), so run is checked against apply's bytes.
class Run : public testing::Test {
protected:
    void SetUp() override
    {
        dir = Kit::tempDir();
        for (int i = 1; i <= 3; ++i) {
            paths << dir + QStringLiteral("/strona%1.html").arg(i);
            // An ASSERT inside SetUp ends SetUp and fails the test, so a page that cannot be
            // written stops it early.
            ASSERT_TRUE(TextFile::writeBytes(paths.last(), page(i)));
        }
    }
    static QByteArray page(int i)
    {
        // The number makes each page distinct, so a page written to the wrong path shows up. The
        // non-ASCII byte checks that text outside the blocks is kept.
        return "<P>" + QByteArray::number(i) + " \xb9</P>\r\n<!--HEADER-->stary<!--/HEADER-->\r\n"
                                               "<!--FOOTER-->stara<!--/FOOTER-->\r\n";
    }
    static QByteArray updated(int i)
    {
        return TemplateUpdater::apply(kTemplate, page(i)).bytes;
    }
    QString dir;
    QStringList paths;
};

TEST_F(Run, writesTheChosenDocumentsAndLeavesTheOthersByteForByte)
{
    // The middle page is not in the list. Its bytes must stay exactly as page(2).
    const auto r = TemplateUpdater::run(kTemplate, {paths[0], paths[2]});
    EXPECT_EQ(r.outcome, TemplateUpdater::Run::Outcome::Done);
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(readAll(paths[0]), updated(1));
    EXPECT_EQ(readAll(paths[1]), page(2));
    EXPECT_EQ(readAll(paths[2]), updated(3));
}

TEST_F(Run, aMissingFileStopsTheRunAfterTheDocumentsBeforeIt)
{
    const QString missing = dir + QStringLiteral("/[bez_nazwy]");
    const auto r = TemplateUpdater::run(kTemplate, {paths[0], missing, paths[2]});
    EXPECT_EQ(r.outcome, TemplateUpdater::Run::Outcome::MissingFile);
    EXPECT_EQ(r.path, missing);
    // Only the first page was written before the missing path stopped the run. The third page
    // keeps its old bytes below.
    EXPECT_EQ(r.written, 1);
    EXPECT_EQ(readAll(paths[0]), updated(1));
    EXPECT_EQ(readAll(paths[2]), page(3));
}

TEST_F(Run, aDocumentWithoutItsFooterIsLeftUntouchedEvenThoughItsHeaderWasFound)
{
    // This page has a header block but no FOOTER marker. run gets FileFooterOpen from apply before
    // writing anything, so no half-updated page is left behind.
    const QByteArray noFooter = "<!--HEADER-->stary<!--/HEADER-->\r\nbez stopki\r\n";
    ASSERT_TRUE(TextFile::writeBytes(paths[1], noFooter));
    const auto r = TemplateUpdater::run(kTemplate, paths);
    EXPECT_EQ(r.outcome, TemplateUpdater::Run::Outcome::Marker);
    EXPECT_EQ(r.stop, Stop::FileFooterOpen);
    EXPECT_EQ(r.path, paths[1]);
    // The first page was written before the stop, and the third was never reached.
    EXPECT_EQ(readAll(paths[0]), updated(1));
    EXPECT_EQ(readAll(paths[1]), noFooter);
    EXPECT_EQ(readAll(paths[2]), page(3));
}

// Which file is at the path: a rewrite puts a new one in its place.
ino_t fileId(const QString& path)
{
    // Returns the inode at the path, or 0 if stat fails. The tests assert it is non-zero before
    // relying on it.
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(Run, onlyADocumentWhoseBlocksChangeIsRewritten)
{
    // Up to date: left as it is on disk.
    ASSERT_TRUE(TextFile::writeBytes(paths[0], updated(1)));
    // The same size with other blocks, and blocks that grow by what the
    // other shrinks: both are written.
    const QByteArray templ = "<!--HEADER-->ab<!--/HEADER-->\r\n<!--FOOTER-->c<!--/FOOTER-->";
    // For the template below, "ba" has the same size as "ab" but different bytes. The next page's
    // header grows by one byte while its footer shrinks by one. Both pages therefore keep their
    // total size, and comparing sizes alone would miss the change.
    ASSERT_TRUE(TextFile::writeBytes(paths[1], "<!--HEADER-->ba<!--/HEADER-->\r\n<!--FOOTER-->c<!--/FOOTER-->"));
    ASSERT_TRUE(TextFile::writeBytes(paths[2], "<!--HEADER-->a<!--/HEADER-->\r\n<!--FOOTER-->cc<!--/FOOTER-->"));
    const ino_t before = fileId(paths[0]);
    ASSERT_NE(before, ino_t(0));

    auto r = TemplateUpdater::run(kTemplate, {paths[0]});
    EXPECT_EQ(r.outcome, TemplateUpdater::Run::Outcome::Done);
    // written is 1 while the inode is unchanged. The count therefore includes a document that was
    // already up to date and left in place.
    EXPECT_EQ(r.written, 1);
    // The inode comparison holds only because run did not replace an up-to-date file.
    EXPECT_EQ(fileId(paths[0]), before);
    EXPECT_EQ(readAll(paths[0]), updated(1));

    r = TemplateUpdater::run(templ, {paths[1], paths[2]});
    EXPECT_EQ(r.outcome, TemplateUpdater::Run::Outcome::Done);
    EXPECT_EQ(readAll(paths[1]), "<!--HEADER-->ab<!--/HEADER-->\r\n<!--FOOTER-->c<!--/FOOTER-->");
    EXPECT_EQ(readAll(paths[2]), "<!--HEADER-->ab<!--/HEADER-->\r\n<!--FOOTER-->c<!--/FOOTER-->");
}

TEST_F(Run, aPageOfSeveralMegabytesIsWrittenAsTheBytesInMemoryWouldBe)
{
    // The document is read a mebibyte at a time: markers and a CR LF that
    // straddle the edges between blocks are found as in one piece.
    constexpr qsizetype Block = 1 << 20;
    // Repeats a paragraph of code page bytes cut to exactly n bytes. It has no line break and no
    // marker, so only the bytes placed around it are found.
    const auto filler = [](qsizetype n) {
        QByteArray b;
        while (b.size() < n)
            b += "<p>tre\xb6\xe6 akapitu bez ko\xf1"
                 "ca</p>";
        return b.left(n);
    };
    // Each of these is 32 bytes, 13 for the opening marker, 5 of text and 14 for the closing
    // marker.
    const QByteArray header = "<!--HEADER-->stary<!--/HEADER-->";
    const QByteArray footer = "<!--FOOTER-->stara<!--/FOOTER-->";
    // First case: the header starts at Block - 6, so 6 bytes lie before the first edge, and the CR
    // falls at 2 * Block - 1 with its LF at 2 * Block. Second case: the first line is 29 bytes, so
    // the LF falls at 2 * Block - 11 and the footer starts at 2 * Block - 10. Third case: the
    // footer starts at Block - 4, leaving only "<!--" before the edge.
    const struct {
        const char* name;
        QByteArray page;
    } cases[] = {
        {"header across the first edge, the only break a CR LF across the second",
         filler(Block - 6) + header + filler(Block - header.size() + 5) + "\r\n" + filler(1000) + footer},
        {"footer across the second edge, LF lines",
         "<!--HEADER-->x<!--/HEADER-->\n" + filler(2 * Block - 40) + "\n" + footer + "\n" + filler(Block)},
        {"the footer's opening marker across the first edge", header + filler(Block - 4 - header.size()) + footer + filler(10)},
    };
    for (const auto& c : cases) {
        const QByteArray expected = TemplateUpdater::apply(kTemplate, c.page).bytes;
        // An empty result would mean apply stopped, and the file comparison would prove nothing.
        ASSERT_FALSE(expected.isEmpty()) << c.name;
        ASSERT_TRUE(TextFile::writeBytes(paths[0], c.page)) << c.name;
        auto r = TemplateUpdater::run(kTemplate, {paths[0]});
        EXPECT_EQ(r.outcome, TemplateUpdater::Run::Outcome::Done) << c.name;
        // EXPECT_TRUE on == prints no megabyte-long operands if it fails.
        EXPECT_TRUE(readAll(paths[0]) == expected) << c.name;
        // Up to date now: not written again.
        const ino_t before = fileId(paths[0]);
        // A second run over the written file must find it up to date and leave its inode alone.
        r = TemplateUpdater::run(kTemplate, {paths[0]});
        EXPECT_EQ(r.outcome, TemplateUpdater::Run::Outcome::Done) << c.name;
        EXPECT_EQ(fileId(paths[0]), before) << c.name;
    }
    // The break the copied block takes: the one CR LF, read across the edge.
    EXPECT_TRUE(TemplateUpdater::apply(kTemplate, cases[0].page).bytes.contains("Nowe menu</DIV>\r\n<P>"));
}

} // namespace

namespace {

TEST(ShippedTemplates, eachHoldsBothBlocksPairedFieldsAndTheCaretMarker)
{
    // Called before Templates::captions is read.
    Kit::programDir();
    const QStringList captions = Templates::captions();
    EXPECT_GE(captions.size(), 5);
    EXPECT_TRUE(captions.contains("Standard Kestrune"));
    for (const QString& caption : captions) {
        const QByteArray bytes = readAll(Templates::templatePath(caption));
        // Updating a copy of itself finds every marker.
        EXPECT_EQ(TemplateUpdater::apply(bytes, bytes).stop, Stop::None) << caption.toStdString();
        // An even, non-zero count of "%%" means the fields come in pairs, as in kTemplate's title.
        EXPECT_EQ(bytes.count("%%") % 2, 0) << caption.toStdString();
        EXPECT_GT(bytes.count("%%"), 0) << caption.toStdString();
        EXPECT_TRUE(bytes.contains("<!--CursorPleaseHere-->")) << caption.toStdString();
        // Each shipped template must use CR LF as its most used line break.
        EXPECT_EQ(TemplateUpdater::dominantLineBreak(bytes), "\r\n") << caption.toStdString();
    }
}

} // namespace
