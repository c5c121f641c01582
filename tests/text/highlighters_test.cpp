/*
 * Checks the syntax highlighters and the pass that colours style and script blocks inside web
 * pages. Most tests create one Highlighters, apply a kind to a DocumentEditor, load text, and then
 * read what is drawn at a 1-based line and column through lookAt, or which attribute applies there
 * through attributeAt. For the web kind, apply leaves a WebSchemePass child on the editor. The
 * regions it keeps in UTF-8 byte offsets are compared, after edits of every sort, with
 * WebSchemes::scan run afresh over the editor's whole text. Other tests drive RegionList and
 * CssScanner directly, save and load colours through a RegistryStore, and read Scintilla's
 * indicators or paint events to see what the screen shows.
 */
#include "editor/text/highlighters.h"

#include "editor/text/cssscanner.h"
#include "editor/text/regionlist.h"
#include "editor/text/webschemepass.h"
#include "editor/text/webschemes.h"

#include "platform/core/registrystore.h"
#include "tests/support/kit.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPaintEvent>
#include <QRandomGenerator>
#include <QRegion>

#include <Qsci/qsciscintilla.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

namespace WebSchemes {
// Lets googletest print a Region in failure messages as its four offsets and its scheme index. It
// is found by argument-dependent lookup, so it must stay in the WebSchemes namespace.
void PrintTo(const Region& r, std::ostream* os)
{
    *os << "{" << r.start << ", " << r.openEnd << ", " << r.closeStart << ", " << r.end << ", scheme " << r.scheme
        << "}";
}
} // namespace WebSchemes

