// The tokenizer's rules, case by case, and against the literal oracle on
// random sources in both readings.
#include "editor/html/htmlutf8tokenizer.h"
#include "tests/html/naive_htmltokenizer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>
#include <span>

namespace {

// Escapes LF, CR and tab as backslash-n, backslash-r and backslash-t. Expected strings can then be
// written on one line, and a failure shows where breaks and tabs stand.
QString show(const QString& s)
{
    QString out = s;
    out.replace(u'\n', QLatin1String("\\n"));
    out.replace(u'\r', QLatin1String("\\r"));
    out.replace(u'\t', QLatin1String("\\t"));
    return out;
}

// One line per run of elements: a tag as <NAME>, a text as [Raw|Line].
QString tokenizeText(const QString& source, HtmlTagSeparators separators = HtmlTagSeparators::Blank)
{
    // The RawTextOfCleanBytesIsAViewOfThem test shows that raw texts can point into these bytes,
    // so the array is kept in a named local that lives as long as parser. Texts print as Raw, then
    // '|', then the decoded Line.
    const QByteArray bytes = source.toUtf8();
    HtmlUtf8Tokenizer parser(bytes, separators);
    QString out;
    for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens()) {
        if (t.isTag()) {
            out += "<" + show(toQString(parser.tag(t).Name)) + ">";
        } else {
            const HtmlTextUtf8 text = parser.text(t);
            out += "[" + show(toQString(text.Raw)) + "|" + show(toQString(text.Line)) + "]";
        }
    }
    return out;
}

// Owned copies of one tag's parts, taken before the parser and its bytes go away. A param
// flattened to Name=Value loses its split point: name X with value =y reads X==y, which is why
// raws also keeps each Raw.
struct TagRead {
    QString Raw, Name;
    QStringList params; // "Name=Value" for each
    QStringList raws;
};

// Reads a source that must give exactly one tag token. On anything else it records a non-fatal
// failure showing the whole token sequence and returns an empty TagRead. The calling test then
// goes on, and its checks fail against empty fields.
TagRead onlyTag(const QString& source, HtmlTagSeparators separators = HtmlTagSeparators::Blank)
{
    const QByteArray bytes = source.toUtf8();
    HtmlUtf8Tokenizer parser(bytes, separators);
    if (parser.Tokens().size() != 1 || !parser.Tokens().front().isTag()) {
        ADD_FAILURE() << "expected one tag, got " << tokenizeText(source, separators).toStdString();
        return {};
    }
    const HtmlTagUtf8 tag = parser.tag(parser.Tokens().front());
    // Every view is turned into an owned QString here, while bytes is still alive.
    TagRead out {toQString(tag.Raw), toQString(tag.Name), {}, {}};
    for (const HtmlParamUtf8& p : tag.Params) {
        out.params << toQString(p.Name) + "=" + toQString(p.Value);
        out.raws << toQString(p.Raw);
    }
    return out;
}

// The Line of the text before a closing tag, so no line feed is added.
QString decodeLine(const QString& text)
{
    // Exactly a text and then the tag must come back, so a text holding '<' or '>' fails here. A
    // lone "word" would instead give Line "word ".
    const QByteArray bytes = (text + "<x>").toUtf8();
    HtmlUtf8Tokenizer parser(bytes);
    if (parser.Tokens().size() != 2 || parser.Tokens().front().isTag()) {
        ADD_FAILURE() << "expected a text and a tag for " << text.toStdString();
        return {};
    }
    return toQString(parser.text(parser.Tokens().front()).Line);
}

// One table row: what labels a failing check, and expected is the string tokenizeText must return
// for source.
struct SequenceCase {
    const char* what;
    QString source;
    QString expected;
};

