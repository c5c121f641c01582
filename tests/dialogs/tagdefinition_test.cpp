/*
 * Checks the tag-definition reader against fixed line lists and small files on disk. readAll
 * parses one TagDefinition and reads it three ways: the dialog's attribute and event names, the
 * panel rows, and the completion lists, so one parameterised table compares all three. Further
 * tests cover value splitting and raw name lookup, code-page 1250 files with CRLF endings,
 * case-insensitive file names with path-escaping names refused, and completion lists that keep
 * their outputs when no file exists. The file ends with the script-function candidate table and
 * the per-dialog extra-attribute store, which is cleared before and after use.
 */
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/common/scriptfunctions.h"
#include "editor/dialogs/common/tagdefinition.h"
#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "tests/dialogs/qtprint.h"
#include "tests/support/kit.h"

#include <QDir>

namespace {

// Turns UTF-8 literals into a QStringList, so the tables can hold Polish text without casts; an
// empty initializer gives an empty list.
QStringList L(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out << QString::fromUtf8(l);
    return out;
}

// Everything the three readers take from one file, in one comparable text.
struct Readings {
    QStringList dialogNames;
    QStringList dialogEvents;
    QStringList panel;
    QString items;
    QString inserts;
};

// Parses once and reads the same definition three ways. Each panel row is flattened to "A:" or
// "E:", the name, a bar and the description, so an attribute and an event with the same name stay
// distinct.
Readings readAll(const QStringList& lines)
{
    const TagDefinition def = TagDefinitionFile::parse(lines);
    Readings r;
    for (const auto& a : def.attributes)
        r.dialogNames << a.name;
    for (const auto& e : def.events)
        r.dialogEvents << e.name;
    for (const auto& row : TagDefinitionFile::panelRows(def))
        r.panel << (row.event ? QStringLiteral("E:") : QStringLiteral("A:")) + row.name + QLatin1Char('|')
                + row.description;
    // Readings starts both strings empty, so the expected texts in the table are exactly what
    // tagLists writes.
    TagDefinitionFile::tagLists(def, r.items, r.inserts);
    return r;
}

// One table row: the input lines followed by what each reader must yield; what names the case in
// failure messages.
struct ReaderCase {
    const char* what;
    QStringList lines;
    QStringList dialogNames;
    QStringList dialogEvents;
    QStringList panel;
    const char* items;
    const char* inserts;
};

class TagReaders : public testing::TestWithParam<ReaderCase> { };

TEST_P(TagReaders, AllThreeReadersAgreeOnTheRecords)
{
    const ReaderCase& c = GetParam();
    const Readings r = readAll(c.lines);
    EXPECT_EQ(r.dialogNames, c.dialogNames) << c.what;
    EXPECT_EQ(r.dialogEvents, c.dialogEvents) << c.what;
    EXPECT_EQ(r.panel, c.panel) << c.what;
    EXPECT_EQ(r.items, QString::fromUtf8(c.items)) << c.what;
    EXPECT_EQ(r.inserts, QString::fromUtf8(c.inserts)) << c.what;
    // Completion shows row k of the items with row k of the inserts.
    EXPECT_EQ(r.items.count(u'\r'), r.inserts.count(u'\r')) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, TagReaders,
    testing::Values(
        ReaderCase {"ordinary file",
                    L({"Definicja IMG", "SRC", "not", "Adres obrazka", "ALIGN", "top|left", "Wyrównanie",
                       "ZDARZENIA", "onClick", "Kliknięcie", "onLoad", ""}),
                    L({"SRC", "ALIGN"}), L({"onClick", "onLoad"}),
                    L({"A:SRC|Adres obrazka (np. tu musisz wpisać)", "A:ALIGN|Wyrównanie (np. top, left)",
                       "E:onClick|Kliknięcie", "E:onLoad|"}),
                    "parametr\tSRC\t - Adres obrazka\rparametr\tALIGN\t - Wyrównanie\r"
                    "zdarzenie\tonClick\t - Kliknięcie\rzdarzenie\tonLoad\t - \r",
                    "SRC=\rALIGN=\ronClick=\ronLoad=\r"},
        ReaderCase {"no separator: every record is an attribute to the end",
                    L({"h", "A", "x", "opis A", "onClick", "not", "Kliknięcie"}),
                    L({"A", "onClick"}),
                    {},
                    L({"A:A|opis A (np. x)", "A:onClick|Kliknięcie (np. tu musisz wpisać)"}),
                    "parametr\tA\t - opis A\rparametr\tonClick\t - Kliknięcie\r",
                    "A=\ronClick=\r"},
        ReaderCase {"separator on a value line ends the record there",
                    L({"h", "A", "ZDARZENIA", "onX", "opis"}),
                    L({"A"}), L({"onX"}), L({"A:A|", "E:onX|opis"}),
                    "parametr\tA\t\rzdarzenie\tonX\t - opis\r", "A=\ronX=\r"},
        ReaderCase {"separator on a description line",
                    L({"h", "A", "1|2", "ZDARZENIA", "onX", "opis"}),
                    L({"A"}), L({"onX"}), L({"A:A|", "E:onX|opis"}),
                    "parametr\tA\t\rzdarzenie\tonX\t - opis\r", "A=\ronX=\r"},
        ReaderCase {"record with an empty name still ends a completion row",
                    L({"h", "", "not", "bez nazwy", "B", "not", "", "ZDARZENIA"}),
                    L({"", "B"}),
                    {},
                    L({"A:B|"}),
                    " - bez nazwy\rparametr\tB\t\r",
                    "\rB=\r"},
        ReaderCase {"odd number of event lines: the last description is empty",
                    L({"h", "ZDARZENIA", "onA", "a", "onB"}),
                    {},
                    L({"onA", "onB"}),
                    L({"E:onA|a", "E:onB|"}),
                    "zdarzenie\tonA\t - a\rzdarzenie\tonB\t - \r",
                    "onA=\ronB=\r"},
        ReaderCase {"empty value line and a||b keep their pieces in the examples",
                    L({"h", "A", "", "pusto", "B", "a||b", "trzy", "ZDARZENIA"}),
                    L({"A", "B"}),
                    {},
                    L({"A:A|pusto (np. )", "A:B|trzy (np. a, , b)"}),
                    "parametr\tA\t - pusto\rparametr\tB\t - trzy\r",
                    "A=\rB=\r"},
        ReaderCase {"header only", L({"h"}), {}, {}, {}, "", ""}));

// Only the exact text "not" means no values, so "Not" is a single value. An empty string yields
// one empty piece, and "a||b" yields three pieces.
TEST(TagDefinitionValues, ValueListsSplitAtEveryBar)
{
    EXPECT_EQ(TagDefinitionFile::splitValues(QStringLiteral("not")), QStringList());
    EXPECT_EQ(TagDefinitionFile::splitValues(QString()), QStringList({QString()}));
    EXPECT_EQ(TagDefinitionFile::splitValues(QStringLiteral("a||b")), QStringList({"a", "", "b"}));
    EXPECT_EQ(TagDefinitionFile::splitValues(QStringLiteral("Not")), QStringList({"Not"}));
}

TEST(TagDefinitionValues, LookupScansFromTheFirstLineAndTakesTheNext)
{
    const QStringList lines = L({"SRC", "ALT", "not", "opis", "SRC", "a|b", "opis SRC", "ZDARZENIA", "onClick", "ALT"});
    // The header equal to a name wins, as in the file's own reading.
    EXPECT_EQ(TagDefinitionFile::lookupValues(lines, "SRC"), QString("ALT"));
    EXPECT_EQ(TagDefinitionFile::lookupValues(lines, "opis"), QString("SRC"));
    EXPECT_EQ(TagDefinitionFile::lookupValues(lines, "onClick"), QString("ALT"));
    EXPECT_EQ(TagDefinitionFile::lookupValues(lines, "ALT"), QString("not"));
    EXPECT_EQ(TagDefinitionFile::lookupValues(lines, "alt"), std::nullopt);
    EXPECT_EQ(TagDefinitionFile::lookupValues(lines, "NIEMA"), std::nullopt);
    // A name on the last line has nothing after it.
    EXPECT_EQ(TagDefinitionFile::lookupValues(L({"h", "X"}), "X"), QString());
}

// Each test starts from a fresh program folder; write puts the bytes under the data folder
// "definicje" using the caller's file name.
class TagDefinitionFiles : public testing::Test {
protected:
    void SetUp() override { Kit::freshProgramDir(); }
    void write(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(DataPaths::data("definicje"));
        ASSERT_TRUE(TextFile::writeBytes(DataPaths::data("definicje/") + name, bytes));
    }
};

TEST_F(TagDefinitionFiles, CodePage1250AndCrLfWithoutPhantomLastLine)
{
    // The trailing CRLF must not add an empty fifth line; if it did, the event's description would
    // be shifted.
    write("qq.tdfa", Codec::encode1250(QStringLiteral("nagłówek\r\nZDARZENIA\r\nonZażółć\r\nŹdźbło gęśli\r\n")));
    QStringList lines;
    ASSERT_EQ(TagDefinitionFile::readLines("qq", &lines), TagDefinitionFile::Status::Loaded);
    EXPECT_EQ(lines, QStringList({"nagłówek", "ZDARZENIA", "onZażółć", "Źdźbło gęśli"}));
    const TagDefinition def = TagDefinitionFile::parse(lines);
    ASSERT_EQ(def.events.size(), 1);
    EXPECT_EQ(def.events[0].description, QStringLiteral("Źdźbło gęśli"));
}

TEST_F(TagDefinitionFiles, TagNamesAreFoundWithoutCaseAndUnsafeNamesFindNothing)
{
    write("qq.tdfa", "h\r\nA\r\nnot\r\nopis\r\n");
    // File names match without regard to case, so "QQ" and "qQ" both find qq.tdfa.
    EXPECT_TRUE(TagDefinitionFile::exists("QQ"));
    EXPECT_TRUE(TagDefinitionFile::exists("qQ"));
    // A document's "<../../x" must not steer the path out of the folder.
    write("../ucieczka.tdfa", "h\r\n");
    // The list includes separators of both kinds, dot names, an empty name and an embedded
    // newline. Every one must give an empty path and the Missing status, even though
    // ../ucieczka.tdfa really exists.
    for (const char* bad : {"../ucieczka", "..", ".", "", "a/b", "..\\ucieczka", "x\ny"}) {
        EXPECT_FALSE(TagDefinitionFile::exists(bad)) << bad;
        EXPECT_TRUE(TagDefinitionFile::path(bad).isEmpty()) << bad;
        QStringList lines;
        EXPECT_EQ(TagDefinitionFile::readLines(bad, &lines), TagDefinitionFile::Status::Missing) << bad;
    }
}

TEST_F(TagDefinitionFiles, CompletionListsLeaveOutputsAloneWithoutAFile)
{
    QString items = "stare", inserts = "stare";
    // With no file the call returns false and both outputs keep their text.
    EXPECT_FALSE(TagDefinitionFile::readTagLists("brak", items, inserts));
    EXPECT_EQ(items, "stare");
    EXPECT_EQ(inserts, "stare");
    write("qq.tdfa", "h\r\nA\r\nnot\r\n\r\n");
    EXPECT_TRUE(TagDefinitionFile::readTagLists("qq", items, inserts));
    // items is replaced, while inserts is appended to its old text "stare". A record whose value
    // is "not" and whose description is empty gives no " - " in items.
    EXPECT_EQ(items, "parametr\tA\t\r");
    EXPECT_EQ(inserts, "stareA=\r");
}

struct FunctionsCase {
    const char* what;
    QStringList lines;
    QStringList candidates;
};

// Each case pairs document lines with the exact candidates, in document order. A line with two
// hits gives two candidates, and the first of them still contains the second declaration. A hit at
// the end of a line takes its text from the next line.
class HandlerCandidates : public testing::TestWithParam<FunctionsCase> { };

TEST_P(HandlerCandidates, FollowTheNextWordRule)
{
    EXPECT_EQ(ListScriptFunctions(GetParam().lines), GetParam().candidates) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HandlerCandidates,
    testing::Values(
        FunctionsCase {"declaration", L({"function a(x)"}), L({" a(x)"})},
        FunctionsCase {"two in document order, any case",
                       L({"<script>", "", "function a(x) {", "}", "", "", "", "", "  Function Zmiana(p)", "</script>"}),
                       L({" a(x) {", " Zmiana(p)"})},
        FunctionsCase {"inside a word", L({"var functions = 3;"}), L({" 3;"})},
        FunctionsCase {"hit at the line end takes the next line's first word",
                       L({"x = function", "   licz(a)"}), L({" licz(a)"})},
        FunctionsCase {"next line without words is taken whole", L({"function", "{}"}), L({"{}"})},
        FunctionsCase {"two on one line", L({"function a(){}; function b(){}"}),
                       L({" a(){}; function b(){}", " b(){}"})},
        FunctionsCase {"nothing", L({"<p>tekst</p>"}), {}},
        FunctionsCase {"at the very end of the text", L({"function"}), L({"n"})}));

// The store is shared across tests, so clearAll runs at both ends. Setting an empty QString reads
// back as "", and a dialog that was never set also reads "".
TEST(ExtraAttributesStore, EachDialogKeepsItsOwnTextUntilReplaced)
{
    ExtraAttributes::clearAll();
    ExtraAttributes::set(ExtraAttributes::Dialog::Tobrwst, " ALT=\"x\"");
    ExtraAttributes::set(ExtraAttributes::Dialog::Tbody, " ID=\"b\"");
    EXPECT_EQ(ExtraAttributes::get(ExtraAttributes::Dialog::Tobrwst), " ALT=\"x\"");
    EXPECT_EQ(ExtraAttributes::get(ExtraAttributes::Dialog::Todnies), "");
    ExtraAttributes::set(ExtraAttributes::Dialog::Tobrwst, QString());
    EXPECT_EQ(ExtraAttributes::get(ExtraAttributes::Dialog::Tobrwst), "");
    EXPECT_EQ(ExtraAttributes::get(ExtraAttributes::Dialog::Tbody), " ID=\"b\"");
    // tagOf maps each dialog to its HTML tag name independently of any stored text.
    EXPECT_EQ(ExtraAttributes::tagOf(ExtraAttributes::Dialog::Tlinia), "hr");
    EXPECT_EQ(ExtraAttributes::tagOf(ExtraAttributes::Dialog::Ttbledit2), "table");
    ExtraAttributes::clearAll();
}

} // namespace
