/*
 * Checks LinkScanner, which parses page text into LinkSymbol pairs of a kind (title, base, link or
 * image) and a text, keeping the first of each kind-and-text pair in page order. The scan helper
 * parses on a fresh scanner and returns its symbols, and the table tests compare these with exact
 * expected lists. Markup outside the scanner's grammar throws LinkScannerError with a message, and
 * the symbols found before the failure can still be read from the scanner. A scanner given several
 * texts keeps what it already has and appends only new symbols.
 */
#include "editor/site/linkscanner.h"
#include "tests/support/kit.h"

namespace {

using Symbols = QList<LinkSymbol>;

// A fresh scanner per call keeps one case's symbols out of the next.
Symbols scan(const QString& text)
{
    LinkScanner scanner;
    scanner.parse(text);
    return scanner.symbols();
}

TEST(LinkScanner, collectsTheSymbolsOfPagesItAccepts)
{
    // Each case pairs a page with the exact symbol list, order included, that it must give.
    const struct {
        const char* html;
        Symbols symbols;
    } cases[] = {
        {"", {}},
        {"<html><head><title>Moja\r\nstrona </title></head></html>", {{LinkSymbol::Title, "Moja\r\nstrona "}}},
        // Blanks before the title text are skipped; text after </title> is
        // read under "/title" and not taken.
        {"<TITLE>  a</TITLE> b", {{LinkSymbol::Title, "a"}}},
        {"<base href=\"http://x.pl/\"><a href=a.html>1</a><A HREF=\"a.html\">2</A>",
         {{LinkSymbol::Base, "http://x.pl/"}, {LinkSymbol::Link, "a.html"}}},
        {"<a href=\"p.gif\">x</a><img src=\"p.gif\"><img src=p.gif alt=\"\">",
         {{LinkSymbol::Link, "p.gif"}, {LinkSymbol::Image, "p.gif"}}},
        // Exact text: letter case makes another symbol.
        {"<a href=a.html></a><a href=A.html></a>", {{LinkSymbol::Link, "a.html"}, {LinkSymbol::Link, "A.html"}}},
        {"<area href=m.html><link rel=stylesheet href=s.css><frame src=f.html><frame href=no.html>",
         {{LinkSymbol::Link, "m.html"}, {LinkSymbol::Link, "s.css"}, {LinkSymbol::Link, "f.html"}}},
        {"<img src='a.gif'>", {{LinkSymbol::Image, "'a.gif'"}}},
        {"<img border src=a.gif>", {{LinkSymbol::Image, "a.gif"}}},
        {"<meta http-equiv=\"x\" content=\"a_b#c\"><a href=b.html>", {{LinkSymbol::Link, "b.html"}}},
        {"<!-- x --><a href=c.html>", {{LinkSymbol::Link, "c.html"}}},
        // The dashes right after "<!--" do not end it: this comment runs on
        // to the dashes after "y".
        {"<!----><a href=d.html> y --><a href=e.html>", {{LinkSymbol::Link, "e.html"}}},
        {"<a href=\"x y_#%.html\">", {{LinkSymbol::Link, "x y_#%.html"}}},
        // Duplicates far apart keep the first one's place; a fragment, an
        // empty value and a title equal to a link are texts of their own.
        {"<title>a.html</title><a href=\"a.html#x\"><img src=\"\"><a href=a.html><a href=\"a.html#x\">"
         "<img src=\"\"><a href=\"a.html#X\"><area href=\"\"><a href=a.html><frame src=\"a.html#x\">",
         {{LinkSymbol::Title, "a.html"}, {LinkSymbol::Link, "a.html#x"}, {LinkSymbol::Image, ""}, {LinkSymbol::Link, "a.html"}, {LinkSymbol::Link, "a.html#X"}, {LinkSymbol::Link, ""}}},
    };
    // The page text is streamed on failure so the failing case is named.
    for (const auto& c : cases)
        EXPECT_EQ(scan(QString::fromUtf8(c.html)), c.symbols) << c.html;
}

TEST(LinkScanner, rejectsMarkupOutsideItsGrammarWithItsThreeMessagesKeepingWhatItFound)
{
    // When the text ends inside a tag, the message reports a NUL character as what was got, as in
    // the case that ends at "<img src=".
    const QString nul(QChar(0));
    const struct {
        const char* html;
        QString message;
        Symbols before;
    } cases[] = {
        {"<a href=x.html><a href=page_1.html>", "HTML syntax error. Expected identifier, but got : _ in tag a", {{LinkSymbol::Link, "x.html"}, {LinkSymbol::Link, "page"}}},
        {"<a href=#top>", "HTML syntax error. Expected plain value, but got : # in tag a", {}},
        {"<br/>", "HTML syntax error. Expected identifier, but got : / in tag br", {}},
        {"<a href=x.html>y</a >", "HTML syntax error. Expected 62", {{LinkSymbol::Link, "x.html"}}},
        {"<script>if (a < b) x();</script>", "HTML syntax error. Expected identifier, but got : ) in tag b", {}},
        {"<a href=\"x.html", "HTML syntax error. Expected 34", {}},
        {"<img src=", "HTML syntax error. Expected plain value, but got : " + nul + " in tag img", {}},
        {"<!---->", "HTML syntax error. Expected identifier, but got : " + nul + " in tag ", {}},
        {"<title>T</title><meta name=x", "HTML syntax error. Expected identifier, but got : " + nul + " in tag meta", {{LinkSymbol::Title, "T"}}},
    };
    // A case that parses without throwing counts as a failure; either way its symbols are compared
    // afterwards.
    for (const auto& c : cases) {
        LinkScanner scanner;
        try {
            scanner.parse(QString::fromUtf8(c.html));
            ADD_FAILURE() << "accepted: " << c.html;
        } catch (const LinkScannerError& e) {
            EXPECT_EQ(e.message(), c.message) << c.html;
        }
        // Symbols found before the error stay, such as x.html ahead of the failing "</a >".
        EXPECT_EQ(scanner.symbols(), c.before) << c.html;
    }
}

// Far more symbols than the first table holds, each met again after the
// table has grown: the first of each kind and text stays, in page order.
TEST(LinkScanner, keepsTheFirstOfEachSymbolOnPagesOfManyLinks)
{
    // 3000 rounds give 1 title, 6000 symbols from the first loop and 3000 from the second: 9001 in
    // all.
    constexpr int n = 3000;
    QString page = QStringLiteral("<title>t</title>");
    Symbols expected {{LinkSymbol::Title, "t"}};
    for (int i = 0; i < n; ++i) {
        const QString link = QStringLiteral("s%1.html").arg(i);
        // Link and image share one text but differ in kind, so both are kept.
        page += QStringLiteral("<a href=\"%1\"><img src=%1>").arg(link);
        expected.append({LinkSymbol::Link, link});
        expected.append({LinkSymbol::Image, link});
    }
    // Running backwards meets each lower-case duplicate far from its first place; it is dropped,
    // while the upper-case S%1.html is new and appended.
    for (int i = n - 1; i >= 0; --i) {
        page += QStringLiteral("<a href=s%1.html><a href=S%1.html>").arg(i);
        expected.append({LinkSymbol::Link, QStringLiteral("S%1.html").arg(i)});
    }
    EXPECT_EQ(scan(page), expected);
}

TEST(LinkScanner, theSameTextAgainOnOneScannerAddsNothingAndKeepsTheSymbols)
{
    LinkScanner scanner;
    scanner.parse(QStringLiteral("<a href=a.html>"));
    // Parsing the same text again adds no duplicate and does not clear the earlier symbols.
    scanner.parse(QStringLiteral("<a href=a.html>"));
    EXPECT_EQ(scanner.symbols(), (Symbols {{LinkSymbol::Link, "a.html"}}));
    // A new text on the same scanner appends after what is already there.
    scanner.parse(QStringLiteral("<img src=b.gif>"));
    EXPECT_EQ(scanner.symbols(), (Symbols {{LinkSymbol::Link, "a.html"}, {LinkSymbol::Image, "b.gif"}}));
}

} // namespace
