/*
 * Checks the typing-aid rules on their own, with no window: the tag name before a caret column,
 * what one typed character asks of the editor under given options, that only the keys readsLine
 * names depend on the line, and how signatures, manual pages and completion lists are looked up.
 * Each test calls TypingRules directly and compares the fields it returns.
 */
#include "editor/typing/typingrules.h"
#include "tests/support/kit.h"

#include <gtest/gtest.h>

namespace {

// Each case is a line, a column and the expected tag name; an empty name means no open tag there,
// as in "<b>x", where the ">" has already closed it.
TEST(TypingRules, TagNameBeforeACaretColumn)
{
    struct Case {
        const char* line;
        int column;
        const char* name;
    };
    const Case cases[] = {
        {"<TABLE border=\"1\"", 17, "TABLE"}, // ">" asks up to the character before the caret
        {"<td", 3, "td"},
        {"<td ", 4, "td"},
        {"x <td width=1 ", 14, "td"},
        {"<b>x", 4, ""}, // closed by ">"
        {"<", 1, ""},
        {"abc", 3, ""},
        {"<!-- uwaga", 10, "!--"},
        {"</td", 4, "/td"},
        {"ąę<p", 4, "p"},
        // A blank asks with the character right of the caret included: a ">"
        // there closes the tag.
        {"<td>", 4, ""},
        {"<td >", 4, "td"},
    };
    // The streamed line and column name the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(TypingRules::tagNameBeforeCaret(QString::fromUtf8(c.line), c.column), QString::fromUtf8(c.name))
            << c.line << " @" << c.column;
    // Past the end counts as the end of the line.
    EXPECT_EQ(TypingRules::tagNameBeforeCaret("<td", 40), "td");
}

TEST(TypingRules, WhatATypedCharacterAsksFor)
{
    // All three aids on, then all three off.
    const TypingRules::Options on {true, true, true};
    const TypingRules::Options off {false, false, false};
    // Caret after the line's text (column = length + 1).
    auto typed = [](QChar c, const TypingRules::Options& o, const QString& line, const QString& word = {}) {
        return TypingRules::typed(c, o, line, int(line.size()) + 1, word);
    };
    EXPECT_EQ(typed('>', on, "<TABLE border=\"1\"").endTag, QString("|</TABLE>"));
    // A processing instruction is not exempt: "<?php" still gets a closing tag.
    EXPECT_EQ(typed('>', on, "<?php").endTag, QString("|</?php>")) << "kept: a processing instruction gets one too";
    // None of these lines gets an end tag, though closing is on; "<Hr" checks a mixed-case name.
    for (const char* none : {"<IMG src=\"a\"", "<br", "<Hr", "<!--", "</td", "<b>x", "<", "<meta x", "<input",
                             "<!DOCTYPE html", "<iframe", "<frame"})
        EXPECT_FALSE(typed('>', on, none).endTag) << none;
    EXPECT_FALSE(typed('>', off, "<TABLE").endTag);

    // Each partner keeps "|" before itself, so the caret stays between the pair.
    const std::pair<char, const char*> partners[] = {{'"', "|\""}, {'\'', "|'"}, {'(', "|)"}, {'{', "|}"}};
    for (const auto& [c, partner] : partners) {
        EXPECT_EQ(typed(c, on, "x").partner, QString(partner)) << c;
        EXPECT_FALSE(typed(c, off, "x").partner) << c;
    }
    // A bracket has no partner even with closing on.
    EXPECT_FALSE(typed('[', on, "x").partner);

    // With every option off, "(" still reports the word for the hint, and ")" still hides it.
    EXPECT_EQ(typed('(', off, "strlen", "strlen").hintWord, "strlen");
    EXPECT_TRUE(typed(')', off, "x").hideHint);

    // A blank after a known tag name attaches completion for that tag.
    const auto blank = typed(' ', on, "<td");
    EXPECT_TRUE(blank.attachCompletion);
    EXPECT_EQ(blank.completionTag, "td");
    // An unknown tag or a doctype still attaches completion, but with an empty tag.
    EXPECT_TRUE(typed(' ', on, "<nieznany").attachCompletion);
    EXPECT_EQ(typed(' ', on, "<nieznany").completionTag, "");
    EXPECT_EQ(typed(' ', on, "<!DOCTYPE").completionTag, "");
    EXPECT_FALSE(typed(' ', off, "<td").attachCompletion);
}

// The editor reads the caret's line only when readsLine says so: for every
// other key the effects must not depend on the line.
TEST(TypingRules, OnlyTheKeysThatReadTheLineDependOnIt)
{
    // All on, all off, and each option on alone.
    const TypingRules::Options optionSets[] = {{true, true, true}, {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}};
    const QString line = QStringLiteral("<td width=\"1\"");
    for (const TypingRules::Options& o : optionSets) {
        for (const char c : {'>', ' ', '"', '\'', '(', ')', '{', '<', 'a', '='}) {
            const auto read = TypingRules::typed(c, o, line, int(line.size()) + 1, QStringLiteral("strlen"));
            // The same key and word with an empty line and the caret at column 1.
            const auto unread = TypingRules::typed(c, o, QString(), 1, QStringLiteral("strlen"));
            const bool same = read.endTag == unread.endTag && read.hideHint == unread.hideHint
                && read.hintWord == unread.hintWord && read.partner == unread.partner
                && read.attachCompletion == unread.attachCompletion && read.completionTag == unread.completionTag;
            // readsLine must be true exactly when the line changes the result, so a key that reads
            // the line needlessly fails as well.
            EXPECT_EQ(TypingRules::readsLine(c, o), !same)
                << c << " tags " << o.closeTags << " quotes " << o.closeQuotes << " proposals " << o.attributeProposals;
        }
    }
}

TEST(TypingRules, SignatureAndManualPage)
{
    // Lookup matches whole function names: "len" is not found inside "strlen", and the "substr("
    // in a description does not beat the signature.
    const QStringList php = {"", "Napisy", "int strlen(string str)", "Długość napisu.", "string substr(string s)",
                             "Zwraca część jak substr(...)."};
    EXPECT_EQ(TypingRules::signatureFor(php, "strlen"), QString("int strlen(string str)"));
    EXPECT_EQ(TypingRules::signatureFor(php, "substr"), QString("string substr(string s)"));
    EXPECT_FALSE(TypingRules::signatureFor(php, "len"));
    EXPECT_FALSE(TypingRules::signatureFor(php, ""));
    // Underscores become hyphens inside "php\function." and ".html".
    EXPECT_EQ(TypingRules::manualPage("mysql_fetch_array"), "php\\function.mysql-fetch-array.html");
    EXPECT_EQ(TypingRules::manualPage(""), "");
}

TEST(TypingRules, CompletionListsStartWithTheTagsHelp)
{
    QStringList items, inserts;
    // A known tag yields true and two parallel lists: what the pop-up shows and what each row
    // inserts.
    ASSERT_TRUE(TypingRules::completionLists("td", items, inserts));
    ASSERT_EQ(items.size(), inserts.size());
    EXPECT_EQ(items.at(0), "pomoc\t[pomoc kontekstowa]");
    EXPECT_EQ(inserts.at(0), "@td");
    EXPECT_TRUE(inserts.contains("nowrap=") || inserts.contains("NOWRAP=")) << inserts.join(',').toStdString();
    QStringList before = items;
    // An unknown tag yields false and leaves the lists as they were.
    EXPECT_FALSE(TypingRules::completionLists("brak", items, inserts));
    EXPECT_EQ(items, before);
}

} // namespace
