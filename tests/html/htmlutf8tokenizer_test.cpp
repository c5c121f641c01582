/*
 * Checks HtmlUtf8Tokenizer against the rules on raw bytes, whether they are valid UTF-8 or not.
 * expectSameTokens runs each page through bothpaths::throughOracle and bothpaths::throughBytes in
 * both tag readings; each gives a list of token strings, and it reports the first token where they
 * part. Three sources feed it: a table of tricky pages, one large page joined from realistic
 * pieces, and thousands of short random sources. A last test checks that the tokens of valid UTF-8
 * point into the caller's buffer instead of into a copy.
 */
#include "editor/html/htmlutf8tokenizer.h"
#include "tests/html/bothpaths.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>

namespace {

// The same escaping as in the other test file, returned as std::string for the failure stream.
std::string show(const QString& s)
{
    QString out = s;
    out.replace(u'\n', QLatin1String("\\n"));
    out.replace(u'\r', QLatin1String("\\r"));
    out.replace(u'\t', QLatin1String("\\t"));
    return out.toStdString();
}

// Space-separated hex, so that bytes which are not UTF-8 can still be read in a failing page.
std::string hex(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }

// The failure is non-fatal, so the second reading is still checked when the first fails. At most
// one report is made for each reading.
void expectSameTokens(const QByteArray& bytes, const char* what)
{
    for (const HtmlTagSeparators separators : {HtmlTagSeparators::Blank, HtmlTagSeparators::WhiteSpace}) {
        const QStringList want = bothpaths::throughOracle(bytes, separators);
        const QStringList got = bothpaths::throughBytes(bytes, separators);
        // The first token that differs, not a diff of a whole page.
        qsizetype k = 0;
        // k ends as the length of the common prefix. With want a, b, c and got a, b, k is 2: bytes
        // shows (none) and rules shows c. Only the first 200 bytes of the page are dumped.
        while (k < want.size() && k < got.size() && want[k] == got[k])
            ++k;
        if (k < want.size() || k < got.size())
            ADD_FAILURE() << what << (separators == HtmlTagSeparators::Blank ? " (blank)" : " (white space)")
                          << ", token " << k << "\n bytes: " << show(k < got.size() ? got[k] : "(none)")
                          << "\n rules: " << show(k < want.size() ? want[k] : "(none)")
                          << "\n page:  " << hex(bytes.left(200));
    }
}

struct Case {
    const char* what;
    QByteArray bytes;
};

} // namespace

