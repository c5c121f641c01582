/*
 * Tests the plain builders and readers behind the body, link, font, marquee and META dialogs,
 * without any widgets. Builders turn a fields struct into tag text carrying the caret mark.
 * Readers scan page text for a tag or a run of tags and return the fields they understood, the
 * untouched rest in kept, and the span they cover. Several tests read, build and read again to
 * show that an unchanged OK writes back what the page said, whatever its white space. Failures
 * print through shown() so that carriage returns and the caret can be seen.
 */
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/markup/bodymarkup.h"
#include "editor/dialogs/markup/fontmarkup.h"
#include "editor/dialogs/markup/linkmarkup.h"
#include "editor/dialogs/markup/metamarkup.h"
#include "editor/dialogs/markup/tagscan.h"
#include "tests/support/kit.h"

#include <functional>

namespace {

// The caret mark the builders insert; expected strings place it the same way.
const QChar C = MarkupText::Caret;

// Default-constructs F, lets the lambda set some fields and returns it, so each case differs from
// the defaults only in what it sets.
template <typename F>
F with(std::function<void(F&)> set)
{
    F f;
    set(f);
    return f;
}

// CR and the caret mark shown, so a failing case reads.
std::string shown(QString s) { return s.replace('\r', "␍").replace(C, "‸").toStdString(); }

} // namespace

TEST(BodyMarkup, BuildsTheStartTagPieceByPiece)
{
    using BodyMarkup::Fields;
    // close asks for the end tag after the caret, which applies when nothing is selected.
    struct Case {
        const char* what;
        Fields fields;
        bool close;
        QString expected;
    };
    // The full case fixes the order: BACKGROUND, the five colours, four margins, STYLE, then
    // extra. Margins are quoted and written even at 0 or negative values, while colours stay bare.
    const Case cases[] = {
        {"nothing ticked, nothing selected", {}, true, QStringLiteral("<BODY>") + C + "</BODY>"},
        {"nothing ticked, a selection", {}, false, QStringLiteral("<BODY>") + C},
        {"every piece in its order, colours unquoted, a margin at 0 written",
         with<Fields>([](Fields& f) {
             f.background = true;
             f.backgroundFile = "tlo.gif";
             f.bgcolor.on = f.text.on = f.link.on = f.alink.on = f.vlink.on = true;
             f.left = {true, 0};
             f.width = {true, 2};
             f.top = {true, 3};
             f.height = {true, -4};
             f.style = "margin: 0";
             f.extra = " onLoad=\"a||b\"";
         }),
         true,
         QStringLiteral("<BODY BACKGROUND=\"tlo.gif\" BGCOLOR=#FFFFFF TEXT=#000000 LINK=#0000FF ALINK=#FF0000 "
                        "VLINK=#408080 LEFTMARGIN=\"0\" MARGINWIDTH=\"2\" TOPMARGIN=\"3\" MARGINHEIGHT=\"-4\" "
                        "STYLE=\"margin: 0\" onLoad=\"a||b\">")
             + C + "</BODY>"},
        {"a colour read back as a name is written as it was; one with a blank is quoted",
         with<Fields>([](Fields& f) {
             // A colour name containing a blank is the only colour that gets quotes.
             f.bgcolor = {true, "red"};
             f.text = {true, "dark red"};
         }),
         false, QStringLiteral("<BODY BGCOLOR=red TEXT=\"dark red\">") + C},
        {"kept parameters follow STYLE; the extra attributes win over a kept one of the same name",
         with<Fields>([](Fields& f) {
             // Kept entries are written after STYLE in their order. An entry whose name matches an
             // extra attribute ignoring case is dropped, so onload gives way to ONLOAD.
             f.kept = {"class=\"x\"", "onload=\"init()\"", "id=a"};
             f.extra = " ONLOAD=\"start()\"";
         }),
         false, QStringLiteral("<BODY class=\"x\" id=a ONLOAD=\"start()\">") + C},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(BodyMarkup::build(c.fields, c.close)), shown(c.expected)) << c.what;
}