TEST(HtmlTokenizer, ElementSequenceFollowsTagsTextsAndLines)
{
    // Traces: in "a>b<i>c" the '>' emits an empty tag at once while "a" stays pending, and the
    // text ends only at '<', so <> comes before [ab|ab]. In "<p>", LF, "<p>", LF, "  x", a line
    // feed is added only after text already pending, so the leading breaks vanish, and Line
    // collapses the two blanks to one. A text ended by the end of the source gains a line feed in
    // Raw and a blank in Line.
    const SequenceCase cases[] = {
        {"text between tags over two lines", "<P>one\ntwo</P>", "<P>[one\\ntwo|one two]</P>"},
        {"a lone word ends in a line feed", "word", "[word\\n|word ]"},
        {"CR, LF and CR LF all end lines", "a\r\nb\rc\nd", "[a\\nb\\nc\\nd\\n|a b c d ]"},
        {"a break at the very end starts no line", "a\n", "[a\\n|a ]"},
        {"an empty line adds a line feed", "a\n\nb", "[a\\n\\nb\\n|a b ]"},
        {"no line feed before any text", "<p>\n<p>\n  x", "<P><P>[  x\\n| x ]"},
        {"a stray > gives an empty tag before the pending text", "a>b<i>c", "<>[ab|ab]<I>[c\\n|c ]"},
        {"a comment is an ordinary tag", "<!-- note > x -->", "<!--><>[ x --\\n| x -- ]"},
        {"a < inside a tag is dropped", "<a<b>", "<AB>"},
        {"an open tag at the end is still made", "x <b", "[x |x ]<B>"},
        {"a bare < at the end makes nothing", "text<", "[text|text]"},
        {"empty source", "", ""},
        {"only line breaks", "\n\r\n", ""},
        {"tabs are text, not blanks", "a\t\tb<x>", "[a\\t\\tb|a\\t\\tb]<X>"},
    };
    for (const SequenceCase& c : cases)
        EXPECT_EQ(tokenizeText(c.source), c.expected) << c.what;
}

TEST(HtmlTokenizer, TagSpanningLinesJoinsWithNothingBetween)
{
    // In the default Blank reading a tag's line break is dropped with nothing in its place, so the
    // name and the parameter fuse into one word. With no blank there are no params, and the '='
    // stays inside the whole upper-cased name.
    const TagRead tag = onlyTag("<img\r\nsrc=a.gif>");
    EXPECT_EQ(tag.Raw, u"imgsrc=a.gif");
    EXPECT_EQ(tag.Name, u"IMGSRC=A.GIF");
    EXPECT_TRUE(tag.params.empty());
}

// The expected reading of one tag. raw is written without the angle brackets, which expectTags
// adds.
struct TagCase {
    const char* what;
    QString raw;
    QString name;
    QStringList params; // "Name=Value" for each, raw given apart
    QStringList raws;
};

// Each case's tag read alone, with the separators given.
void expectTags(std::span<const TagCase> cases, HtmlTagSeparators separators)
{
    for (const TagCase& c : cases) {
        // Raw goes through show, so a mismatch in CR, LF or tab shows in the failure text; every
        // check carries the row's label.
        const TagRead tag = onlyTag("<" + c.raw + ">", separators);
        EXPECT_EQ(show(tag.Raw), show(c.raw)) << c.what;
        EXPECT_EQ(tag.Name, c.name) << c.what;
        EXPECT_EQ(tag.params, c.params) << c.what;
        EXPECT_EQ(tag.raws, c.raws) << c.what;
    }
}