TEST(HtmlUtf8Tokenizer, GivesTheRulesTokensOnTrickyPages)
{
    // Adjacent literals such as "<a\xe0\x80\xa0" "b>" are split so that the hex escape ends;
    // written together, \xa0b would be read as one escape. The rows cover bytes that are not
    // UTF-8, cut characters, overlong forms, surrogates, byte order marks, and markup bytes placed
    // between the bytes of one character.
    const Case cases[] = {
        {"empty page", ""},
        {"only line breaks", "\r\n\n\r\r\n"},
        {"text over CR LF, CR and LF lines", "<p>one\r\ntwo\rthree\nfour\r\n\r\nfive</p>"},
        {"a last text without a line break", "<p>x</p>tail"},
        {"a last text ending in a stray >", "<p>x</p>tail>>"},
        {"a last text ending in CR LF", "tail\r\n"},
        {"line breaks before a text are not its own", "<p>\r\n\r\n  x\r\n<b>"},
        {"a stray > before and inside a text", "<p>>\r\nab>\r\ncd<i>"},
        {"a < inside a tag is dropped", "<a<b href=x<y>t"},
        {"a tag over CR LF lines", "<img src=\"a.gif\"\r\n     width=4\r\n\theight=5>"},
        {"a tag over a lone CR", "<a\rhref=x\r>"},
        {"unterminated tags at the end", "x <a href=\"y"},
        {"a bare < at the end", "text<"},
        {"a < and a line break at the end", "text<\r\n"},
        {"a < and a dropped < at the end", "text<<"},
        {"comments and scripts are tags", "<!-- a > b -->\r\n<script>if (a < b && c > d) x();</script>"},
        {"references", "&amp;&lt;&#x41;&#185;&#$e9;&#+65;&#0x4a;&eacute;&frac14;&nbsp;&#160;&#7; &bogus; &#999; &amp"},
        {"references with letters beyond ASCII", "&ąę; &#ą; &#xÉ; &é; &frac14ż; &Agrave;ł"},
        {"blanks collapse, tabs do not", "a   b\t\tc \r\n d<x>"},
        {"quoted parameters", "<p title=\"a b  c\" x=\"\" y=\" =\"\" z=\"unterminated here>"},
        {"bare and doubled equals signs", "<td nowrap a==b =c d= \"e\"=f>"},
        {"names beyond ASCII are not upper-cased", "<ąbć źdź=óW ÄÖ=ü>"},
        {"white space beyond ASCII in a tag",
         "<a\xc2\xa0href=x\xe2\x80\xa8title=y\xe3\x80\x80z=\"\xe2\x80\x83q\"\xc2\x85w\xe1\x9a\x80v\xe2\x80\xafu\xe2\x81\x9ft>"},
        {"characters that only look like white space", "<a\xe2\x80\x8bhref=x\xef\xbb\xbfy \xf0\x9f\x98\x80z>"},
        {"control codes", QByteArray("<a\x0b"
                                     "b\x0c"
                                     "c\x1f"
                                     "d>\x00text\x01",
                                     17)},
        {"a byte order mark at the start", "\xef\xbb\xbf<p>x"},
        {"two byte order marks at the start", "\xef\xbb\xbf\xef\xbb\xbf<p>x"},
        {"a byte order mark after the start", "<p>\xef\xbb\xbfx<a \xef\xbb\xbfhref=\xef\xbb\xbf>"},
        {"a byte order mark and bytes that are not UTF-8", "\xef\xbb\xbf\xef\xbb\xbfx\xff<p>"},
        {"a cut character before markup", "\xe2\x82<p \xc3>x\xf0\x9f\x98\r\ny"},
        {"a dropped < between the bytes of one character", "<a \xe2<\x82\xac>"},
        {"a dropped line break between the bytes of one character", "<a \xc3\r\n\xa9>"},
        {"a stray > between the bytes of one character", "x\xc3>\xa9y<b>"},
        {"a blank written in an overlong form is no blank", "<a\xe0\x80\xa0"
                                                            "b>"},
        {"a no-break space written in an overlong form is no blank", "<a\xe0\x82\xa0"
                                                                     "b>"},
        {"short overlong forms of blanks", "<a\xc0\xa0"
                                           "b\xc1\x8a"
                                           "c>"},
        {"overlong forms, surrogates and beyond U+10FFFF", "<a b=\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xe0\x80>"},
        {"stray continuation bytes and a lone lead at the end", "\x80\xbf text \xfe\xff<i>\xe2"},
        {"a character cut at the very end", "<p>text \xf0\x9f\x98"},
        {"a reference among bytes that are not UTF-8", "&\xff;&am\xc3p;&#4\x80;"},
        {"single-quoted values", "<a href='#index-x' class='copiable-anchor'>x</a>"},
        {"> inside quoted values", "<meta content=\"5 > 3\"><a title='a > b' href=x>t</a>"},
        {"a quote that is not after =", "<a title\"x y\" b=c\"d e>"},
        {"a quote closed on a later line", "<p title=\"one\r\ntwo\" x=1>t"},
        {"a quote never closed", "<p title=\"one>\r\ntext\r\n<b>x</b>"},
        {"a quote closed only past a later line's <", "<p title='one\n<b c='d'>x"},
        {"a quote inside single quotes", "<img alt='say \"hi\"' src=a.gif>"},
        {"a quote between the bytes of a character", "<a b='\xc3'\xa9'>"},
    };
    for (const Case& c : cases)
        expectSameTokens(c.bytes, c.what);
}

