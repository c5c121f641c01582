#include "editor/html/htmltokenizer.h"
#include "tests/html/naive_htmltokenizer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>
#include <span>

namespace {

QString show(QStringView s)
{
    QString out = s.toString();
    out.replace(u'\n', QLatin1String("\\n"));
    out.replace(u'\r', QLatin1String("\\r"));
    out.replace(u'\t', QLatin1String("\\t"));
    return out;
}

// One line per run of elements: a tag as <NAME>, a text as [Raw|Line].
QString describe(const HtmlTokenizer& parser)
{
    QString out;
    for (const HtmlElement& e : parser.Elements()) {
        if (const auto* tag = std::get_if<HtmlTag>(&e))
            out += "<" + show(tag->Name) + ">";
        else if (const auto* text = std::get_if<HtmlText>(&e))
            out += "[" + show(text->Raw) + "|" + show(text->Line) + "]";
    }
    return out;
}

QString tokenizeText(const QString& source)
{
    HtmlTokenizer parser;
    parser.Lines.setText(source);
    parser.Execute();
    return describe(parser);
}

const HtmlTag& onlyTag(const HtmlTokenizer& parser)
{
    static const HtmlTag none;
    if (parser.Elements().size() != 1 || !std::holds_alternative<HtmlTag>(parser.Elements().front())) {
        ADD_FAILURE() << "expected one tag, got " << describe(parser).toStdString();
        return none;
    }
    return std::get<HtmlTag>(parser.Elements().front());
}

// The Line of the text before a closing tag, so no line feed is added.
QString decodeLine(const QString& text)
{
    HtmlTokenizer parser;
    parser.Lines.setText(text + "<x>");
    parser.Execute();
    if (parser.Elements().size() != 2 || !std::holds_alternative<HtmlText>(parser.Elements().front())) {
        ADD_FAILURE() << "expected a text and a tag for " << text.toStdString();
        return {};
    }
    return std::get<HtmlText>(parser.Elements().front()).Line.toString();
}

struct SequenceCase {
    const char* what;
    QString source;
    QString expected;
};

TEST(HtmlTokenizer, ElementSequenceFollowsTagsTextsAndLines)
{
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
    HtmlTokenizer parser;
    parser.Lines.setText("<img\r\nsrc=a.gif>");
    parser.Execute();
    const HtmlTag& tag = onlyTag(parser);
    EXPECT_EQ(tag.Raw, u"imgsrc=a.gif");
    EXPECT_EQ(tag.Name, u"IMGSRC=A.GIF");
    EXPECT_TRUE(tag.Params.empty());
}

TEST(HtmlTokenizer, AddedLinesAreTakenAsTheyStand)
{
    HtmlTokenizer parser;
    parser.Lines.append("<p");
    parser.Lines.append("x>a\nb"); // one line with an LF inside it
    parser.Lines.append("");
    parser.Lines.append("c");
    EXPECT_EQ(parser.Lines.count(), 4);
    parser.Execute();
    EXPECT_EQ(describe(parser), "<PX>[a\\nb\\n\\nc\\n|a b c ]");
}

TEST(HtmlTokenizer, LineCountSplitsLikeAStringList)
{
    const std::pair<QString, qsizetype> cases[] = {
        {"", 0},
        {"a", 1},
        {"a\n", 1},
        {"\n", 1},
        {"a\r\nb", 2},
        {"a\r\rb\n", 3},
        {"a\n\r", 2},
    };
    for (const auto& [text, lines] : cases) {
        HtmlLines l;
        l.setText(text);
        EXPECT_EQ(l.count(), lines) << show(text).toStdString();
    }
}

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
        HtmlTokenizer parser(separators);
        parser.Lines.setText("<" + c.raw + ">");
        parser.Execute();
        const HtmlTag& tag = onlyTag(parser);
        EXPECT_EQ(show(tag.Raw), show(c.raw)) << c.what;
        EXPECT_EQ(tag.Name, c.name) << c.what;
        QStringList params, raws;
        for (const HtmlParam& p : tag.Params) {
            params << p.Name.toString() + "=" + p.Value.toString();
            raws << p.Raw.toString();
        }
        EXPECT_EQ(params, c.params) << c.what;
        EXPECT_EQ(raws, c.raws) << c.what;
    }
}