namespace {

const QString SamplePage = QStringLiteral(
    "<html>\n" // 1
    "<!-- komentarz -->\n" // 2
    "<p class=\"wstęp\">A&amp;B</p>\n" // 3
    "<STYLE>\n" // 4
    "/* styl */\n" // 5
    "p { margin: 12px; font-family: \"Arial\"; }\n" // 6
    "</STYLE>\n" // 7
    "<script>\n" // 8
    "var licznik = 42; // liczba\n" // 9
    "</script>\n" // 10
    "<?php $zmienna = \"tekst\"; ?>\n" // 11
    "<style media=\"print\">p { margin: 3px; }</style>\n" // 12
    "</html>\n");

// Unpacks a 0xRRGGBB value into a QColor, the way the tables below write colours. For example,
// 0x408080 gives red 0x40, green 0x80 and blue 0x80.
QColor rgb(unsigned v) { return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// One position on SamplePage with the colours and styles expected there. fg and bg are 0xRRGGBB
// values that go through rgb.
struct LookCase {
    const char* name;
    TextPos pos;
    unsigned fg;
    unsigned bg;
    bool bold;
    bool italic;
};

class WebLookTest : public ::testing::TestWithParam<LookCase> { };

// The designed colours of the web highlighter's parts, as drawn.
TEST_P(WebLookTest, DrawsTheDesignedColours)
{
    const LookCase& c = GetParam();
    Highlighters highlighters;
    DocumentEditor e;
    // The web kind is applied before the page is loaded, the order every test in this file keeps.
    highlighters.apply(&e, HighlighterKind::Web);
    e.loadText(SamplePage);
    const Highlighters::Look look = highlighters.lookAt(&e, c.pos);
    // The drawn colour's name goes into the failure message, so a mismatch shows what was actually
    // drawn.
    EXPECT_EQ(look.foreground, rgb(c.fg)) << look.foreground.name().toStdString();
    EXPECT_EQ(look.background, rgb(c.bg)) << look.background.name().toStdString();
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_EQ(look.italic, c.italic);
}

// Background of the start and end markers of a table region. Later tests find regions on screen by
// this colour.
constexpr unsigned White = 0xFFFFFF;
constexpr unsigned Marker = 0xFFF3D7;

INSTANTIATE_TEST_SUITE_P(
    Sample, WebLookTest,
    ::testing::Values(LookCase {"htmlComment", {2, 6}, 0x008000, 0xFFF2E6, false, true},
                      LookCase {"tag", {3, 2}, 0x0000A0, White, false, false},
                      LookCase {"attributeName", {3, 5}, 0x000077, White, false, false},
                      LookCase {"attributeValue", {3, 12}, 0x408080, 0xF4FAFF, false, false},
                      LookCase {"entity", {3, 20}, 0x808040, White, false, false},
                      LookCase {"styleStartMarkerAnyCase", {4, 3}, 0xFF0000, Marker, false, false},
                      LookCase {"styleEndMarker", {7, 4}, 0xFF0000, Marker, false, false},
                      LookCase {"cssComment", {5, 4}, 0x008000, 0xF0CAA6, false, false},
                      LookCase {"cssNumber", {6, 14}, 0x0000FF, White, false, false},
                      LookCase {"cssString", {6, 33}, 0x408080, 0xF4FAFF, false, false},
                      LookCase {"scriptStartMarker", {8, 2}, 0xFF0000, Marker, false, false},
                      LookCase {"jsIdentifier", {9, 6}, 0x408080, White, true, false},
                      LookCase {"jsNumber", {9, 15}, 0x0000FF, White, false, false},
                      LookCase {"jsComment", {9, 22}, 0x008000, 0xFFF2E6, false, false},
                      LookCase {"scriptEndMarker", {10, 3}, 0xFF0000, Marker, false, false},
                      LookCase {"phpVariable", {11, 8}, 0x0000A0, White, true, false},
                      LookCase {"phpString", {11, 20}, 0x408080, 0xF4FAFF, false, false},
                      // Not a marker of the table: plain HTML, no CSS colours inside.
                      LookCase {"otherStyleTagIsHtml", {12, 2}, 0x0000A0, White, false, false},
                      LookCase {"otherStyleTagContent", {12, 35}, 0x000000, White, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// attributeAt names the highlighter that owns the token at a position. Inside the style block it
// is the CSS highlighter, inside the script block the JavaScript one, inside the PHP block the PHP
// one, and plain markup gets the HTML one.
TEST(Highlighters, AttributeUnderTheCaretNamesItsHighlighter)
{
    Highlighters highlighters;
    DocumentEditor e;
    highlighters.apply(&e, HighlighterKind::Web);
    e.loadText(SamplePage);
    struct Case {
        TextPos pos;
        const char* highlighter;
        const char* attribute;
    };
    for (const Case& c : {Case {{3, 2}, "SynHTMLSyn1", "Reserved word"}, Case {{6, 14}, "SynCssSyn1", "Number"},
                          Case {{6, 6}, "SynCssSyn1", "Property"}, Case {{9, 6}, "SynJScriptSyn1", "Identifier"},
                          Case {{11, 8}, "SynPHPSyn1", "Variable"}}) {
        const auto ref = highlighters.attributeAt(&e, c.pos);
        // ASSERT stops the loop on a position with no attribute, since ref is dereferenced right
        // after.
        ASSERT_TRUE(ref.has_value()) << c.attribute;
        EXPECT_EQ(ref->highlighter->name(), QString::fromLatin1(c.highlighter));
        EXPECT_EQ(ref->highlighter->attribute(ref->index).name, QString::fromLatin1(c.attribute));
    }
}

// Like LookCase, but for one highlighter kind applied alone to its own one-line text.
struct SingleCase {
    const char* name;
    HighlighterKind kind;
    const char* text;
    TextPos pos;
    unsigned fg;
    unsigned bg;
    bool bold;
};

class SingleLookTest : public ::testing::TestWithParam<SingleCase> { };

TEST_P(SingleLookTest, DrawsTheDesignedColours)
{
    const SingleCase& c = GetParam();
    Highlighters highlighters;
    DocumentEditor e;
    highlighters.apply(&e, c.kind);
    // kindOf must report the kind just applied, even before any text is loaded.
    EXPECT_EQ(highlighters.kindOf(&e), c.kind);
    e.loadText(QString::fromUtf8(c.text));
    const Highlighters::Look look = highlighters.lookAt(&e, c.pos);
    EXPECT_EQ(look.foreground, rgb(c.fg)) << look.foreground.name().toStdString();
    EXPECT_EQ(look.background, rgb(c.bg)) << look.background.name().toStdString();
    EXPECT_EQ(look.bold, c.bold);
}

// The sqlString text reaches C++ as SELECT 'a\'b' x. Column 12 is the b, which lies in the string
// only if the backslash stops the middle quote from closing it. In "$a = 15;", phpSymbol's column
// 4 is the = and phpVariable's column 1 is the $.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleLookTest,
    ::testing::Values(
        SingleCase {"phpComment", HighlighterKind::Php, "$a = 1; // uwaga", {1, 12}, 0x408080, 0xFFF2E6, false},
        SingleCase {"phpIdentifier", HighlighterKind::Php, "strlen($a);", {1, 2}, 0x01828F, White, false},
        SingleCase {"phpNumber", HighlighterKind::Php, "$a = 15;", {1, 6}, 0x0000FF, White, false},
        SingleCase {"phpSymbol", HighlighterKind::Php, "$a = 15;", {1, 4}, 0x000000, White, true},
        SingleCase {"phpVariable", HighlighterKind::Php, "$a = 15;", {1, 1}, 0x0000A0, White, true},
        SingleCase {"jsString", HighlighterKind::JavaScript, "var s = 'ab';", {1, 10}, 0x408080, 0xF4FAFF, false},
        SingleCase {"jsComment", HighlighterKind::JavaScript, "/* k */", {1, 3}, 0x008000, 0xFFF2E6, false},
        SingleCase {"jsIdentifier", HighlighterKind::JavaScript, "var licznik;", {1, 6}, 0x408080, White, true},
        SingleCase {"jsSymbol", HighlighterKind::JavaScript, "a(b);", {1, 2}, 0x000000, White, true},
        SingleCase {"xmlComment", HighlighterKind::Xml, "<a><!-- k --></a>", {1, 7}, 0x008000, 0xFFF2E6, false},
        SingleCase {"cssComment", HighlighterKind::Css, "/* k */ p {}", {1, 4}, 0x008000, 0xF0CAA6, false},
        SingleCase {"cssNumber", HighlighterKind::Css, "p { width: 80%; }", {1, 13}, 0x0000FF, White, false},
        SingleCase {"cssString", HighlighterKind::Css, "p { font: \"x\"; }", {1, 12}, 0x408080, 0xF4FAFF, false},
        SingleCase {"htmlAloneTag", HighlighterKind::Html, "<p>x</p>", {1, 2}, 0x0000A0, White, false},
        SingleCase {"sqlKeyword", HighlighterKind::Sql, "select a from t", {1, 2}, 0x000080, White, true},
        SingleCase {"sqlString", HighlighterKind::Sql, "SELECT 'a\\'b' x", {1, 12}, 0x408080, 0xF4FAFF, false},
        SingleCase {"sqlHashComment", HighlighterKind::Sql, "# uwaga", {1, 3}, 0x008000, 0xFFF2E6, false},
        SingleCase {"sqlQuotedName", HighlighterKind::Sql, "SELECT `a b` FROM t", {1, 9}, 0x800000, White, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Highlighters, ExtensionChoosesTheHighlighter)
{
    struct Case {
        const char* ext;
        std::optional<HighlighterKind> kind;
    };
    for (const Case& c : {Case {".xml", HighlighterKind::Xml}, Case {".XML", HighlighterKind::Xml},
                          Case {".js", HighlighterKind::JavaScript}, Case {".css", HighlighterKind::Css},
                          Case {".php", HighlighterKind::Php}, Case {".PHP4", HighlighterKind::Php},
                          Case {".php3", HighlighterKind::Php}, Case {".phtml", std::nullopt},
                          Case {".html", std::nullopt}, Case {".htm", std::nullopt}, Case {"", std::nullopt},
                          Case {".xsl", std::nullopt}}) {
        EXPECT_EQ(Highlighters::kindForExtension(QString::fromLatin1(c.ext)), c.kind) << c.ext;
    }
}

// all() lists the six highlighters in a fixed order, which later tests index from 0 to 5. byName
// finds a highlighter by one of these names and gives null for any other name. forKind gives null
// for Web, because the web kind colours its regions with the other highlighters. The scheme table
// has five rows, each with a name, start and end markers, and the kind used inside.
TEST(Highlighters, NamesAndSchemeTable)
{
    Highlighters h;
    QStringList names;
    for (Highlighter* one : h.all())
        names.append(one->name());
    EXPECT_EQ(names, (QStringList {"SynHTMLSyn1", "SynPHPSyn1", "SynJScriptSyn1", "kolorowanieXML", "SynCssSyn1", "SynSQLSyn1"}));
    EXPECT_EQ(h.byName("SynCssSyn1"), &h.css());
    EXPECT_EQ(h.byName("nic"), nullptr);
    EXPECT_EQ(h.forKind(HighlighterKind::Web), nullptr);
    EXPECT_EQ(Highlighters::kindNamed("kolorowanieWEB"), HighlighterKind::Web);
    const auto& schemes = Highlighters::webSchemes();
    ASSERT_EQ(schemes.size(), 5);
    EXPECT_EQ(schemes[3].name, QStringLiteral("s4"));
    EXPECT_EQ(schemes[3].start, QStringLiteral("<script language=\"JavaScript\" type=\"text/javascript\">"));
    EXPECT_EQ(schemes[0].region, HighlighterKind::Css);
    EXPECT_EQ(schemes[4].end, QStringLiteral("</script>"));
}

// --- Regions of the web highlighter ---

TEST(WebSchemes, FindsTheRegionsOfTheTableWithoutCase)
{
    // The scan is given a base of 100, so every offset is the byte index plus 100. The first
    // region reads as follows: <STYLE> starts at 101 and its marker ends at 108, while </style>
    // starts at 109 and ends at 117, with scheme 0. The style tag with media starts no region.
    // <Script Language="javascript"> matches scheme 4 despite its case.
    const std::string page = "a<STYLE>x</style>b<Script Language=\"javascript\">y</SCRIPT>"
                             "<style media=\"all\">z</style><script>w";
    const auto scan = WebSchemes::scan(page, 100, true);
    ASSERT_EQ(scan.regions.size(), 3u);
    EXPECT_EQ(scan.regions[0], (WebSchemes::Region {101, 108, 109, 117, 0}));
    EXPECT_EQ(scan.regions[1].scheme, 4);
    // Left open at the end of the page: it runs to the end.
    EXPECT_EQ(scan.regions[2].scheme, 1);
    EXPECT_EQ(scan.regions[2].end, 100 + std::int64_t(page.size()));
    // With the last argument true, the trailing open region is closed at the page's end and open
    // stays false. With false, a page ending inside a region reports open.
    EXPECT_FALSE(scan.open);
    EXPECT_TRUE(WebSchemes::scan("<style>abc</sty", 0, false).open);
}

// Bytes that no marker can overlap, wherever they are put, and bytes some
// marker may: opening inside them, reaching in from before or out past them.
TEST(WebSchemes, TellsWhetherAMarkerMayOverlapInsertedBytes)
{
    for (const char* inert : {"witryna", "<BR>", "q", "<p>", "\n"})
        EXPECT_FALSE(WebSchemes::markerMayOverlap(inert)) << inert;
    // The empty string is among those that may overlap, since the text on either side of it can
    // then meet and form a marker. The same holds for single letters found in some marker in
    // either case, for fragments such as "ipt>", and for text that contains a whole marker.
    for (const char* may : {"", "<", "</", "<scr", "le>", "T", "x", "ipt>", "=\"javascript\">", "a<style>b"})
        EXPECT_TRUE(WebSchemes::markerMayOverlap(may)) << may;
}

// After any series of edits the regions equal those of a fresh search.
TEST(WebSchemePass, IncrementalRegionsMatchAFullSearch)
{
    Highlighters highlighters;
    DocumentEditor e;
    highlighters.apply(&e, HighlighterKind::Web);
    // Applying the web kind leaves a WebSchemePass as a child of the editor, and regions() reads
    // what that pass keeps after each edit.
    auto* pass = e.findChild<WebSchemePass*>();
    ASSERT_NE(pass, nullptr);
    // The pieces include whole markers, marker fragments, a lone < and > and the multi-byte ż.
    // Byte offsets therefore drift from character offsets, and the regions, kept in UTF-8 bytes,
    // are checked where the two differ.
    const QStringList pieces = {"<style>", "</style>", "<script>", "</script>", "<STYLE type=\"text/css\">",
                                "<p>", "ż", "x", "\n", "<", ">", "/", "s", "{a:1}",
                                "<script language=\"JavaScript\">"};
    // A fixed seed makes every run perform the same edits, so a failing step number can be run
    // again.
    QRandomGenerator rng(20240611);
    QString text;
    for (int i = 0; i < 60; ++i)
        text += pieces.at(int(rng.bounded(pieces.size())));
    e.loadText(text);
    for (int step = 0; step < 400; ++step) {
        const int length = int(e.text().size());
        // at may equal length, which puts the edit at the very end of the text.
        const int at = int(rng.bounded(length + 1));
        // About one step in three deletes 1 to 12 characters, clipped to the text's end. At the
        // end itself n is 0, and the empty selection is replaced by nothing.
        if (rng.bounded(3) == 0 && length > 0) {
            const int n = std::min(int(rng.bounded(12)) + 1, length - at);
            e.setSelection(e.positionOf(at), e.positionOf(at + n));
            e.replaceSelection(QString());
        } else {
            e.setCaret(e.positionOf(at));
            // Otherwise a random piece is inserted at the caret.
            e.replaceSelection(pieces.at(int(rng.bounded(pieces.size()))));
        }
        const QByteArray bytes = e.text().toUtf8();
        // The reference is a full scan of the whole text from offset 0, with a trailing open
        // region run to the end.
        const auto fresh = WebSchemes::scan(std::string_view(bytes.constData(), std::size_t(bytes.size())), 0, true);
        ASSERT_EQ(pass->regions(), fresh.regions) << "after step " << step;
    }
    // Undo runs the same way.
    for (int i = 0; i < 50 && e.canUndo(); ++i) {
        // Each undo is compared at once, for up to 50 undos.
        e.undo();
        const QByteArray bytes = e.text().toUtf8();
        ASSERT_EQ(pass->regions(),
                  WebSchemes::scan(std::string_view(bytes.constData(), std::size_t(bytes.size())), 0, true).regions);
    }
}

TEST(WebSchemePass, TypingAfterAnEndMarkerLeavesTheNewTextUncoloured)
{
    Highlighters highlighters;
    DocumentEditor e;
    highlighters.apply(&e, HighlighterKind::Web);
    e.loadText(QStringLiteral("<style>p{}</style>"));
    // In <style>p{}</style>, column 12 lies in the end marker and is drawn red. Column 8 is the
    // selector p, drawn in the CSS highlighter's dark red.
    EXPECT_EQ(highlighters.lookAt(&e, TextPos {1, 12}).foreground, QColor(Qt::red));
    EXPECT_EQ(highlighters.lookAt(&e, TextPos {1, 8}).foreground, QColor(0x80, 0, 0)); // selector
    // Column 19 is just past the end marker, since the line is 18 characters long.
    e.setCaret(1, 19);
    e.replaceSelection(QStringLiteral("tekst"));
    // Column 18, the end marker's last character, keeps the marker colour, while the typed text
    // from column 19 is plain black on white.
    EXPECT_EQ(highlighters.lookAt(&e, TextPos {1, 18}).foreground, QColor(Qt::red));
    EXPECT_EQ(highlighters.lookAt(&e, TextPos {1, 20}).foreground, QColor(Qt::black));
    EXPECT_EQ(highlighters.lookAt(&e, TextPos {1, 20}).background, QColor(Qt::white));
    // Breaking the start marker ends the region and its colours.
    e.setSelection(TextPos {1, 2}, TextPos {1, 3});
    // Replacing the s with x turns <style> into <xtyle>, which starts no scheme.
    e.replaceSelection(QStringLiteral("x"));
    EXPECT_EQ(highlighters.lookAt(&e, TextPos {1, 2}).background, QColor(Qt::white));
    EXPECT_EQ(highlighters.lookAt(&e, TextPos {1, 12}).background, QColor(Qt::white));
    EXPECT_EQ(highlighters.lookAt(&e, TextPos {1, 8}).foreground, QColor(Qt::black)) << "CSS colours stayed";
}

// The regions' lazy offsets and splices against a plain list doing the same.
TEST(RegionList, ShiftsAndSplicesAgreeWithAPlainList)
{
    using WebSchemes::Region;
    // Runs 2000 random operations on both a RegionList and a std::vector, with a fixed seed, and
    // compares them in full after each one.
    QRandomGenerator rng(7);
    RegionList list;
    std::vector<Region> plain;
    // Makes a region 7 bytes long whose offsets stay ordered (start, openEnd, closeStart, end),
    // with a scheme index from 0 to 4. For example, at 10 gives {10, 12, 15, 17, 0}.
    auto region = [](std::int64_t at) { return Region {at, at + 2, at + 5, at + 7, int(at % 5)}; };
    for (int step = 0; step < 2000; ++step) {
        const std::size_t n = plain.size();
        // from ranges over 0..n, so operations at the list's end, with nothing after them, are
        // covered too.
        const std::size_t from = n ? std::size_t(rng.bounded(int(n + 1))) : 0;
        switch (rng.bounded(3)) {
        case 0: {
            // delta lies in -20..20. Offsets may go below zero, and the vector does the same
            // arithmetic.
            const std::int64_t delta = std::int64_t(rng.bounded(41)) - 20;
            // shiftFrom moves every region from index from to the end by delta. The loop below
            // applies the same shift to the vector at once.
            list.shiftFrom(from, delta);
            for (std::size_t k = from; k < n; ++k) {
                plain[k].start += delta;
                plain[k].openEnd += delta;
                plain[k].closeStart += delta;
                plain[k].end += delta;
            }
            break;
        }
        case 1: {
            // to lies in from..from+4, clipped to the list's end, so up to four regions give way
            // to zero to three new ones. When to equals from, the splice only inserts.
            const std::size_t to = from + std::size_t(rng.bounded(int(std::min<std::size_t>(n - from, 4) + 1)));
            std::vector<Region> with;
            for (int k = int(rng.bounded(4)); k > 0; --k)
                with.push_back(region(std::int64_t(rng.bounded(1000))));
            // splice replaces the regions in [from, to) with those given, matching erase followed
            // by insert on the vector.
            list.splice(from, to, with);
            plain.erase(plain.begin() + std::ptrdiff_t(from), plain.begin() + std::ptrdiff_t(to));
            plain.insert(plain.begin() + std::ptrdiff_t(from), with.begin(), with.end());
            break;
        }
        default:
            if (n > 0) {
                // from may equal n, so it is clamped to the last index before set overwrites one
                // region.
                const std::size_t k = std::min(from, n - 1);
                const Region r = region(std::int64_t(rng.bounded(1000)));
                list.set(k, r);
                plain[k] = r;
            }
            break;
        }
        // all() must give every region with all pending shifts applied.
        ASSERT_EQ(list.all(), plain) << "after step " << step;
    }
}

namespace {

// Builds the reference regions from the editor's whole text as UTF-8 bytes, from offset 0, with a
// region left open run to the end.
WebSchemes::Scan freshScan(const DocumentEditor& e)
{
    const QByteArray bytes = e.text().toUtf8();
    return WebSchemes::scan(std::string_view(bytes.constData(), std::size_t(bytes.size())), 0, true);
}

// Every character of the editor looks as in an editor given its text afresh.
void expectLooksAsLoaded(Highlighters& highlighters, DocumentEditor& e, const char* what)
{
    // The fresh editor uses the same Highlighters and gets the text in a single load, so it
    // carries none of the edits. Only foreground and background are compared, not bold or italic.
    DocumentEditor fresh;
    highlighters.apply(&fresh, HighlighterKind::Web);
    fresh.loadText(e.text());
    for (int line = 1; line <= e.lineCount(); ++line) {
        for (int column = 1; column <= e.lineLength(line); ++column) {
            const Highlighters::Look a = highlighters.lookAt(&e, TextPos {line, column});
            const Highlighters::Look b = highlighters.lookAt(&fresh, TextPos {line, column});
            // ASSERT stops at the first differing character, and the message names the check and
            // its position.
            ASSERT_TRUE(a.foreground == b.foreground && a.background == b.background)
                << what << ": line " << line << ", column " << column;
        }
    }
}

} // namespace

namespace {

// Which of the web highlighter's indicators each byte carries, as Scintilla
// holds them now: what the next paint shows.
std::vector<std::uint32_t> indicatorsOf(DocumentEditor& e)
{
    // The editor's focus proxy is the QsciScintilla widget whose indicators are read.
    auto* sci = qobject_cast<QsciScintilla*>(e.focusProxy());
    // SCI_GETLENGTH counts bytes, so the result holds one entry per UTF-8 byte of the text.
    const long n = sci->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    std::vector<std::uint32_t> out(std::size_t(n), 0);
    for (long b = 0; b < n; ++b) {
        // Bit k stands for indicator MarkerForeIndicator + k. The range up to LastIndicator has to
        // fit in the 32 bits of each entry.
        for (int ind = WebSchemePass::MarkerForeIndicator; ind <= WebSchemePass::LastIndicator; ++ind) {
            // A nonzero SCI_INDICATORVALUEAT means the indicator is set on this byte.
            if (sci->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, ind, b) != 0)
                out[std::size_t(b)] |= 1u << (ind - WebSchemePass::MarkerForeIndicator);
        }
    }
    return out;
}

// An editor shown with the whole page in view, its colours drawn.
void showSettled(DocumentEditor& e, Highlighters& highlighters, const QString& text)
{
    highlighters.apply(&e, HighlighterKind::Web);
    // 900 by 700 pixels keeps the whole test page in view.
    e.resize(900, 700);
    e.show();
    e.loadText(text);
    // Two rounds of pending events, so that work queued while the first round runs is also done
    // before the caller checks anything.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Keys typed anywhere in a page in view leave the regions and the colours
// of their markers and style blocks that a freshly loaded editor draws, by
// the time the key is handled (before its paint), and so does undoing them.
TEST(WebSchemePass, KeysLeaveTheColoursOfAFreshEditor)
{
    // A script block longer than a key's first look past its region, on few
    // lines, so that the whole page stays in view.
    QString longScript = QStringLiteral("<script>\n");
    // Sixty statements with a line end after every tenth, so the long block spans only six lines.
    for (int i = 0; i < 60; ++i)
        longScript += QStringLiteral("var d%1 = %1;").arg(i) + QLatin1String(i % 10 == 9 ? "\n" : " ");
    longScript += QStringLiteral("</script>\n");
    // The page holds a tag with an attribute, a style block over several lines, a short script, a
    // PHP block, an HTML comment, a style block and a script block sharing one line, the long
    // script, and closing text with no line end after it.
    const QString page = QStringLiteral("<p class=\"a\">tekst</p>\n"
                                        "<style>\n"
                                        "p.k { color: red; }\n"
                                        "td { padding: 0; margin: 1px; }\n"
                                        "</style>\n"
                                        "<script>\n"
                                        "var a = 1;\n"
                                        "</script>\n"
                                        "<?php echo \"x\"; ?>\n"
                                        "<!-- uwaga -->\n"
                                        "<style>a{}</style><script>b</script>\n")
        + longScript + QStringLiteral("koniec");
    // after places the caret, selectTo optionally stretches a selection, typed is sent as keys,
    // and backspaces follow them.
    struct Case {
        const char* name;
        const char* after; // the caret goes after the first of these; "" the page's start
        const char* selectTo; // when set, the selection reaches to after this
        const char* typed;
        int backspaces;
    };
    // Each after string is found at its first occurrence in the page, so "</st" means the first
    // style end marker. For example, eight backspaces after "a{}</style>" remove exactly the eight
    // characters of that end marker.
    const Case cases[] = {
        {"inside a tag", "<p cl", nullptr, "x\"", 0},
        {"inside a style rule", "p.k { co", nullptr, "lor: blue; b", 0},
        {"closing a style rule early", "p.k {", nullptr, "}", 0},
        {"breaking a style end marker", "</st", nullptr, "x", 0},
        {"breaking a script start marker", "<scr", nullptr, "", 1},
        {"breaking and mending an end marker", "</st", nullptr, "x", 1},
        {"inside a script block", "var a", nullptr, " = 2; var b", 0},
        {"inside a PHP block", "echo ", nullptr, "\"y\" . ", 0},
        {"a start marker inside a comment", "<!-- uw", nullptr, "<style>", 0},
        {"across region boundaries", "a{", "<script>b", "x", 0},
        {"deleting an end marker", "a{}</style>", nullptr, "", 8},
        {"at the start of the page", "", nullptr, "<style>", 0},
        {"an open region at the end of the page", "koniec", nullptr, "<script>x", 0},
        {"deleting at the end of the page", "koniec", nullptr, "", 3},
        {"at the start of a style block's inside", "<style>", nullptr, "x {", 0},
        {"at a token's end in a style rule", "color: red", nullptr, ";x:y", 0},
        {"a comment opened in a style rule", "p.k { ", nullptr, "/* x", 0},
        {"a comment opened and closed in a style rule", "p.k { ", nullptr, "/* x */", 0},
        {"a string opened in a style rule", "padding: ", nullptr, "\"a", 0},
        {"typed and taken back in a style rule", "td {", nullptr, " b: c;", 4},
        {"backspaces across tokens in a style rule", "color: red;", nullptr, "", 6},
        {"a style end marker typed early", "td { pa", nullptr, "</style>", 0},
        {"deep inside a long script block", "var d3", nullptr, "0 = 1; x", 0},
        {"a script end marker typed into a long script block", "var d3", nullptr, "</script><style>p{", 0},
    };
    // One Highlighters serves every editor. Each case gets a new editor with the page shown and
    // settled.
    Highlighters highlighters;
    for (const Case& c : cases) {
        DocumentEditor e;
        showSettled(e, highlighters, page);
        auto* pass = e.findChild<WebSchemePass*>();
        ASSERT_NE(pass, nullptr);
        const QString after = QString::fromUtf8(c.after);
        // indexOf of the empty string is 0, so an empty after puts the caret at the page's start.
        const qsizetype at = page.indexOf(after);
        ASSERT_GE(at, 0) << c.name;
        // positionOf turns a character offset into the line and column the caret takes.
        e.setCaret(e.positionOf(int(at + after.size())));
        if (c.selectTo) {
            const QString to = QString::fromUtf8(c.selectTo);
            // The selection runs from the caret to just past the first occurrence of selectTo.
            e.setSelection(e.caret(), e.positionOf(int(page.indexOf(to) + to.size())));
        }
        // Keys go to the Scintilla widget, as a user's typing does. An empty typed string sends no
        // keys.
        if (*c.typed)
            QTest::keyClicks(e.focusProxy(), QString::fromUtf8(c.typed));
        for (int i = 0; i < c.backspaces; ++i)
            QTest::keyClick(e.focusProxy(), Qt::Key_Backspace);
        ASSERT_TRUE(e.canUndo()) << c.name << ": the keys did not reach the editor";
        // No events have run since the key: what the key left is what shows.
        EXPECT_EQ(pass->regions(), freshScan(e).regions) << c.name;
        {
            DocumentEditor fresh;
            // A second editor, shown and settled with the edited text, gives the indicators a
            // fresh load draws.
            showSettled(fresh, highlighters, e.text());
            EXPECT_EQ(indicatorsOf(e), indicatorsOf(fresh)) << c.name;
        }
        // Undoing everything must bring back the page, and with it the regions and indicators of a
        // freshly shown editor.
        while (e.canUndo())
            e.undo();
        ASSERT_EQ(e.text(), page) << c.name;
        // Unlike after the keys, pending events run here before the undone state is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(pass->regions(), freshScan(e).regions) << c.name << ", undone";
        DocumentEditor fresh;
        showSettled(fresh, highlighters, page);
        EXPECT_EQ(indicatorsOf(e), indicatorsOf(fresh)) << c.name << ", undone";
    }
}

// A key inside a style block changes the colours of the line typed in
// only, so only that line is drawn again, as in an editor without them.
TEST(WebSchemePass, AKeyInAStyleBlockRedrawsOnlyItsLine)
{
    Highlighters highlighters;
    DocumentEditor e;
    const QString page = QStringLiteral("<p>a</p>\n<style>\n/* styl */\np.k { margin: 1px; }\ntd { padding: 0; "
                                        "}\n</style>\n<script>\nvar a = 1;\n</script>\n<p>b</p>\n");
    showSettled(e, highlighters, page);
    // Paints are only collected once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    auto* sci = qobject_cast<QsciScintilla*>(e.focusProxy());
    QWidget* viewport = sci->viewport();
    // Event filter that adds the region of every paint event the viewport gets to one QRegion. It
    // returns false, so the paint still happens.
    struct Painted : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } painted;
    viewport->installEventFilter(&painted);
    // Waits up to 5 seconds for a first paint, so the initial drawing is over before any key is
    // sent.
    QTRY_VERIFY_WITH_TIMEOUT(!painted.region.isEmpty(), 5000);
    // The pixel height of the first text line, used as the most that a redraw of one line may
    // cover.
    const int lineHeight = int(sci->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    for (const auto& [line, column, typed] : {std::tuple {4, 4, "x"}, std::tuple {5, 14, "1"},
                                              std::tuple {8, 6, "b"}}) {
        e.setCaret(line, column);
        // The caret move is drawn first and the collected region cleared after, so only the key's
        // repaint is measured.
        QCoreApplication::processEvents();
        painted.region = QRegion();
        QTest::keyClicks(e.focusProxy(), QString::fromUtf8(typed));
        QTRY_VERIFY_WITH_TIMEOUT(!painted.region.isEmpty(), 5000);
        // Any paint that follows the first one is let in before the height is checked.
        QCoreApplication::processEvents();
        // The bounding rectangle of everything drawn again must be no taller than one line.
        EXPECT_LE(painted.region.boundingRect().height(), lineHeight)
            << "line " << line << ": " << painted.region.boundingRect().height() << " pixels drawn again";
    }
    viewport->removeEventFilter(&painted);
}

// Edits far apart told as one change (replace all, its undo and redo) and a
// typing aid's insertion joined with its key give the regions and colours
// of a fresh search.
TEST(WebSchemePass, EditsToldAsOneChangeColourAsAFullSearch)
{
    // what is the text replaceAll looks for and with is its replacement.
    struct Case {
        const char* name;
        const char* what;
        const char* with;
    };
    // Three style blocks (one upper-case with an attribute), a script block and plain tags, with
    // a's inside and outside the regions.
    const QString page = QStringLiteral(
        "<p>a</p>\n<style>\np.a { margin: 1px; }\n</style>\n<p>a</p>\n<script>\nvar a = 1;\n</script>\n"
        "<STYLE type=\"text/css\">a { }</STYLE>\n<p>a</p>\n<style>x</style>\n");
    for (const Case& c : {Case {"longerEverywhere", "a", "aaaa"}, Case {"shorterEverywhere", "a", ""},
                          Case {"startMarkersBroken", "<style>", "<stylex>"},
                          Case {"endMarkersMade", "</p>", "</style>"},
                          Case {"regionsOpenedEverywhere", "<p>", "<script>"}}) {
        Highlighters highlighters;
        DocumentEditor e;
        highlighters.apply(&e, HighlighterKind::Web);
        auto* pass = e.findChild<WebSchemePass*>();
        e.loadText(page);
        expectLooksAsLoaded(highlighters, e, c.name);
        // The caret is put at the page's start before every replaceAll in this file.
        e.setCaret(1, 1);
        // replaceAll returns its number of replacements. More than one is required, so that edits
        // far apart are made as one change.
        ASSERT_GT(e.replaceAll(QString::fromUtf8(c.what), QString::fromUtf8(c.with), {}), 1) << c.name;
        EXPECT_EQ(pass->regions(), freshScan(e).regions) << c.name;
        expectLooksAsLoaded(highlighters, e, c.name);
        // A single undo takes back every replacement, as the text check after it shows, and a
        // single redo makes them all again.
        e.undo();
        ASSERT_EQ(e.text(), page) << c.name;
        EXPECT_EQ(pass->regions(), freshScan(e).regions) << c.name << ", undone";
        expectLooksAsLoaded(highlighters, e, c.name);
        e.redo();
        EXPECT_EQ(pass->regions(), freshScan(e).regions) << c.name << ", redone";
        expectLooksAsLoaded(highlighters, e, c.name);
    }

    // An insertion made while a key is handled, then the key's own character.
    Highlighters highlighters;
    DocumentEditor e;
    highlighters.apply(&e, HighlighterKind::Web);
    auto* pass = e.findChild<WebSchemePass*>();
    e.loadText(QStringLiteral("<p>x</p>\n<style>p { }</style>\n"));
    // A typing aid: on a typed >, it puts ></style> at the caret and moves the caret back to where
    // it was, so one key brings two insertions.
    QObject::connect(&e, &DocumentEditor::characterTyped, &e, [&e](QChar c) {
        if (c == u'>') {
            const TextPos at = e.caret();
            e.replaceSelection(QStringLiteral("></style>"));
            e.setCaret(at);
        }
    });
    e.setCaret(1, 1);
    e.show();
    QTest::keyClicks(e.focusProxy(), QStringLiteral("<style"));
    QTest::keyClick(e.focusProxy(), '>');
    // The line holds <style>, then a single >, then </style>, so the start marker opens a region
    // whose inside is that lone >.
    EXPECT_EQ(e.line(1), QStringLiteral("<style>></style><p>x</p>"));
    EXPECT_EQ(pass->regions(), freshScan(e).regions);
    expectLooksAsLoaded(highlighters, e, "typing aid");
}

// Replace-all tells its replacements one by one; those that cannot move a
// marker are not searched again. Whether they open, close or break a region
// or cannot, the regions and colours are those of a fresh search.
TEST(WebSchemePass, ReplaceAllGivesTheRegionsOfAFreshSearch)
{
    struct Case {
        const char* name;
        const char* page;
        const char* what;
        const char* with;
        bool matchCase;
    };
    // Mixes both style markers, PHP blocks, a script holding </p> inside a string, a script whose
    // start carries a language attribute, and a trailing a outside every region.
    const char* const mixed = "<p>a</p>\n<style>\np.a { margin: 1px; }\n</style>\n<p>a</p>\n<?php echo 'a'; ?>\n"
                              "<script>\nvar a = '</p>';\n</script>\n<STYLE type=\"text/css\">a { }</STYLE>\n"
                              "<p>a</p>\n<style>a</style>\n<?php $a = 1; ?><script language=\"javascript\">a</script>a\n";
    // Several cases make the replacement join its neighbours into a marker. Deleting X in <stXyle>
    // makes <style>. Deleting every Q in <sQtQyQle> does the same. Replacing Z by <scr turns Zipt>
    // into <script>.
    const Case cases[] = {
        {"inside and outside regions, nothing to do with markers", mixed, "a", "bbb", false},
        {"into nothing", mixed, "a", "", false},
        {"opens regions", mixed, "<p>", "<script>", false},
        {"closes regions", mixed, "</p>", "</style>", false},
        {"breaks start markers", mixed, "<style", "<stylex", false},
        {"breaks end markers", mixed, "</style>", "</styl>", true},
        {"php opening", mixed, "<?php", "<script>", false},
        {"another case of the markers' letters", mixed, "style", "STYLE", true},
        {"start markers the search went by", "<style>a<script>b</style>c<script>d</script><script>e</script>",
         "<script>", "<scrip>", false},
        {"end markers outside every region", "a</style>b<style>c</style>d</style>", "</style>", "</styl>", false},
        {"a deletion joins a marker", "<stXyle>a</style>b<sXcript>c</script>", "X", "", true},
        {"pieces side by side make one marker", "<sQtQyQle>a</style>b", "Q", "", true},
        {"a marker reaching out of the replacement", "Zipt>a</script>Z", "Z", "<scr", true},
        {"into a marker from before", "<styZ>a</style>Z", "Z", "le", true},
        {"a region left open at the end", "a<style>b a b", "b", "</style", true},
        {"at the very end", "<style>a</style>a", "a", "</style>", true},
    };
    for (const Case& c : cases) {
        Highlighters highlighters;
        DocumentEditor e;
        highlighters.apply(&e, HighlighterKind::Web);
        auto* pass = e.findChild<WebSchemePass*>();
        const QString page = QString::fromUtf8(c.page);
        e.loadText(page);
        expectLooksAsLoaded(highlighters, e, c.name);
        e.setCaret(1, 1);
        const DocumentEditor::SearchFlags flags = c.matchCase ? DocumentEditor::MatchCase : DocumentEditor::SearchFlags();
        // Every case must make at least two replacements, so that the edit is more than a single
        // replacement.
        ASSERT_GT(e.replaceAll(QString::fromUtf8(c.what), QString::fromUtf8(c.with), flags), 1) << c.name;
        EXPECT_EQ(pass->regions(), freshScan(e).regions) << c.name;
        expectLooksAsLoaded(highlighters, e, c.name);
        e.undo();
        ASSERT_EQ(e.text(), page) << c.name;
        // One undo brings back the page and the regions of a fresh search.
        EXPECT_EQ(pass->regions(), freshScan(e).regions) << c.name << ", undone";
    }
}

// An edit that takes a region's start marker at the end of the page leaves
// no region behind.
TEST(WebSchemePass, ReplacingTheEndOfThePageDropsTheRegionsItHeld)
{
    Highlighters highlighters;
    DocumentEditor e;
    highlighters.apply(&e, HighlighterKind::Web);
    auto* pass = e.findChild<WebSchemePass*>();
    // The same editor is reloaded for each page. The selection runs from column 2 to the end of
    // the one-line page, taking every marker, so only ab is left.
    for (const char* page : {"a<style>", "a<style>b</style><script>c"}) {
        e.loadText(QString::fromUtf8(page));
        e.setSelection(TextPos {1, 2}, TextPos {1, int(std::strlen(page)) + 1});
        e.replaceSelection(QStringLiteral("b"));
        ASSERT_EQ(e.text(), QStringLiteral("ab"));
        EXPECT_EQ(pass->regions(), freshScan(e).regions) << page;
    }
}

// Stretches that change the regions lying far apart, with text between that
// does not, each searched on its own; a region one of them opens runs over
// the next.
TEST(WebSchemePass, ReplaceAllFarApartGivesTheRegionsOfAFreshSearch)
{
    // Fillers of 9000 x's keep each replacement far from the next.
    const QString filler = QString(u'x').repeated(9000) + u'\n';
    QString page;
    // Each round holds k three times (in a plain tag, before a style block and inside it), 12 in
    // all.
    for (int i = 0; i < 4; ++i)
        page += QStringLiteral("<p>k</p>") + filler + QStringLiteral("k<style>k</style>") + filler;
    // <style> and <script> open regions, </style> closes them early, and kk moves offsets without
    // forming any marker.
    for (const char* with : {"<style>", "</style>", "kk", "<script>"}) {
        Highlighters highlighters;
        DocumentEditor e;
        highlighters.apply(&e, HighlighterKind::Web);
        auto* pass = e.findChild<WebSchemePass*>();
        e.loadText(page);
        e.setCaret(1, 1);
        ASSERT_EQ(e.replaceAll(QStringLiteral("k"), QString::fromUtf8(with), DocumentEditor::MatchCase), 12) << with;
        EXPECT_EQ(pass->regions(), freshScan(e).regions) << with;
        for (const WebSchemes::Region& r : freshScan(e).regions) {
            const TextPos at = e.positionOf(int(r.start)); // the page is ASCII: bytes are code units
            // Every region's start marker must be drawn with the marker background, however far
            // into the page it lies.
            EXPECT_EQ(highlighters.lookAt(&e, at).background, rgb(Marker)) << with << ", region at " << r.start;
        }
    }
}

// Markup put through a large selection goes in as insertions only, told
// one by one: whether they are the same everywhere or not, open or close
// regions or cannot, the regions are those of a fresh search.
TEST(WebSchemePass, InsertionsThroughASelectionGiveTheRegionsOfAFreshSearch)
{
    // Lines with i mod 5 of 0, 1 and 2 are markup (a tag, a one-line style block, a one-line
    // script), and the other two in five are plain text.
    QStringList lines;
    for (int i = 0; i < 3000; ++i) {
        switch (i % 5) {
        case 0: lines << QStringLiteral("<p>akapit %1</p>").arg(i); break;
        case 1: lines << QStringLiteral("<style>p.k%1 { margin: 1px; }</style>").arg(i); break;
        case 2: lines << QStringLiteral("<script>var a%1 = 1;</script>").arg(i); break;
        default: lines << QStringLiteral("tekst %1 tekst").arg(i); break;
        }
    }
    const QString page = lines.join(u'\n') + u'\n';
    // The page must be larger than 64 KiB. A smaller page fails here instead of being tested.
    ASSERT_GT(page.size(), 64 * 1024);
    struct Case {
        const char* name;
        std::function<QString(int, const QString&)> line;
    };
    const Case cases[] = {
        {"the same markup at every line end", [](int, const QString& l) { return l + QStringLiteral("<BR>"); }},
        {"the same start marker now and then",
         [](int i, const QString& l) { return i % 50 == 3 ? QStringLiteral("<style>") + l : l; }},
        {"start markers of either kind",
         [](int i, const QString& l) {
             return i % 70 == 4 ? QStringLiteral("<script>") + l : i % 70 == 40 ? QStringLiteral("<style>") + l
                                                                                : l;
         }},
    };
    for (const Case& c : cases) {
        Highlighters highlighters;
        DocumentEditor e;
        highlighters.apply(&e, HighlighterKind::Web);
        auto* pass = e.findChild<WebSchemePass*>();
        e.loadText(page);
        QStringList changed;
        for (int i = 0; i < lines.size(); ++i)
            changed << c.line(i, lines.at(i));
        const QString now = changed.join(u'\n') + u'\n';
        // The whole old text is selected and replaced by the new text in one call.
        e.selectAll();
        e.replaceSelection(now);
        ASSERT_EQ(e.text(), now) << c.name;
        ASSERT_TRUE(e.canUndo());
        EXPECT_EQ(pass->regions(), freshScan(e).regions) << c.name;
        // Every region drawn would take long to look at; a sample through the page.
        const auto regions = freshScan(e).regions;
        for (std::size_t k = 0; k < regions.size(); k += 37) {
            const TextPos at = e.positionOf(int(regions[k].start));
            ASSERT_EQ(highlighters.lookAt(&e, at).background, rgb(Marker)) << c.name << ", region at " << regions[k].start;
        }
        // A single undo must bring back the page.
        e.undo();
        ASSERT_EQ(e.text(), page) << c.name;
        EXPECT_EQ(pass->regions(), freshScan(e).regions) << c.name << ", undone";
    }
}

// Random pages of markers and their pieces, replaced all through.
TEST(WebSchemePass, ReplaceAllOnRandomPagesGivesTheRegionsOfAFreshSearch)
{
    // The pieces include markers, their fragments, line ends and the multi-byte ż, so replacements
    // can make or break markers at any offset.
    const QStringList pieces = {"<style>", "</style>", "<script>", "</script>", "<STYLE type=\"text/css\">",
                                "<script language=\"javascript\">", "<p>", "<", "</", "sty", "le>", "scr",
                                "ipt>", "x", "y", "\n", "ż"};
    const QStringList whats = {"x", "y", "<", "le>", "</", "<p>", "sty", "ż", "<style>", "ipt>"};
    const QStringList withs = {"", "x", "yy", "<", "</", "le>", "<style>", "</script>", "scr", "ż"};
    QRandomGenerator rng(20261216);
    Highlighters highlighters;
    DocumentEditor e;
    highlighters.apply(&e, HighlighterKind::Web);
    auto* pass = e.findChild<WebSchemePass*>();
    // The 300 rounds reuse one editor, each loading a new random page of 20 to 79 pieces.
    for (int round = 0; round < 300; ++round) {
        QString page;
        for (int i = int(rng.bounded(20, 80)); i > 0; --i)
            page += pieces.at(int(rng.bounded(pieces.size())));
        e.loadText(page);
        e.setCaret(1, 1);
        const QString what = whats.at(int(rng.bounded(whats.size())));
        const QString with = withs.at(int(rng.bounded(withs.size())));
        const auto flags = rng.bounded(2) ? DocumentEditor::MatchCase : DocumentEditor::SearchFlags();
        // The count is not checked, since a round may replace nothing.
        e.replaceAll(what, with, flags);
        // The message gives the replacement and the page, enough to rebuild the failing round.
        ASSERT_EQ(pass->regions(), freshScan(e).regions)
            << "round " << round << ": " << qPrintable(what) << " by " << qPrintable(with) << " in "
            << qPrintable(page);
    }
}

// Many deletions told as one change (removing every tag of a page).
TEST(WebSchemePass, StretchesDeletedAsOneChangeColourAsAFullSearch)
{
    // Ends in a lone <b with no > after it.
    const QString page = QStringLiteral(
        "<p>a</p>\n<style>\np.a { margin: 1px; }\n</style>\n<p>ż</p>\n<script>\nvar a = 1;\n</script>\n"
        "<STYLE type=\"text/css\">a { }</STYLE>\n<p>a</p>\n<style>x</style>\n<b");
    // Every "<...>" (a lone "<" at the end), counted in the text the earlier deletions leave.
    QList<std::pair<qsizetype, qsizetype>> stretches;
    qsizetype deleted = 0;
    // Each offset is counted in the text the earlier deletions leave. For example, <p> at 0 gives
    // {0, 3}, and </p> at 4 gives {4 - 3, 4} = {1, 4}. The loop then resumes the search just past
    // the >.
    for (qsizetype open = page.indexOf(u'<'); open >= 0; open = page.indexOf(u'<', open + 1)) {
        const qsizetype close = page.indexOf(u'>', open);
        // With no > left, as at the trailing <b, only the < itself is deleted.
        const qsizetype length = close < 0 ? 1 : close + 1 - open;
        stretches.append({open - deleted, length});
        deleted += length;
        open += length - 1;
    }
    Highlighters highlighters;
    DocumentEditor e;
    highlighters.apply(&e, HighlighterKind::Web);
    auto* pass = e.findChild<WebSchemePass*>();
    e.loadText(page);
    expectLooksAsLoaded(highlighters, e, "loaded");
    // deleteStretches makes every deletion at once, each offset counted after the earlier ones.
    e.deleteStretches(stretches);
    // With every < gone, no marker is left.
    ASSERT_FALSE(e.text().contains(u'<'));
    EXPECT_EQ(pass->regions(), freshScan(e).regions);
    expectLooksAsLoaded(highlighters, e, "deleted");
    // Undo is checked step by step, however many steps the deletions took, until nothing remains
    // to undo.
    for (int undone = 1; e.canUndo(); ++undone) {
        e.undo();
        ASSERT_EQ(pass->regions(), freshScan(e).regions) << undone << " undone";
    }
    ASSERT_EQ(e.text(), page);
    expectLooksAsLoaded(highlighters, e, "all undone");
}

TEST(WebSchemePass, ChangingTheHighlighterRemovesTheMarkers)
{
    Highlighters highlighters;
    DocumentEditor e;
    highlighters.apply(&e, HighlighterKind::Web);
    e.loadText(QStringLiteral("<style>/* k */</style>"));
    // Column 2 lies in the start marker, drawn with the marker background.
    EXPECT_EQ(highlighters.lookAt(&e, TextPos {1, 2}).background, rgb(Marker));
    highlighters.apply(&e, HighlighterKind::Php);
    // Applying another kind removes the WebSchemePass from the editor, and the marker background
    // goes with it.
    EXPECT_EQ(e.findChild<WebSchemePass*>(), nullptr);
    EXPECT_NE(highlighters.lookAt(&e, TextPos {1, 2}).background, rgb(Marker));
    EXPECT_EQ(highlighters.kindOf(&e), HighlighterKind::Php);
}

// --- The CSS scanner ---

TEST(CssScanner, SplitsASheetIntoTokens)
{
    // The sheet holds an at-rule, a selector list with class, pseudo-class and id, a hex value, a
    // negative decimal with a unit, a quoted string, !important, nested braces and a closing
    // comment.
    const std::string css = "@media print { a.b:hover, #c { color: #fff; width: -1.5em; "
                            "font: 'x y' !important; } } /* k */";
    std::string kinds;
    // scan calls back with the start, length and token of each piece. Text pieces are left out of
    // the expected string.
    CssScanner::scan(css, CssScanner::Initial, [&](std::size_t at, std::size_t n, CssScanner::Token t) {
        if (t == CssScanner::Text)
            return;
        // One letter per token value, the letters the expected string below is written in.
        static const char* letters = "CSPVNsyT";
        kinds += letters[t];
        kinds += ':';
        kinds += css.substr(at, n);
        kinds += ' ';
    });
    EXPECT_EQ(kinds, "S:@media S:print y:{ S:a.b:hover y:, S:#c y:{ P:color y:: V:#fff y:; P:width y:: "
                     "N:-1.5em y:; P:font y:: s:'x y' V:!important y:; y:} y:} C:/* k */ ");
}

TEST(CssScanner, StateCarriesAcrossAnySplit)
{
    // A comment spans the first line end, and the last line has no line end after it.
    const std::string css = "p /* a\nb */ { margin: 1px; /* x */ color: \"r\" }\nq{a:2}";
    std::vector<std::pair<std::size_t, CssScanner::Token>> whole;
    CssScanner::scan(css, CssScanner::Initial, [&](std::size_t at, std::size_t n, CssScanner::Token t) {
        for (std::size_t k = 0; k < n; ++k)
            whole.emplace_back(at + k, t);
    });
    // Every byte must receive exactly one token, Text included.
    ASSERT_EQ(whole.size(), css.size());
    // Splitting at line ends (as the lexer does) gives the same tokens.
    std::vector<std::pair<std::size_t, CssScanner::Token>> split;
    // scan returns the state at the end of its piece. Passing it to the next piece continues a
    // comment or string begun earlier.
    int state = CssScanner::Initial;
    std::size_t from = 0;
    while (from < css.size()) {
        std::size_t to = css.find('\n', from);
        // Each piece takes its own line end. The last piece runs to the text's end.
        to = to == std::string::npos ? css.size() : to + 1;
        state = CssScanner::scan(std::string_view(css).substr(from, to - from), state,
                                 [&](std::size_t at, std::size_t n, CssScanner::Token t) {
                                     // Callback offsets are relative to the piece, so from is
                                     // added back.
                                     for (std::size_t k = 0; k < n; ++k)
                                         split.emplace_back(from + at + k, t);
                                 });
        from = to;
    }
    EXPECT_EQ(split, whole);
}

// --- Colours through the store ---

TEST(Highlighters, ColoursSavedAreReadBackInANewEditor)
{
    // The same path is opened twice, once to save and once to read back.
    const QString path = Kit::registryPath();
    {
        Highlighters highlighters;
        Highlighter& css = highlighters.css();
        css.setForeground(css.indexOf("Number"), QColor(0x12, 0x34, 0x56));
        Highlighter& php = highlighters.php();
        php.setAttribute(php.indexOf("Comment"),
                         HighlightAttribute {QString(), QColor(0xAA, 0, 0), QColor(), HighlightAttribute::Underline});
        Highlighter& html = highlighters.html();
        html.setStyle(html.indexOf("Reserved word"), HighlightAttribute::Bold | HighlightAttribute::Italic);
        RegistryStore store(QStringLiteral("kestrune"), path);
        QString error;
        // save reports failure through its return value and fills the error text.
        ASSERT_TRUE(highlighters.save(store, &error)) << error.toStdString();
    }
    RegistryStore store(QStringLiteral("kestrune"), path);
    EXPECT_TRUE(store.keyExists("Software\\Kestrune\\higlighter\\php\\Comment\\"));
    Highlighters highlighters;
    // A new Highlighters loads the store and then colours a web page whose parts come from the
    // HTML, CSS and PHP highlighters.
    highlighters.load(store);
    DocumentEditor e;
    highlighters.apply(&e, HighlighterKind::Web);
    // Column 20 is the 7 in p{a:7}, column 2 is the b of the tag, and column 38 lies inside the
    // PHP comment.
    e.loadText(QStringLiteral("<b>x</b><style>p{a:7}</style><?php /* k */ ?>"));
    EXPECT_EQ(highlighters.lookAt(&e, TextPos {1, 20}).foreground, QColor(0x12, 0x34, 0x56));
    const Highlighters::Look tag = highlighters.lookAt(&e, TextPos {1, 2});
    EXPECT_TRUE(tag.bold);
    EXPECT_TRUE(tag.italic);
    // The tag's colour is unchanged, since only its style was set.
    EXPECT_EQ(tag.foreground, QColor(0x00, 0x00, 0xA0));
    // PHP kept its own comment colour; CSS kept its own.
    const Highlighters::Look phpComment = highlighters.lookAt(&e, TextPos {1, 38});
    EXPECT_EQ(phpComment.foreground, QColor(0xAA, 0, 0));
    EXPECT_EQ(phpComment.background, QColor(Qt::white)) << "'none' did not come back as none";
    // The CSS comment was never set and keeps its designed colours, so setting the PHP comment did
    // not reach CSS.
    const HighlightAttribute cssComment = highlighters.css().attribute(highlighters.css().indexOf("Comment"));
    EXPECT_EQ(cssComment.foreground, QColor(0x00, 0x80, 0x00));
    EXPECT_EQ(cssComment.background, QColor(0xF0, 0xCA, 0xA6));
    const HighlightAttribute phpAttr = highlighters.php().attribute(highlighters.php().indexOf("Comment"));
    EXPECT_EQ(phpAttr.style, HighlightAttribute::Underline);
}

TEST(Highlighters, PhpFallsBackToTheOlderSharedCssKey)
{
    const QString path = Kit::registryPath();
    {
        RegistryStore store(QStringLiteral("kestrune"), path);
        store.writeInteger("Software\\Kestrune\\higlighter\\css\\Number\\", "Foreground", 0x0000FF); // red
        store.writeInteger("Software\\Kestrune\\higlighter\\css\\Number\\", "Style", 1);
        // Flushed, so a second store opened on the same path reads these values.
        ASSERT_TRUE(store.flush());
    }
    RegistryStore store(QStringLiteral("kestrune"), path);
    Highlighters highlighters;
    highlighters.load(store);
    const Highlighter& php = highlighters.php();
    // With no PHP key present, PHP's Number reads the CSS one. The integer 0x0000FF comes back as
    // QColor red, and Style 1 as bold.
    EXPECT_EQ(php.attribute(php.indexOf("Number")).foreground, QColor(0xFF, 0, 0));
    EXPECT_EQ(php.attribute(php.indexOf("Number")).style, HighlightAttribute::Bold);
    // Attributes the older key does not name keep their designed colours.
    EXPECT_EQ(php.attribute(php.indexOf("Variable")).foreground, QColor(0x00, 0x00, 0xA0));

    // Once PHP has a key of its own, the shared one no longer speaks for it.
    store.writeInteger("Software\\Kestrune\\higlighter\\php\\Number\\", "Foreground", 0x00FF00);
    Highlighters later;
    later.load(store);
    // PHP now takes its own key, while CSS keeps the shared one.
    EXPECT_EQ(later.php().attribute(later.php().indexOf("Number")).foreground, QColor(0, 0xFF, 0));
    EXPECT_EQ(later.css().attribute(later.css().indexOf("Number")).foreground, QColor(0xFF, 0, 0));
}

TEST(Highlighters, AnEmptyStoreKeepsTheDesignedColours)
{
    // The store is expected to be empty here, so loading must leave all six highlighters'
    // attributes as designed.
    RegistryStore store(QStringLiteral("kestrune"), Kit::registryPath());
    Highlighters loaded;
    loaded.load(store);
    Highlighters designed;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(loaded.all().at(i)->attributes(), designed.all().at(i)->attributes());
}

TEST(Highlighters, ChangesShowAtOnceInOpenEditors)
{
    // One Highlighters is shared by three editors. Changing an attribute must show at once in
    // each, without applying it again.
    Highlighters highlighters;
    DocumentEditor web;
    DocumentEditor js;
    DocumentEditor xml;
    highlighters.apply(&web, HighlighterKind::Web);
    highlighters.apply(&js, HighlighterKind::JavaScript);
    highlighters.apply(&xml, HighlighterKind::Xml);
    web.loadText(QStringLiteral("<script>var a = 1;</script><style>p{a:2}</style>"));
    js.loadText(QStringLiteral("var a = 1;"));
    xml.loadText(QStringLiteral("<!-- k -->"));
    Highlighter& h = highlighters.javaScript();
    h.setForeground(h.indexOf("Number"), QColor(0x11, 0x22, 0x33));
    // Column 17 is the 1 of var a = 1; inside the web page's script block, and column 9 is the
    // same digit in the plain JavaScript editor.
    EXPECT_EQ(highlighters.lookAt(&web, TextPos {1, 17}).foreground, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(highlighters.lookAt(&js, TextPos {1, 9}).foreground, QColor(0x11, 0x22, 0x33));
    Highlighter& css = highlighters.css();
    css.setBackground(css.indexOf("Number"), QColor(0x44, 0x55, 0x66));
    // Column 39 is the 2 in p{a:2}.
    EXPECT_EQ(highlighters.lookAt(&web, TextPos {1, 39}).background, QColor(0x44, 0x55, 0x66));
    Highlighter& x = highlighters.xml();
    // After reset, an invalid foreground QColor for Comment draws as black, at column 6, the k
    // inside the comment.
    x.reset();
    x.setForeground(x.indexOf("Comment"), QColor());
    EXPECT_EQ(highlighters.lookAt(&xml, TextPos {1, 6}).foreground, QColor(Qt::black));
}

// A screenshot of the sample page under the display the test runs on.
TEST(Highlighters, ScreenshotOfASamplePage)
{
    Highlighters highlighters;
    DocumentEditor e;
    highlighters.apply(&e, HighlighterKind::Web);
    // Line numbers are on, so their margin is in the picture too.
    e.setLineNumbersVisible(true);
    e.resize(640, 360);
    e.loadText(SamplePage);
    e.show();
    // Two rounds of events, so the shown editor has painted before it is grabbed.
    QApplication::processEvents();
    QApplication::processEvents();
    const QImage shot = e.grab().toImage();
    // Kept in the build tree for a reviewer to look at.
    const QString buildDir = qEnvironmentVariable("SUITE_BUILD_DIR", QCoreApplication::applicationDirPath());
    const QString dir = buildDir + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/text_web_highlighter.png");
    ASSERT_TRUE(shot.save(path)) << path.toStdString();
    // The colours of the tables reach the screen.
    auto has = [&shot](const QColor& c) {
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == c)
                    return true;
        return false;
    };
    // Each colour checked below is a background some part of SamplePage is drawn with.
    EXPECT_TRUE(has(rgb(Marker))) << "no marker background";
    EXPECT_TRUE(has(QColor(0xF0, 0xCA, 0xA6))) << "no CSS comment background";
    EXPECT_TRUE(has(QColor(0xFF, 0xF2, 0xE6))) << "no HTML or JavaScript comment background";
    EXPECT_TRUE(has(QColor(0xF4, 0xFA, 0xFF))) << "no string background";
}

} // namespace