TEST(HtmlTokenizer, TagParamsSplitAtBlanksOutsideDoubleQuotes)
{
    // Trace of a href = "x": blanks split it into href, = and "x". The piece = has its '=' at
    // index 0, so it gets an empty name and value. "x" has no '=', so it all becomes the
    // upper-cased name, quotes kept, with an empty value. Only a to z are upper-cased, so żółw
    // keeps its other letters and ends in W.
    const TagCase cases[] = {
        {"quoted value with a blank, two blanks between", R"(IMG SRC="my file.gif"  ALT=word)", "IMG", {"SRC=my file.gif", "ALT=word"}, {R"(SRC="my file.gif")", "ALT=word"}},
        {"blanks around = give three params", R"(a href = "x")", "A", {"HREF=", "=", R"("X"=)"}, {"href", "=", R"("x")"}},
        {"single quotes do not group", "a title='two words'", "A", {"TITLE='two", "WORDS'="}, {"title='two", "words'"}},
        {"a lone double quote value is kept", R"(a title=")", "A", {R"(TITLE=")"}, {R"(title=")"}},
        {"an empty quoted value", R"(a alt="")", "A", {"ALT="}, {R"(alt="")"}},
        {"quotes inside a value", R"(a x=a"b c"d e)", "A", {R"(X=a"b c"d)", "E="}, {R"(x=a"b c"d)", "e"}},
        {"an unclosed quote runs to the end", R"(a b="c d)", "A", {R"(B="c d)"}, {R"(b="c d)"}},
        {"only the first = splits", R"(a x="=y")", "A", {"X==y"}, {R"(x="=y")"}},
        {"entities in values are not decoded", R"(a href="x?a=1&amp;b=2")", "A", {"HREF=x?a=1&amp;b=2"}, {R"(href="x?a=1&amp;b=2")"}},
        {"a tab is no separator", "td\twidth=5 x", "TD\tWIDTH=5", {"X="}, {"x"}},
        {"a leading blank leaves an empty name", " a", "", {"A="}, {"a"}},
        {"trailing blanks make no param", "br  ", "BR", {}, {}},
        {"end tag", "/a", "/A", {}, {}},
        {"upper-casing is ASCII only", "żółw źdźbło=ą", "żółW", {"źDźBłO=ą"}, {"źdźbło=ą"}},
    };
    expectTags(cases, HtmlTagSeparators::Blank);
}

// The reading for callers that write a tag back: any white space separates
// and a tag keeps its line breaks; texts read as ever.
TEST(HtmlTokenizer, WhiteSpaceSeparatorsKeepATagsLinesApart)
{
    // Here a tab or a line break also separates, so img and src=a.gif come apart again. A double
    // quote right after '=' keeps a line break inside the value, and the quotes are taken off.
    const TagCase cases[] = {
        {"a name at the end of a line", "img\r\nsrc=a.gif", "IMG", {"SRC=a.gif"}, {"src=a.gif"}},
        {"a tab", "td\twidth=5\t x", "TD", {"WIDTH=5", "X="}, {"width=5", "x"}},
        {"lines of parameters", "body\nbgcolor=\"#FFFFFF\"\n  onload=\"init()\"", "BODY", {"BGCOLOR=#FFFFFF", "ONLOAD=init()"}, {"bgcolor=\"#FFFFFF\"", "onload=\"init()\""}},
        {"a break inside double quotes stays in the value", "a title=\"two\nlines\" x", "A", {"TITLE=two\nlines", "X="}, {"title=\"two\nlines\"", "x"}},
        {"one blank as before", R"(IMG SRC="my file.gif"  ALT=word)", "IMG", {"SRC=my file.gif", "ALT=word"}, {R"(SRC="my file.gif")", "ALT=word"}},
    };
    expectTags(cases, HtmlTagSeparators::WhiteSpace);

    // Texts are untouched; the last line's missing break is not made up.
    EXPECT_EQ(tokenizeText("<P>one\ntwo</P>\n<b\nc", HtmlTagSeparators::WhiteSpace), "<P>[one\\ntwo|one two]</P><B>");
    // A tag cut off by the end of the source is still made. In this reading its Raw keeps the line
    // feed written inside it, while its name stops at that break.
    EXPECT_EQ(show(onlyTag("<b\nc", HtmlTagSeparators::WhiteSpace).Raw), "b\\nc");
}