// A page like the ones users write against the rules: attribute-heavy tags
// over lines, Polish text with references, CR LF, some bytes broken.
TEST(HtmlUtf8Tokenizer, GivesTheRulesTokensOnAGeneratedPage)
{
    // The pieces mix multi-line tags, quoted values with '>' inside, an unclosed quote and a stray
    // '>'. A lone lead byte and a byte order mark can also fall between pieces.
    const QList<QByteArray> pieces = {
        "<div class=\"sekcja\" id=\"s1\" style=\"margin: 0 auto\">\r\n",
        "<p align=left class=\"tekst główny\">",
        "zażółć gęślą jaźń ",
        "łódź  i  źdźbło\r\n",
        "&amp; &nbsp;&lt;&#x41;&oacute;&raquo;",
        "<a href=\"strony/dział 1/index.html?id=1&amp;lang=pl\"\r\n   target=_blank>",
        "Dział &raquo;</a>\r\n",
        "<a href='dział 2.html' title='a > b' data-x='\"1\"'>",
        "<p title=\"niedomknięty>\r\n",
        "<img src=\"obrazki/zdjęcie.jpg\" width=50\r\n     height=40 alt=\"Zdjęcie\"\tborder=0>",
        "<table border=1><tr><td bgcolor=\"#EEEEEE\" valign=top>komórka</td></tr></table>\r\n",
        "<!-- uwaga > tu -->",
        "<script>if (a < b) x = \"<p>\";</script>\n",
        "a > b\r",
        "<br\xc2\xa0"
        "clear=all>",
        "\xc3",
        "\xef\xbb\xbf",
        "</div>\r\n",
    };
    // A fixed seed, so the page is the same on every run.
    std::mt19937 rng(36);
    QByteArray page;
    // Joins pieces until the page holds at least 400,000 bytes. A failure still shows only the
    // first differing token and the first 200 bytes.
    while (page.size() < 400 * 1000)
        page += pieces[qsizetype(rng() % pieces.size())];
    expectSameTokens(page, "generated page");
}

// Short sources rich in markup characters and broken bytes; the cases the
// table does not think of.
TEST(HtmlUtf8Tokenizer, GivesTheRulesTokensOnRandomSources)
{
    // Besides markup characters, the pieces hold whole multi-byte characters and lone lead,
    // continuation and invalid bytes, so random joins cut characters at every point.
    const QList<QByteArray> pieces = {"<", ">", "&", "#", ";", "=", " ", "  ", "\"", "'", "='", "=\"", "\r", "\n", "\r\n", "\t", "a",
                                      "Z", "x", "$", "+", "0", "12", "ą", "Ż", "&amp;", "&#x41;", "&lt", "<p ",
                                      "href=", "</a>", "!--", "\xc2\xa0", "\xe2\x80\xa8", "\xef\xbb\xbf", "\xc3",
                                      "\xa9", "\xe2\x82", "\xff", "\xf0\x9f\x98\x80"};
    // A fixed seed, so every run checks the same 4000 sources.
    std::mt19937 rng(20261216);
    for (int round = 0; round < 4000; ++round) {
        QByteArray source;
        // Each source joins 0 to 29 pieces.
        const int n = int(rng() % 30);
        for (int i = 0; i < n; ++i)
            source += pieces[qsizetype(rng() % pieces.size())];
        expectSameTokens(source, "random source");
        // Stops at the first failing source, so one slip does not fill the log with thousands of
        // reports.
        if (HasFailure())
            return;
    }
}

// Clean UTF-8 is not copied: a token's raw text is a view of the bytes.
TEST(HtmlUtf8Tokenizer, RawTextOfCleanBytesIsAViewOfThem)
{
    // Valid UTF-8 with a line break inside a text and one inside a tag. In the WhiteSpace reading
    // the tag's break separates, so src=a.gif becomes a param.
    const QByteArray page = "<p class=x>zażółć\ngęślą</p><img\nsrc=a.gif>";
    HtmlUtf8Tokenizer parser(page, HtmlTagSeparators::WhiteSpace);
    // The parser's source is the page's own buffer, not a copy of it.
    ASSERT_EQ(parser.source().data(), page.constData());
    // The tokens are the p tag, the text over two lines, the end tag and the img tag.
    ASSERT_EQ(parser.Tokens().size(), 4u);
    for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens()) {
        const QUtf8StringView raw = t.isTag() ? parser.tag(t).Raw : parser.text(t).Raw;
        // Each token's raw starts at its begin offset within the page and spans exactly its size.
        EXPECT_EQ(raw.data(), page.constData() + t.begin());
        EXPECT_EQ(raw.size(), t.size());
    }
    // Even a parameter's Value, a.gif, points into the page.
    EXPECT_EQ(parser.tag(parser.Tokens()[3]).Params.front().Value.data(), page.constData() + page.indexOf("a.gif"));
}
