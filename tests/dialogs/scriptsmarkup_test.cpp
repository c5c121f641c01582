/*
 * Checks the text builders for script, window.open, dialog calls, background sound, plug-in
 * objects and horizontal rules by comparing each result with the exact expected string. Each
 * builder takes a plain fields struct, given either as a brace list or filled through with().
 * Every builder tested here except dialogCall ends its text with the caret mark C. Lines inside
 * the generated blocks are split by carriage returns, so the expectations write them out.
 */
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/scripts/scriptsmarkup.h"
#include "tests/dialogs/dialogtesthelpers.h"
#include "tests/support/kit.h"

using namespace ScriptsMarkup;

using DialogTest::with;

namespace {

// The caret mark the builders put into their output; each expected string adds it at the same
// place.
const QChar C = MarkupText::Caret;

} // namespace

TEST(ScriptsMarkup, ScriptElement)
{
    EXPECT_EQ(script({}), QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\" TYPE=\"text/javascript\">\r       <!--\r"
                                         "       -->\r</SCRIPT>")
                  + C);
    EXPECT_EQ(script(with<ScriptFields>([](auto& f) {
                  f.language.clear();
                  f.type.clear();
                  f.source = "skrypty/menu.js";
                  f.extra = " DEFER";
                  f.comment = "if (a || b)\n  x = c | d;";
              })),
              QStringLiteral("<SCRIPT LANGUAGE=\"\" TYPE=\"\" SRC=\"skrypty/menu.js\" DEFER>\r       <!--\r"
                             "/*if (a || b)\n  x = c | d;*/\r       -->\r</SCRIPT>")
                  + C);
}

TEST(ScriptsMarkup, WindowOpenFeatureString)
{
    // The expected call: a fixed placeholder address, an empty window name and the feature list as
    // the third argument.
    const auto call = [](const QString& features) {
        return "window.open(\"Wpisz ...\",\"\",\"" + features + "\")" + C;
    };
    EXPECT_EQ(windowOpen({}), call(""));
    // A size is written only when width is non-zero, height first and then width. A comma comes
    // before it even when no feature precedes, as the leading comma shows.
    EXPECT_EQ(windowOpen(with<WindowOpenFields>([](auto& f) { f.width = 300; f.height = 200; })),
              call(",height=200,width=300"));
    // Features are flags in a fixed order; indexes 0 and 3 give menubar and resizable, joined by
    // commas with no leading one.
    EXPECT_EQ(windowOpen(with<WindowOpenFields>([](auto& f) { f.features[0] = f.features[3] = true; })),
              call("menubar,resizable"));
    // A height alone is dropped because width 0 turns off the size, while a width alone brings
    // height=0 with it.
    EXPECT_EQ(windowOpen(with<WindowOpenFields>([](auto& f) { f.height = 200; })), call(""));
    EXPECT_EQ(windowOpen(with<WindowOpenFields>([](auto& f) { f.width = 5; })), call(",height=0,width=5"));
    // With every flag set the full feature order appears, and the size follows the last feature
    // after a comma.
    EXPECT_EQ(windowOpen(with<WindowOpenFields>([](auto& f) {
                  std::fill(std::begin(f.features), std::end(f.features), true);
                  f.width = 10;
                  f.height = 20;
              })),
              call("menubar,toolbar,scrollbars,resizable,status,location,directories,copyhistory,height=20,width=10"));
    // Address and name go into the first two arguments as given.
    EXPECT_EQ(windowOpen(with<WindowOpenFields>([](auto& f) { f.address = "a.html"; f.name = "okno"; })),
              "window.open(\"a.html\",\"okno\",\"\")" + QString(C));
}

TEST(ScriptsMarkup, DialogCalls)
{
    // Confirm and Alert use only the message and ignore the third argument; Prompt adds it as a
    // second argument even when it is empty.
    EXPECT_EQ(dialogCall(DialogKind::Confirm, "Na pewno?", "x"), "confirm(\"Na pewno?\")");
    EXPECT_EQ(dialogCall(DialogKind::Alert, "Uwaga", "x"), "alert(\"Uwaga\")");
    EXPECT_EQ(dialogCall(DialogKind::Prompt, "Imię:", ""), "prompt(\"Imię:\",\"\")");
    EXPECT_EQ(dialogCall(DialogKind::Prompt, "a\"b", "c"), "prompt(\"a\"b\",\"c\")");
}