// In the reading for writing back, a value keeps its quotes whole, so an
// unchanged tag is written as the same tag in double quotes would be.
TEST(HtmlTokenizer, QuotedValuesStayWholeInTheReadingForWritingBack)
{
    // A quote of either kind right after '=' opens a value that runs to the same quote, with
    // blanks, '<' and '>' inside it. Both quotes come off the Value. Inside single quotes a double
    // quote becomes &quot;, so the value can be written back between double quotes. A quote
    // anywhere else is an ordinary character, and blanks split around it.
    const TagCase cases[] = {
        {"single quotes", "a href='#index-x' class='copiable-anchor'", "A", {"HREF=#index-x", "CLASS=copiable-anchor"}, {"href='#index-x'", "class='copiable-anchor'"}},
        {"blanks inside single quotes", "body style='color: red' background='tlo.gif'", "BODY", {"STYLE=color: red", "BACKGROUND=tlo.gif"}, {"style='color: red'", "background='tlo.gif'"}},
        {"> and < inside double quotes", R"(meta name="description" content="5 > 3 &amp; 2 < 4")", "META", {"NAME=description", "CONTENT=5 > 3 &amp; 2 < 4"}, {R"(name="description")", R"(content="5 > 3 &amp; 2 < 4")"}},
        {"> inside single quotes", "a title='a > b' href=\"x.html\"", "A", {"TITLE=a > b", "HREF=x.html"}, {"title='a > b'", "href=\"x.html\""}},
        {"a double quote inside single quotes", R"(img alt='say "hi"')", "IMG", {"ALT=say &quot;hi&quot;"}, {R"(alt='say "hi"')"}},
        {"a single quote inside double quotes", R"(img alt="it's")", "IMG", {"ALT=it's"}, {R"(alt="it's")"}},
        {"an apostrophe inside an unquoted value", "img alt=it's x", "IMG", {"ALT=it's", "X="}, {"alt=it's", "x"}},
        {"a quote not right after = is a character", "a title\"x y\" b= 'c d'", "A", {"TITLE\"X=", "Y\"=", "B=", "'C=", "D'="}, {"title\"x", "y\"", "b=", "'c", "d'"}},
        {"entities stay as written", "a title='&quot;x&quot; &amp; y' alt=\"&lt;\"", "A", {"TITLE=&quot;x&quot; &amp; y", "ALT=&lt;"}, {"title='&quot;x&quot; &amp; y'", "alt=\"&lt;\""}},
        {"attributes no definition knows", "div data-x='1 2' aria-label='Zamknij okno' id=m", "DIV", {"DATA-X=1 2", "ARIA-LABEL=Zamknij okno", "ID=m"}, {"data-x='1 2'", "aria-label='Zamknij okno'", "id=m"}},
        {"an empty single-quoted value", "a alt='' b", "A", {"ALT=", "B="}, {"alt=''", "b"}},
        {"a quote closed on a later line", "a title='two\r\nlines' x", "A", {"TITLE=two\r\nlines", "X="}, {"title='two\r\nlines'", "x"}},
    };
    expectTags(cases, HtmlTagSeparators::WhiteSpace);

    // A '>' in a quoted value ends no tag; in the default reading it does.
    EXPECT_EQ(tokenizeText("<p title='a > b'>x</p>", HtmlTagSeparators::WhiteSpace), "<P>[x|x]</P>");
    // Traced in the Blank reading: the first '>' ends the tag "p title='a ". The second '>' finds
    // no open tag and emits an empty one, while " b'" waits as text until the '<' of </p> flushes
    // it with x joined on.
    EXPECT_EQ(tokenizeText("<p title='a > b'>x</p>"), "<P><>[ b'x| b'x]</P>");
    // A quote never closed ends with its line, and its tag with it.
    EXPECT_EQ(tokenizeText("<p title=\"oops>\ntekst</p>\n<p class=\"x\">y</p>", HtmlTagSeparators::WhiteSpace),
              "<P>[tekst|tekst]</P><P>[y|y]</P>");
    // The unclosed quote ends at the line break. Only the opening quote is taken off, so the '>'
    // inside stays in the value.
    EXPECT_EQ(onlyTag("<p title=\"oops>\n", HtmlTagSeparators::WhiteSpace).params, QStringList {"TITLE=oops>"});
    // The quote after title= finds its closing quote only in class=' on the next line, with a '<'
    // before it on that line. So the value and tag A end at the line feed. The last text, t, has
    // no break after it and gains one.
    EXPECT_EQ(tokenizeText("<a title='oops\n<b class='x'>t", HtmlTagSeparators::WhiteSpace), "<A><B>[t\\n|t ]");
}

TEST(HtmlTokenizer, StrayCloseGivesAnEmptyTag)
{
    // A lone '>' is a tag with nothing inside: empty name, empty raw and no params.
    const TagRead tag = onlyTag(">");
    EXPECT_TRUE(tag.Name.isEmpty());
    EXPECT_TRUE(tag.Raw.isEmpty());
    EXPECT_TRUE(tag.params.empty());
}

TEST(HtmlTokenizer, CharacterReferencesDecodeOnceFromLeftToRight)
{
    // Pairs of text and expected Line. A number after &# may have at most three characters and
    // must lie in 0 to 255, so &#0065; stays as written; codes below 32 and 160 become blanks.
    // &amp;lt; gives &lt; because the decoded & is not read again. A second & before any ';' or
    // blank leaves the first reference unread, as in &a&lt;.
    const std::pair<QString, QString> cases[] = {
        {"&amp;lt;", "&lt;"},
        {"&lt;b&gt; &quot;", "<b> \""},
        {"&#34;", "\""},
        {"&#x41;&#X42;&#$43;&#+68;&#065;", "ABCDA"},
        {"a&#0x9;b", "a b"},
        {"&#65 x", "Ax"}, // a blank ends a number and goes with it
        {"&amp x", "&amp x"}, // a named reference needs its ';'
        {"&#0065;", "&#0065;"}, // four characters
        {"&#0x41;", "&#0x41;"},
        {"&#x100;", "&#x100;"},
        {"&#;", "&#;"},
        {"&# x", "&# x"},
        {"&#-5;&#-0;", "&#-5;&#-0;"},
        {"&#256;", "&#256;"},
        {"&#12a;&#xg;&#+;", "&#12a;&#xg;&#+;"},
        {"a &", "a &"},
        {"a &amp", "a &amp"},
        {"&#", "&#"},
        {"&&amp;", "&&"},
        {"&a&lt;", "&a<"},
        {"&;", "&;"},
        {"&AMP;", "&AMP;"}, // names are case-sensitive
        {"&nbsp;&nbsp;x", "  x"}, // decoded blanks are not collapsed
        {"&#160;|&#0;|&#31;|&#32;", " | | | "},
        {"a  b   c", "a b c"},
        {"&#255;&#xFF;&yuml;", "ÿÿÿ"},
        {"ąę &sup2;", "ąę ²"},
    };
    for (const auto& [text, line] : cases)
        EXPECT_EQ(decodeLine(text), line) << text.toStdString();
}

TEST(HtmlTokenizer, NumericReferencesGiveUnicodeLatin1NotACodePage)
{
    // In a Windows-1250 reading 185 and 165 would be Polish letters.
    EXPECT_EQ(decodeLine("&#185;"), QString("¹"));
    // A name and its number give the same character.
    EXPECT_EQ(decodeLine("&yen;"), QString("¥"));
    EXPECT_EQ(decodeLine("&#165;"), QString("¥"));
    // Codes 128 to 159 stay as those code points; only codes below 32 and 160 turn into blanks.
    EXPECT_EQ(decodeLine("&#128;&#154;"), QString(QChar(0x80)) + QChar(0x9a));
}

TEST(HtmlTokenizer, EveryLatin1NameDecodesToItsCode)
{
    // The oracle's list holds quot, amp, lt and gt, then one name for each code from 160 to 255 in
    // order, 100 names in all. The size check guards the index-to-code mapping used below.
    const QStringList& names = naive::entityNames();
    ASSERT_EQ(names.size(), 100);
    for (qsizetype i = 4; i < names.size(); ++i) {
        // Index 4 is nbsp, code 160, and index 99 is yuml, code 255.
        const int code = int(160 + i - 4);
        // The no-break space decodes to a plain blank, as &#160; does.
        const QChar expected = code == 160 ? QChar(u' ') : QChar(char16_t(code));
        EXPECT_EQ(decodeLine("&" + names[i] + ";"), QString(expected)) << names[i].toStdString();
    }
}

// Random sources rich in markup characters, checked against the literal
// oracle in both readings; catches any slip in the view-or-copy bookkeeping.
TEST(HtmlTokenizer, MatchesTheLiteralRulesOnRandomSources)
{
    // The pieces cover markup characters, each kind of line break, partial and whole references,
    // and quotes after '=', so random joins reach the corner cases.
    const QStringList pieces = {"<", ">", "&", "#", ";", "=", " ", "  ", "\"", "'", "\r", "\n", "\r\n", "\t", "a",
                                "Z", "x", "$", "+", "-", "0", "9", "12", "ą", "Ż", "&amp;", "&nbsp;", "&#x41;",
                                "&lt", "<p ", "href=", "</a>", "!--", "='", "=\""};
    // A fixed seed gives the same 3000 sources on every run, so a failure repeats.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        QString source;
        // Each source joins 0 to 39 pieces, so the empty source is among them.
        const int n = int(rng() % 40);
        for (int i = 0; i < n; ++i)
            source += pieces[qsizetype(rng() % pieces.size())];
        const QByteArray bytes = source.toUtf8();
        for (const HtmlTagSeparators separators : {HtmlTagSeparators::Blank, HtmlTagSeparators::WhiteSpace}) {
            HtmlUtf8Tokenizer parser(bytes, separators);
            // The Blank oracle works on lines, so the source goes through splitText first. The
            // WhiteSpace oracle reads the whole string.
            const QList<naive::Element> expected = separators == HtmlTagSeparators::Blank
                ? naive::tokenize(naive::splitText(source))
                : naive::tokenizeWs(source);
            // Both sides are written in the same shape: a tag as name, raw, and each param's raw,
            // name and value; a text as raw and line.
            QString ours, theirs;
            for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens()) {
                if (t.isTag()) {
                    const HtmlTagUtf8 tag = parser.tag(t);
                    ours += "<" + toQString(tag.Name) + "|" + toQString(tag.Raw);
                    for (const HtmlParamUtf8& p : tag.Params)
                        ours += "|" + toQString(p.Raw) + ":" + toQString(p.Name) + ":" + toQString(p.Value);
                    ours += ">";
                } else {
                    const HtmlTextUtf8 text = parser.text(t);
                    ours += "[" + toQString(text.Raw) + "|" + toQString(text.Line) + "]";
                }
            }
            for (const naive::Element& e : expected) {
                if (e.isTag) {
                    theirs += "<" + e.Name + "|" + e.Raw;
                    for (const naive::Param& p : e.Params)
                        theirs += "|" + p.Raw + ":" + p.Name + ":" + p.Value;
                    theirs += ">";
                } else {
                    theirs += "[" + e.Raw + "|" + e.Line + "]";
                }
            }
            // ASSERT_EQ leaves the test at the first mismatch, naming the source and the reading,
            // instead of reporting thousands of failures.
            ASSERT_EQ(show(ours), show(theirs))
                << "source: " << show(source).toStdString()
                << (separators == HtmlTagSeparators::Blank ? " (blank)" : " (white space)");
        }
    }
}

} // namespace