TEST(BodyMarkup, ReadsTheFirstBodyTagAndKeepsWhatItDoesNotEdit)
{
    // The page holds a commented-out tag, a longer name starting with body, the real tag and a
    // later body tag; only the real one is read.
    const QString page = "<html><!-- <body bgcolor=#111111> -->\n<bodyx>\n"
                         "<Body BGCOLOR=\"#FFFFFF\" text=#000000 link=BLUE vlink=red leftmargin=\"5\" "
                         "topmargin=abc onload=\"init()\" class=x style=\"color: red\">\n<body bgcolor=#222222>";
    const BodyMarkup::Found found = BodyMarkup::read(page);
    // The span starts at < and ends just past >, leaving the newline after it outside.
    ASSERT_TRUE(found.span.found());
    EXPECT_TRUE(page.mid(found.span.start, found.span.end - found.span.start).startsWith("<Body BGCOLOR"));
    EXPECT_EQ(page.at(found.span.end - 1), '>');
    EXPECT_EQ(page.mid(found.span.end, 1), "\n");
    const BodyMarkup::Fields& f = found.fields;
    // Colours keep their written spelling, with the quotes removed.
    EXPECT_EQ(f.bgcolor, (BodyMarkup::Colour {true, "#FFFFFF"}));
    EXPECT_EQ(f.text, (BodyMarkup::Colour {true, "#000000"}));
    EXPECT_EQ(f.link, (BodyMarkup::Colour {true, "BLUE"}));
    EXPECT_EQ(f.vlink, (BodyMarkup::Colour {true, "red"}));
    EXPECT_FALSE(f.alink.on);
    // A numeric margin is parsed even when quoted; alink stays off because the page has none.
    EXPECT_EQ(f.left, (BodyMarkup::Margin {true, 5}));
    EXPECT_FALSE(f.top.on);
    EXPECT_EQ(f.style, "color: red");
    // A margin that is no number stays as written, with the unknown ones.
    EXPECT_EQ(f.kept, QStringList({"topmargin=abc", "onload=\"init()\"", "class=x"}));
    // Rebuilding writes the known attributes upper case in the builder's order, followed by the
    // kept ones as written.
    EXPECT_EQ(shown(BodyMarkup::build(f, false)),
              shown(QStringLiteral("<BODY BGCOLOR=#FFFFFF TEXT=#000000 LINK=BLUE VLINK=red LEFTMARGIN=\"5\" "
                                   "STYLE=\"color: red\" topmargin=abc onload=\"init()\" class=x>")
                    + C));

    // A tag without ">" runs to the end of its name; no tag, nothing found.
    const BodyMarkup::Found open = BodyMarkup::read("x<BODY");
    // In "x<BODY" the tag starts at 1 and ends at 6, the length of the whole string.
    EXPECT_EQ(open.span.start, 1);
    EXPECT_EQ(open.span.end, 6);
    // bodyguard shares the prefix but is a different name.
    EXPECT_FALSE(BodyMarkup::read("<html><bodyguard>").span.found());
}

