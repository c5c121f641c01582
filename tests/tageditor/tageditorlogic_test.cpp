/*
 * Unit tests of TagEditorLogic's pure functions, which need no window. They cover building tag
 * text from rows, default values taken from a description, which value commands a row's name
 * allows, the tag box names and which tags are void.
 */
#include "editor/tageditor/tageditorlogic.h"
#include "tests/support/kit.h"

#include <gtest/gtest.h>

namespace {

using TagEditorLogic::Row;

TEST(TagEditorLogic, AssignBuildsTheStartTagAndTheEndTagWhenThereIsNoSelection)
{
    // The caret mark expected in assignText's output.
    const QChar caret(0xE000);
    // A row holds name, value and an optional flag. The flag makes NOWRAP written bare, while
    // ALIGN with an empty value and no flag is left out.
    const QList<Row> rows = {{"WIDTH", "50"}, {"ALIGN", ""}, {"NOWRAP", "", true}, {"onClick", "go()"}};
    struct Case {
        const char* tag;
        bool selection;
        QString text;
    };
    // The end tag repeats the name in the case given. A selection or a void name such as IMG or br
    // means no end tag.
    const Case cases[] = {
        {"TD", false, QString("<TD WIDTH=\"50\" NOWRAP onClick=\"go()\">") + caret + "</TD>"},
        {"td", false, QString("<td WIDTH=\"50\" NOWRAP onClick=\"go()\">") + caret + "</td>"},
        {"TD", true, QString("<TD WIDTH=\"50\" NOWRAP onClick=\"go()\">") + caret},
        {"IMG", false, QString("<IMG WIDTH=\"50\" NOWRAP onClick=\"go()\">") + caret},
        {"br", false, QString("<br WIDTH=\"50\" NOWRAP onClick=\"go()\">") + caret},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TagEditorLogic::assignText(c.tag, rows, c.selection), c.text) << c.tag;
    // A "|" in a value is the value's, not the caret's.
    EXPECT_EQ(TagEditorLogic::assignText("A", {{"TITLE", "a||b"}}, true), QString("<A TITLE=\"a||b\">") + caret);
    // No rows gives just the name in brackets.
    EXPECT_EQ(TagEditorLogic::startTag("P", {}), "<P>");
}

TEST(TagEditorLogic, DefaultValuesComeFromTheDescriptionsExamples)
{
    // Examples follow "(np. " up to ")", are split at commas and lose their blanks, so "Times New
    // Roman" becomes "TimesNewRoman"; the last five descriptions yield nothing.
    const std::pair<const char*, QStringList> cases[] = {
        {"Wyrównanie (np. left, center)", {"left", "center"}},
        {"Czcionka (np. Arial, Times New Roman)", {"Arial", "TimesNewRoman"}},
        {"Odstęp (np. &nbsp;)", {"&nbsp;"}},
        {"Nazwa (np. tu musisz wpisać)", {}},
        {"Bez przykładów", {}},
        {"Zdarzenie (kliknięcie)", {}},
        {"Nawias) za wcześnie (np. a, b", {}},
        {"Lista (np. not)", {}},
    };
    for (const auto& [description, values] : cases)
        EXPECT_EQ(TagEditorLogic::defaultValues(QString::fromUtf8(description)), values) << description;
    EXPECT_EQ(TagEditorLogic::menuCaption("&nbsp;"), "&&nbsp;");
}

TEST(TagEditorLogic, WhichValueCommandsARowAllows)
{
    struct Case {
        const char* name;
        bool file, color, style;
    };
    // The match depends on case: BACKGROUND allows a file but "background" does not, while "color"
    // and "liststyle" match in lowercase.
    const Case cases[] = {
        {"SRC", true, false, false},
        {"href", true, false, false},
        {"BACKGROUND", true, false, false},
        {"background", false, false, false},
        {"BGCOLOR", false, true, false},
        {"color", false, true, false},
        {"ALINK", false, true, false},
        {"vlink", false, false, false},
        {"STYLE", false, false, true},
        {"liststyle", false, false, true},
        {"WIDTH", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TagEditorLogic::allowsFile(c.name), c.file) << c.name;
        EXPECT_EQ(TagEditorLogic::allowsColor(c.name), c.color) << c.name;
        EXPECT_EQ(TagEditorLogic::allowsStyle(c.name), c.style) << c.name;
    }
}

TEST(TagEditorLogic, TheTagBoxNamesAndVoidTags)
{
    const QStringList& names = TagEditorLogic::tagBoxNames();
    EXPECT_EQ(names.size(), 105);
    EXPECT_EQ(names.mid(0, 6), QStringList({"A", "ABBR", "access", "ACRONYM", "ADDRESS", "anchor"}));
    // The list ends in "UL" twice, so the 105 names hold a duplicate.
    EXPECT_EQ(names.mid(100), QStringList({"TR", "TT", "U", "UL", "UL"}));
    EXPECT_TRUE(TagEditorLogic::isKnownTag("td"));
    EXPECT_TRUE(TagEditorLogic::isKnownTag("CARD"));
    EXPECT_FALSE(TagEditorLogic::isKnownTag("MARQUEE"));
    // isVoidTag ignores case and also covers "!--" and "!doctype".
    for (const char* v : {"!--", "!doctype", "iframe", "Meta", "INPUT", "br", "HR", "img", "FRAME"})
        EXPECT_TRUE(TagEditorLogic::isVoidTag(v)) << v;
    EXPECT_FALSE(TagEditorLogic::isVoidTag("TD"));
}

} // namespace