TEST(ScriptsMarkup, BackgroundSound)
{
    // The brace fields are source, infinite flag and count. The count is written as LOOP even at
    // 0, INFINITE takes its place when the flag is set, and an empty source drops SRC.
    EXPECT_EQ(bgsound({"muzyka.mid", false, 0}), "<BGSOUND SRC=\"muzyka.mid\" LOOP=\"0\">" + QString(C));
    EXPECT_EQ(bgsound({"a.wav", true, 3}), "<BGSOUND SRC=\"a.wav\" LOOP=\"INFINITE\">" + QString(C));
    EXPECT_EQ(bgsound({"", false, 2}), "<BGSOUND LOOP=\"2\">" + QString(C));
}

TEST(ScriptsMarkup, FlashBlock)
{
    // The OBJECT opening line shared by every case, with codebase taken from kFlashCodebase.
    const QString object = QStringLiteral("<OBJECT CLASSID=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"")
        + kFlashCodebase + "\">\r";
    const QString embedTail = QStringLiteral(" pluginspage=\"") + kFlashPluginsPage
        + "\" type=\"application/x-shockwave-flash\"></EMBED></OBJECT>" + C;
    // Default fields still write both PARAM lines: the movie as an empty quoted value and the
    // quality as a bare VALUE=. EMBED then carries no SRC or QUALITY.
    EXPECT_EQ(flash({}), object + "<PARAM NAME=movie VALUE=\"\">\r<PARAM NAME=quality VALUE=>\r<EMBED" + embedTail);
    // The brace fields are movie, quality, play and loop. Each flag adds its own PARAM line with
    // "true", and EMBED repeats the source and the quality.
    EXPECT_EQ(flash({"film.swf", "auto high", true, true}),
              object
                  + "<PARAM NAME=movie VALUE=\"film.swf\">\r<PARAM NAME=quality VALUE=\"auto high\">\r"
                    "<PARAM NAME=\"PLAY\" VALUE=\"true\">\r<PARAM NAME=\"LOOP\" VALUE=\"true\">\r"
                    "<EMBED SRC=\"film.swf\" QUALITY=\"auto high\""
                  + embedTail);
    // A quality with a blank is one value in quotes; the others stay bare.
    const std::pair<QString, QString> qualities[] = {
        {"high", "VALUE=high>"}, {"low", "VALUE=low>"}, {"auto low", "VALUE=\"auto low\">"}, {"auto high", "VALUE=\"auto high\">"}, {"", "VALUE=>"}};
    // Only the quality PARAM line is checked here, so each case stays independent of the EMBED
    // part.
    for (const auto& [quality, written] : qualities)
        EXPECT_TRUE(flash({"f.swf", quality, false, false}).contains("<PARAM NAME=quality " + written + "\r"))
            << quality.toStdString();
    // The plug-in is fetched over a protected connection.
    EXPECT_TRUE(QString(kFlashCodebase).startsWith("https://"));
    EXPECT_TRUE(QString(kFlashCodebase).endsWith("#version=5,0,0,0"));
    EXPECT_TRUE(QString(kFlashPluginsPage).startsWith("https://"));
}

TEST(ScriptsMarkup, HorizontalRule)
{
    // The default rule has size 1, width 100% and NOSHADE. Turning percent off writes the width as
    // a plain number, and a zero width or size drops that attribute. Shaded removes NOSHADE, and
    // ALIGN comes first. STYLE and the extra text follow NOSHADE; the extra keeps its leading
    // blank, so two blanks appear.
    const std::pair<RuleFields, QString> cases[] = {
        {{}, "<HR SIZE=\"1\" WIDTH=\"100%\" NOSHADE>"},
        {with<RuleFields>([](auto& f) { f.percent = false; f.width = 300; }), "<HR SIZE=\"1\" WIDTH=\"300\" NOSHADE>"},
        {with<RuleFields>([](auto& f) { f.width = 0; f.size = 0; }), "<HR NOSHADE>"},
        {with<RuleFields>([](auto& f) { f.shaded = true; f.align = "CENTER"; }), "<HR ALIGN=\"CENTER\" SIZE=\"1\" WIDTH=\"100%\">"},
        {with<RuleFields>([](auto& f) { f.style = "color: red"; f.extra = " ID=\"r\""; }),
         "<HR SIZE=\"1\" WIDTH=\"100%\" NOSHADE STYLE=\"color: red\"  ID=\"r\">"},
    };
    for (const auto& [fields, expected] : cases)
        EXPECT_EQ(rule(fields), expected + C);
}