TEST(LinkMarkup, BuildsTheLinkAndTheComment)
{
    using LinkMarkup::Fields;
    struct Case {
        const char* what;
        Fields fields;
        QString expected;
    };
    const Case cases[] = {
        {"address around the content, the caret after it",
         with<Fields>([](Fields& f) {
             f.url = "kontakt.html";
             f.content = "Strona";
         }),
         QStringLiteral("<A HREF=\"kontakt.html\">Strona") + C + "</A>"},
        {"no address and an anchor name: an empty HREF",
         with<Fields>([](Fields& f) {
             // Without a url, HREF is still written, empty, before NAME.
             f.name = "kotwica";
             f.content = "x";
         }),
         QStringLiteral("<A HREF=\"\" NAME=\"kotwica\">x") + C + "</A>"},
        {"e-mail without a subject", with<Fields>([](Fields& f) { f.email = "jan@example.pl"; }),
         QStringLiteral("<A HREF=\"mailto:jan@example.pl?subject=\">") + C + "</A>"},
        {"e-mail with a subject",
         with<Fields>([](Fields& f) {
             // The e-mail becomes a mailto address whose subject parameter is present even when
             // empty.
             f.email = "jan@example.pl";
             f.subject = "Pytanie";
         }),
         QStringLiteral("<A HREF=\"mailto:jan@example.pl?subject=Pytanie\">") + C + "</A>"},
        {"the address wins over the e-mail; target, style, extra in order; | and || kept",
         with<Fields>([](Fields& f) {
             // A url takes precedence, so the e-mail is not written at all. The extra keeps its
             // leading blank, which gives a single space.
             f.url = "a.html";
             f.email = "x@y";
             f.target = "_blank";
             f.style = "color: red";
             f.extra = " onClick=\"a||b\"";
             f.content = "a | b || c";
         }),
         QStringLiteral("<A HREF=\"a.html\" TARGET=\"_blank\" STYLE=\"color: red\" onClick=\"a||b\">a | b || c") + C
             + "</A>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(LinkMarkup::build(c.fields)), shown(c.expected)) << c.what;
    // comment wraps the text in an HTML comment with the caret after it, keeping | and ||.
    EXPECT_EQ(shown(LinkMarkup::comment("if (a || b) |")), shown(QStringLiteral("<!--if (a || b) |-->") + C));
}

TEST(FontMarkup, BuildsTheFontElementInLowerCase)
{
    using FontMarkup::FontFields;
    struct Case {
        const char* what;
        FontFields fields;
        QString expected;
    };
    // Builds fields with the given size choice and value over the same selected text.
    const auto size = [](int choice, int value) {
        return with<FontFields>([=](FontFields& f) {
            f.sizeChoice = choice;
            f.size = value;
            f.selection = "tekst";
        });
    };
    // NoSize and IgnoreSize both leave size out. Smaller adds a minus sign, Larger a plus sign,
    // and ExactSize writes the bare value even at 0. A colour whose box is unticked is not
    // written.
    const Case cases[] = {
        {"nothing set", size(FontMarkup::NoSize, 5), QStringLiteral("<font>tekst") + C + "</font>"},
        {"nie uwzględniaj", size(FontMarkup::IgnoreSize, 5), QStringLiteral("<font>tekst") + C + "</font>"},
        {"zmniejsz o 1", size(FontMarkup::Smaller, 1), QStringLiteral("<font size=\"-1\">tekst") + C + "</font>"},
        {"zwiększ o 2", size(FontMarkup::Larger, 2), QStringLiteral("<font size=\"+2\">tekst") + C + "</font>"},
        {"podany rozmiar 0", size(FontMarkup::ExactSize, 0), QStringLiteral("<font size=\"0\">tekst") + C + "</font>"},
        {"colour unquoted, faces joined, style, extra; | kept",
         with<FontFields>([](FontFields& f) {
             // Attribute names are lower case. The colour stays bare, and the faces are joined by
             // a comma and a blank and quoted.
             f.colour = true;
             f.colourText = "#FF0000";
             f.faces = {"Verdana", "Arial"};
             f.style = "x";
             f.extra = " id=\"a\"";
             f.selection = "a|b";
         }),
         QStringLiteral("<font color=#FF0000 face=\"Verdana, Arial\" style=\"x\" id=\"a\">a|b") + C + "</font>"},
        {"a colour not ticked is not written",
         with<FontFields>([](FontFields& f) { f.colourText = "#FF0000"; }), QStringLiteral("<font>") + C + "</font>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(FontMarkup::buildFont(c.fields)), shown(c.expected)) << c.what;
    // An empty face list joins to an empty string.
    EXPECT_EQ(FontMarkup::JoinFontNames({}), "");
}

TEST(FontMarkup, BuildsTheMarquee)
{
    using FontMarkup::MarqueeFields;
    struct Case {
        const char* what;
        MarqueeFields fields;
        QString expected;
    };
    // Builds fields with only behaviour and background set; -1 leaves BEHAVIOR out.
    const auto behavior = [](int b) {
        return with<MarqueeFields>([=](MarqueeFields& f) {
            f.behavior = b;
            f.bgcolor = "#C0C0C0";
        });
    };
    // The tail every behaviour case shares: BGCOLOR always quoted, amount and delay of 1, LOOP 1.
    const QString tail = QStringLiteral(" BGCOLOR=\"#C0C0C0\" SCROLLAMOUNT=\"1\" SCROLLDELAY=\"1\" LOOP=\"1\">");
    const Case cases[] = {
        {"defaults: BGCOLOR always, no alignment, direction or behaviour", behavior(-1),
         QStringLiteral("<MARQUEE") + tail + C + "</MARQUEE>"},
        {"w kółko", behavior(0), QStringLiteral("<MARQUEE BEHAVIOR=\"SCROLL\"") + tail + C + "</MARQUEE>"},
        {"raz i zatrzymaj", behavior(1), QStringLiteral("<MARQUEE BEHAVIOR=\"SLIDE\"") + tail + C + "</MARQUEE>"},
        {"odbijanie", behavior(2), QStringLiteral("<MARQUEE BEHAVIOR=\"ALTERNATE\"") + tail + C + "</MARQUEE>"},
        {"everything; INFINITE wins over the count",
         with<MarqueeFields>([](MarqueeFields& f) {
             // align 2 gives BOTTOM and direction 1 gives RIGHT. Amount and delay are written as
             // given, and infinite replaces the loop count of 7.
             f.align = 2;
             f.direction = 1;
             f.bgcolor = "#000000";
             f.amount = 10000;
             f.delay = 101;
             f.loop = 7;
             f.infinite = true;
             f.style = "s";
             f.extra = " id=m";
             f.content = "<b>Hej</b> |";
         }),
         QStringLiteral("<MARQUEE ALIGN=\"BOTTOM\" DIRECTION=\"RIGHT\" BGCOLOR=\"#000000\" SCROLLAMOUNT=\"10000\" "
                        "SCROLLDELAY=\"101\" LOOP=\"INFINITE\" STYLE=\"s\" id=m><b>Hej</b> |")
             + C + "</MARQUEE>"},
        {"spins at 0 are left out",
         with<MarqueeFields>([](MarqueeFields& f) {
             // An amount or delay of 0 drops that attribute, but LOOP stays.
             f.bgcolor = "#000000";
             f.amount = 0;
             f.delay = 0;
         }),
         QStringLiteral("<MARQUEE BGCOLOR=\"#000000\" LOOP=\"1\">") + C + "</MARQUEE>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(FontMarkup::buildMarquee(c.fields)), shown(c.expected)) << c.what;
}

TEST(MetaMarkup, WritesOneLinePerTickedBox)
{
    using MetaMarkup::Fields;
    struct Case {
        const char* what;
        Fields fields;
        QString expected;
    };
    const Case cases[] = {
        {"no box", {}, ""},
        {"every box in its order",
         with<Fields>([](Fields& f) {
             f.charsetOn = f.refreshOn = f.descriptionOn = f.keywordsOn = f.expiresOn = f.generatorOn = f.authorOn = true;
             f.charset = "ISO-8859-2";
             f.seconds = 30;
             f.url = "www.example.pl";
         }),
         "<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=iso-8859-2\">\r"
         "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"30; URL=http://www.example.pl\">\r"
         "<META NAME=\"description\" CONTENT=\"Tu wpisz opis strony\">\r"
         "<META NAME=\"keywords\" CONTENT=\"Tu wpisz słowa kluczowe, oddzielając przecinkami\">\r"
         "<META NAME=\"expires\" CONTENT=\"Data ważnosci np: Mon, 23 May 1999 22:42:11 GMT\">\r"
         "<META NAME=\"generator\" CONTENT=\" Filanda WEB Studio 1.0\">\r"
         "<META NAME=\"author\" CONTENT=\"Autor strony\">\r"},
        {"a charset the list does not hold is written as typed",
         with<Fields>([](Fields& f) {
             // A value outside the known list passes through unchanged.
             f.charsetOn = true;
             f.charset = "utf-8";
         }),
         "<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=utf-8\">\r"},
        {"WINDOWS-1250 in the list's spelling",
         with<Fields>([](Fields& f) {
             f.charsetOn = true;
             f.charset = "WINDOWS-1250";
         }),
         "<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=windows-1250\">\r"},
        {"an address with its own scheme gets no second http://",
         with<Fields>([](Fields& f) {
             // An address that already has a scheme is written as it is.
             f.refreshOn = true;
             f.url = "https://example.pl/";
         }),
         "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"0; URL=https://example.pl/\">\r"},
        {"the page's own address goes back as read",
         with<Fields>([](Fields& f) {
             // When url equals pageUrl, meaning it was read from the page, it is written as it is,
             // with no prefix added.
             f.refreshOn = true;
             f.seconds = 5;
             f.url = f.pageUrl = "strona2.html";
         }),
         "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL=strona2.html\">\r"},
        {"an address typed over the page's gets http://",
         with<Fields>([](Fields& f) {
             // A url that differs from pageUrl gets the prefix, even though it is only a file
             // name.
             f.refreshOn = true;
             f.seconds = 5;
             f.pageUrl = "strona2.html";
             f.url = "strona3.html";
         }),
         "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL=http://strona3.html\">\r"},
        {"no address is a plain reload",
         with<Fields>([](Fields& f) {
             // An empty url writes only the seconds.
             f.refreshOn = true;
             f.seconds = 30;
         }),
         "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"30\">\r"},
        {"an address cleared in the dialog is a plain reload too",
         with<Fields>([](Fields& f) {
             // Even with pageUrl set, an empty url writes only the seconds.
             f.refreshOn = true;
             f.seconds = 30;
             f.pageUrl = "strona2.html";
         }),
         "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"30\">\r"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(MetaMarkup::lines(c.fields)), shown(c.expected)) << c.what;
}

TEST(MetaMarkup, ReadsTheMetaStretchAndKeepsWhatElseItHolds)
{
    using MetaMarkup::Fields;
    struct Case {
        const char* what;
        QString page;
        Fields fields; // expected
        QStringList kept;
        QString stretch; // the found span's text
    };
    const Case cases[] = {
        {"description and author, NAME before and after CONTENT",
         "<head>\n<meta name=\"description\" content=\"Opis\">\n<META CONTENT=\"Jan\" NAME=\"Author\">\n</head>",
         with<Fields>([](Fields& f) {
             // NAME may come before or after CONTENT, and names match ignoring case, as "Author"
             // shows.
             f.descriptionOn = f.authorOn = true;
             f.description = "Opis";
             f.author = "Jan";
         }),
         {},
         "<meta name=\"description\" content=\"Opis\">\n<META CONTENT=\"Jan\" NAME=\"Author\">"},
        {"content-type with an iso charset", "<meta http-equiv=\"Content-Type\" content=\"text/html; CHARSET=iso-8859-2\">", with<Fields>([](Fields& f) {
             // The charset is found inside CONTENT despite the upper-case CHARSET.
             f.charsetOn = true;
             f.charset = "iso-8859-2";
         }),
         {},
         "<meta http-equiv=\"Content-Type\" content=\"text/html; CHARSET=iso-8859-2\">"},
        {"a refresh's seconds and address", "<meta http-equiv=refresh content=\"30; url=http://example.pl/\">", with<Fields>([](Fields& f) {
             // A refresh read from the page sets url and pageUrl to the same address, which lets
             // the builder write it back unchanged later.
             f.refreshOn = true;
             f.seconds = 30;
             f.url = f.pageUrl = "http://example.pl/";
         }),
         {},
         "<meta http-equiv=refresh content=\"30; url=http://example.pl/\">"},
        {"TITLE, a comment and an unknown META between two known ones are kept in order",
         "<meta name=keywords content=a>\n  <title>T | x</title>\n<!-- <meta name=author content=no> -->\n"
         "<meta name=\"robots\" content=\"noindex\">\n\n<meta name=generator content=g><metadata>",
         with<Fields>([](Fields& f) {
             // The span runs from the first recognised META to the last. What lies between that
             // the reader does not edit is kept as a single entry, newlines included. The leading
             // blanks before the title, the blank line before the last META and the trailing
             // <metadata> fall outside it.
             f.keywordsOn = f.generatorOn = true;
             f.keywords = "a";
             f.generator = "g";
         }),
         {"<title>T | x</title>\n<!-- <meta name=author content=no> -->\n<meta name=\"robots\" content=\"noindex\">"},
         "<meta name=keywords content=a>\n  <title>T | x</title>\n<!-- <meta name=author content=no> -->\n"
         "<meta name=\"robots\" content=\"noindex\">\n\n<meta name=generator content=g>"},
        {"no META; <metadata> is none", "<head><metadata><title>x</title></head>", {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MetaMarkup::Found found = MetaMarkup::read(c.page);
        EXPECT_EQ(found.fields, c.fields);
        EXPECT_EQ(found.kept, c.kept);
        // The span is compared as text, so an empty expected stretch means nothing was found.
        EXPECT_EQ(found.span.found() ? c.page.mid(found.span.start, found.span.end - found.span.start) : QString(),
                  c.stretch);
    }
}

TEST(MetaMarkup, WhatIsWrittenReadsBackTheSame)
{
    const QString page = "<meta name=description content=\"Opis\">\n<title>T</title>\n"
                         "<meta http-equiv=\"Refresh\" content=\"30; URL=http://example.pl\">\n"
                         "<meta name=viewport content=\"width=device-width\">\n"
                         "<meta http-equiv=\"Content-type\" content=\"text/html; charset=utf-8\">";
    // Reading and then writing gives the known lines, the title and the unknown viewport META,
    // each followed by a carriage return, with one caret at the end.
    const MetaMarkup::Found first = MetaMarkup::read(page);
    const QString written = MetaMarkup::replacement(MetaMarkup::lines(first.fields), first.kept);
    EXPECT_EQ(shown(written),
              shown(QStringLiteral("<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=utf-8\">\r"
                                   "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"30; URL=http://example.pl\">\r"
                                   "<META NAME=\"description\" CONTENT=\"Opis\">\r"
                                   "<title>T</title>\r"
                                   "<meta name=viewport content=\"width=device-width\">\r")
                    + C));
    // Removing the caret and reading again gives the same fields and the same text, so the round
    // trip is stable.
    const MetaMarkup::Found again = MetaMarkup::read(MarkupText::withoutCaret(written));
    EXPECT_EQ(again.fields, first.fields);
    EXPECT_EQ(shown(MetaMarkup::replacement(MetaMarkup::lines(again.fields), again.kept)), shown(written));
    // No lines and nothing kept give empty text, not a lone caret.
    EXPECT_EQ(MetaMarkup::replacement({}, {}), "");
}

// An unchanged OK writes back what the page's refresh tag said.
TEST(MetaMarkup, ARefreshReadFromThePageIsWrittenBackAsRead)
{
    // A lower-case url= comes back as URL=, but the address keeps its own scheme or none.
    const std::pair<QString, QString> cases[] = {
        {"<meta http-equiv=\"refresh\" content=\"5; URL=strona2.html\">",
         "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"5; URL=strona2.html\">\r"},
        {"<meta http-equiv=\"refresh\" content=\"30\">", "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"30\">\r"},
        {"<meta http-equiv=\"refresh\" content=\"0; url=https://example.pl/a\">",
         "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"0; URL=https://example.pl/a\">\r"},
    };
    for (const auto& [page, expected] : cases) {
        const MetaMarkup::Found found = MetaMarkup::read(page);
        EXPECT_EQ(shown(MetaMarkup::lines(found.fields)), shown(expected)) << page.toStdString();
    }
}

// A tag laid out over lines or with tabs reads as it does on one line with
// single blanks, so an unchanged OK writes the same for both.
TEST(BodyMarkup, AnUnchangedTagWritesTheSameWhateverItsWhiteSpace)
{
    const std::pair<QString, QString> cases[] = {
        {"<body\nbgcolor=\"#FFFFFF\"\nonload=\"init()\">", "<body bgcolor=\"#FFFFFF\" onload=\"init()\">"},
        {"<body\tbgcolor=\"#FFFFFF\">", "<body bgcolor=\"#FFFFFF\">"},
        {"<body bgcolor=\"#FFFFFF\"\ntext=\"#000000\" class=\"main\">",
         "<body bgcolor=\"#FFFFFF\" text=\"#000000\" class=\"main\">"},
        {"<body\n\tleftmargin=5\n\tstyle=\"color: red\"\n\tid=x\n>", "<body leftmargin=5 style=\"color: red\" id=x>"},
    };
    for (const auto& [laidOut, oneLine] : cases) {
        SCOPED_TRACE(laidOut.toStdString());
        // The one-line form's rebuilt text is the expectation. Checking that it is not a bare
        // <BODY> stops both forms from matching by each reading nothing.
        const QString expected = BodyMarkup::build(BodyMarkup::read(oneLine).fields, false);
        EXPECT_NE(MarkupText::withoutCaret(expected), "<BODY>");
        EXPECT_EQ(shown(BodyMarkup::build(BodyMarkup::read(laidOut).fields, false)), shown(expected));
    }
}

TEST(MetaMarkup, AnUnchangedTagWritesTheSameWhateverItsWhiteSpace)
{
    const std::pair<QString, QString> cases[] = {
        {"<meta\nname=\"description\"\ncontent=\"Opis\">", "<meta name=\"description\" content=\"Opis\">"},
        {"<meta\thttp-equiv=\"refresh\"\tcontent=\"5; URL=strona2.html\">",
         "<meta http-equiv=\"refresh\" content=\"5; URL=strona2.html\">"},
        {"<meta name=\"author\"\n  content=\"Jan\">\n<meta\n http-equiv=\"Content-type\"\n"
         " content=\"text/html; charset=iso-8859-2\">",
         "<meta name=\"author\" content=\"Jan\">\n<meta http-equiv=\"Content-type\" content=\"text/html; charset=iso-8859-2\">"},
    };
    // Reads a page and rebuilds its META block the way an unchanged OK would.
    const auto written = [](const QString& page) {
        const MetaMarkup::Found found = MetaMarkup::read(page);
        return MetaMarkup::replacement(MetaMarkup::lines(found.fields), found.kept);
    };
    for (const auto& [laidOut, oneLine] : cases) {
        SCOPED_TRACE(laidOut.toStdString());
        // Requiring a leading <META shows that the one-line form was actually read.
        EXPECT_TRUE(written(oneLine).startsWith("<META ")) << shown(written(oneLine));
        EXPECT_EQ(shown(written(laidOut)), shown(written(oneLine)));
    }
    // A META the dialog does not show stays as written, its lines too.
    const QString robots = "<meta name=\"robots\"\n\tcontent=\"noindex\">";
    // kept holds the unknown robots tag with its newline and tab untouched.
    EXPECT_EQ(MetaMarkup::read("<meta name=\"author\" content=\"Jan\">\n" + robots).kept, QStringList({robots}));
}