TEST(HtmlTokenizer, TagParamsSplitAtBlanksOutsideDoubleQuotes)
{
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
    const TagCase cases[] = {
        {"a name at the end of a line", "img\r\nsrc=a.gif", "IMG", {"SRC=a.gif"}, {"src=a.gif"}},
        {"a tab", "td\twidth=5\t x", "TD", {"WIDTH=5", "X="}, {"width=5", "x"}},
        {"lines of parameters", "body\nbgcolor=\"#FFFFFF\"\n  onload=\"init()\"", "BODY",
         {"BGCOLOR=#FFFFFF", "ONLOAD=init()"}, {"bgcolor=\"#FFFFFF\"", "onload=\"init()\""}},
        {"a break inside double quotes stays in the value", "a title=\"two\nlines\" x", "A", {"TITLE=two\nlines", "X="},
         {"title=\"two\nlines\"", "x"}},
        {"one blank as before", R"(IMG SRC="my file.gif"  ALT=word)", "IMG", {"SRC=my file.gif", "ALT=word"},
         {R"(SRC="my file.gif")", "ALT=word"}},
    };
    expectTags(cases, HtmlTagSeparators::WhiteSpace);

    // Texts are untouched; the last line's missing break is not made up.
    HtmlTokenizer parser(HtmlTagSeparators::WhiteSpace);
    parser.Lines.setText("<P>one\ntwo</P>\n<b\nc");
    parser.Execute();
    EXPECT_EQ(describe(parser), "<P>[one\\ntwo|one two]</P><B>");
    EXPECT_EQ(show(std::get<HtmlTag>(parser.Elements().back()).Raw), "b\\nc");

    // Added lines are lines: a tag over two of them keeps a break between.
    HtmlTokenizer added(HtmlTagSeparators::WhiteSpace);
    added.Lines.append("<p");
    added.Lines.append("x>");
    added.Execute();
    const HtmlTag& tag = onlyTag(added);
    EXPECT_EQ(show(tag.Raw), "p\\nx");
    EXPECT_EQ(tag.Name, u"P");
    ASSERT_EQ(tag.Params.size(), 1u);
    EXPECT_EQ(tag.Params[0].Name, u"X");
}

TEST(HtmlTokenizer, StrayCloseGivesAnEmptyTag)
{
    HtmlTokenizer parser;
    parser.Lines.setText(">");
    parser.Execute();
    const HtmlTag& tag = onlyTag(parser);
    EXPECT_TRUE(tag.Name.isEmpty());
    EXPECT_TRUE(tag.Raw.isEmpty());
    EXPECT_TRUE(tag.Params.empty());
}

TEST(HtmlTokenizer, CharacterReferencesDecodeOnceFromLeftToRight)
{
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
    EXPECT_EQ(decodeLine("&yen;"), QString("¥"));
    EXPECT_EQ(decodeLine("&#165;"), QString("¥"));
    EXPECT_EQ(decodeLine("&#128;&#154;"), QString(QChar(0x80)) + QChar(0x9a));
}

TEST(HtmlTokenizer, EveryLatin1NameDecodesToItsCode)
{
    const QStringList& names = naive::entityNames();
    ASSERT_EQ(names.size(), 100);
    for (qsizetype i = 4; i < names.size(); ++i) {
        const int code = int(160 + i - 4);
        const QChar expected = code == 160 ? QChar(u' ') : QChar(char16_t(code));
        EXPECT_EQ(decodeLine("&" + names[i] + ";"), QString(expected)) << names[i].toStdString();
    }
}

TEST(HtmlTokenizer, ExecuteAppendsToEarlierElements)
{
    HtmlTokenizer parser;
    parser.Lines.setText("<a>");
    parser.Execute();
    parser.Lines.setText("<b>");
    parser.Execute();
    EXPECT_EQ(describe(parser), "<A><B>");
}

TEST(HtmlTokenizer, ElementsOutliveChangesToTheCallersText)
{
    QString doc = "<p title=x>abc  def\r\n";
    HtmlTokenizer parser;
    parser.Lines.setText(doc);
    parser.Execute();
    doc.fill(u'Z');
    parser.Lines.clear();
    HtmlTokenizer moved = std::move(parser);
    EXPECT_EQ(describe(moved), "<P>[abc  def\\n|abc def ]");
    EXPECT_EQ(std::get<HtmlTag>(moved.Elements().front()).Params.front().Value, u"x");
}

// Random sources rich in markup characters, checked against the literal
// oracle; catches any slip in the view-or-copy bookkeeping.
TEST(HtmlTokenizer, MatchesTheLiteralRulesOnRandomSources)
{
    const QStringList pieces = {"<", ">", "&", "#", ";", "=", " ", "  ", "\"", "'", "\r", "\n", "\r\n", "\t", "a",
                                "Z", "x", "$", "+", "-", "0", "9", "12", "ą", "Ż", "&amp;", "&nbsp;", "&#x41;",
                                "&lt", "<p ", "href=", "</a>", "!--"};
    std::mt19937 rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        QString source;
        const int n = int(rng() % 40);
        for (int i = 0; i < n; ++i)
            source += pieces[qsizetype(rng() % pieces.size())];

        HtmlTokenizer parser;
        QStringList lines;
        if (round % 3 == 0) {
            // Lines added one by one, some with breaks inside them.
            lines = source.split(u'\n');
            for (const QString& l : lines)
                parser.Lines.append(l);
        } else {
            parser.Lines.setText(source);
            lines = naive::splitText(source);
        }
        parser.Execute();
        const QList<naive::Element> expected = naive::tokenize(lines);

        QString ours, theirs;
        for (const HtmlElement& e : parser.Elements()) {
            if (const auto* tag = std::get_if<HtmlTag>(&e)) {
                ours += "<" + tag->Name.toString() + "|" + tag->Raw.toString();
                for (const HtmlParam& p : tag->Params)
                    ours += "|" + p.Raw.toString() + ":" + p.Name.toString() + ":" + p.Value.toString();
                ours += ">";
            } else {
                const auto& text = std::get<HtmlText>(e);
                ours += "[" + text.Raw.toString() + "|" + text.Line.toString() + "]";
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
        ASSERT_EQ(show(ours), show(theirs)) << "source: " << show(source).toStdString();
    }
}

} // namespace
