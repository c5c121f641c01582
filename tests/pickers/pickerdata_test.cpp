/*
 * Checks the picker data readers on plain lines of text: tab-indented trees with depths, parents
 * and the text a node inserts, tab-separated special character rows, the function library's
 * category and block format, the listing and wrapping of fast-script files, and the error for a
 * missing picker file. Most inputs are built by split, so each reader gets a list of lines cut at
 * LF.
 */
#include "editor/dialogs/pickers/pickerdata.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Splits on LF only, so a CR stays in its line and a final LF gives an empty last line.
QStringList split(const char* text) { return QString::fromUtf8(text).split(u'\n'); }

TEST(TabTreeReader, DepthsParentsAndWhatANodeInserts)
{
    // Depth is the number of leading tabs, and parent is the index of the nearest earlier node one
    // level up, or -1 at the top: "onClick" at depth 2 gets parent 2, "Zdarzenia".
    const TabTree tree = TabTreeReader::read(split("JavaScript\n\talert(\"|\");\n\tZdarzenia\n\t\tonClick=\"|\"\nPHP\n\t<?php |?>"));
    ASSERT_TRUE(tree.ok());
    ASSERT_EQ(tree.nodes.size(), 6);
    const int depths[] = {0, 1, 1, 2, 0, 1};
    const int parents[] = {-1, 0, 0, 2, -1, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tree.nodes.at(i).depth, depths[i]) << i;
        EXPECT_EQ(tree.nodes.at(i).parent, parents[i]) << i;
    }
    // Top-level nodes insert nothing; any deeper node its own text, even
    // one with children.
    EXPECT_FALSE(TabTreeReader::snippet(tree, 0));
    EXPECT_FALSE(TabTreeReader::snippet(tree, 4));
    EXPECT_EQ(TabTreeReader::snippet(tree, 1), QString("alert(\"|\");"));
    EXPECT_EQ(TabTreeReader::snippet(tree, 2), QString("Zdarzenia"));
    EXPECT_EQ(TabTreeReader::snippet(tree, 3), QString("onClick=\"|\""));
    // Index 6 is past the six nodes and gives no snippet either.
    EXPECT_FALSE(TabTreeReader::snippet(tree, 6));
}

TEST(TabTreeReader, AJumpOfTwoLevelsIsAnErrorAtItsLine)
{
    EXPECT_EQ(TabTreeReader::read(split("A\n\tb\n\t\t\tc")).badLine, 3);
    EXPECT_EQ(TabTreeReader::read(split("\tb")).badLine, 1);
}

TEST(SpecialCharacters, MissingFieldsAreEmpty)
{
    // Fields are split on tabs: the first is what is shown, the second the HTML and the fourth the
    // description; absent fields come out empty, as the one-field "x" row shows.
    const auto rows = SpecialCharacters::read(split("x\n©\t&copy;\n€\t&euro;\t&#8364;\tEuro"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].shown, "x");
    EXPECT_EQ(rows[0].html, "");
    EXPECT_EQ(rows[1].html, "&copy;");
    EXPECT_EQ(rows[1].description, "");
    EXPECT_EQ(rows[2].html, "&euro;");
    EXPECT_EQ(rows[2].description, "Euro");
}

// Functions are asked for with descriptions on, so each function line is followed by a description
// line that is not listed.
TEST(FunctionLibrary, CategoriesAndBlocks)
{
    struct Case {
        const char* file;
        QStringList categories;
        const char* category;
        QStringList functions;
    };
    const Case cases[] = {
        // A header line is passed over; categories only after empty lines.
        {"Nagłówek\n\nNapisy\nint strlen(string s)\nDługość.\nstring substr(string s)\nFragment.\n\nTablice\nint count(mixed v)\nLiczba.",
         {"Napisy", "Tablice"},
         "Tablice",
         {"int count(mixed v)"}},
        // Two empty lines in a row give an empty category.
        {"\nA\nint a()\nx\n\n\nB\nint b()\ny", {"A", ""}, "A", {"int a()"}},
        // A category named twice lists both blocks.
        {"\nA\nint a()\nx\n\nB\nint b()\ny\n\nA\nint c()\nz", {"A", "B", "A"}, "A", {"int a()", "int c()"}},
        // An empty description ends the block early.
        {"\nA\nint a()\n\nint b()\ny", {"A", "int b()"}, "A", {"int a()"}},
    };
    for (const Case& c : cases) {
        const QStringList lines = split(c.file);
        EXPECT_EQ(FunctionLibrary::categories(lines), c.categories) << c.file;
        EXPECT_EQ(FunctionLibrary::functions(lines, QString::fromUtf8(c.category), true), c.functions) << c.file;
    }
    // Without descriptions every non-empty line is a function.
    EXPECT_EQ(FunctionLibrary::functions(split("\nA\nf()\ng()\n\nB\nh()"), "A", false), QStringList({"f()", "g()"}));
}

// The second category when there are two or more, the only one when there is one, and an empty
// string for an empty list.
TEST(FunctionLibrary, OpensOnTheSecondCategoryOrTheOnlyOne)
{
    EXPECT_EQ(FunctionLibrary::openingCategory({"A", "B", "C"}), "B");
    EXPECT_EQ(FunctionLibrary::openingCategory({"A"}), "A");
    EXPECT_EQ(FunctionLibrary::openingCategory({}), "");
}

// The files are made empty by opening them for writing; only names ending in ".js" in any case are
// listed, so the text file and "c.js.bak" are left out.
TEST(FastScripts, ListsJsFilesSortedAndWrapsThemWhole)
{
    const QString dir = Kit::tempDir();
    for (const char* name : {"b.js", "A.JS", "notes.txt", "c.js.bak"})
        QFile(dir + "/" + name).open(QIODevice::WriteOnly);
    const auto entries = FastScripts::list(dir);
    ASSERT_EQ(entries.size(), 2);
    // Names lose the extension and are sorted without regard to case, so "A" comes before "b",
    // while the path keeps the file name as written.
    EXPECT_EQ(entries[0].name, "A");
    EXPECT_EQ(entries[0].path, dir + "/A.JS");
    EXPECT_EQ(entries[1].name, "b");

    // The caret goes after the element, so "||" stays whole.
    EXPECT_EQ(FastScripts::element("\r\nif (a || b) x();\r\n"),
              QString("<SCRIPT LANGUAGE=\"JavaScript\"><!--\r\nif (a || b) x();\r\n--></SCRIPT>") + QChar(0xE000));
}

TEST(PickerFiles, AMissingFileIsAnErrorNamingIt)
{
    try {
        // readLines throws std::runtime_error for the missing file; if it returns instead, FAIL
        // marks the test failed.
        PickerFiles::readLines(Kit::tempDir() + "/brak.dat");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("brak.dat"), std::string::npos);
    }
}

} // namespace
