/*
 * Tests the behaviour of DocumentEditor, a widget built around a QsciScintilla, through its public
 * calls and through synthetic key events. Positions are 1-based TextPos (line, column) pairs
 * counted in UTF-16 characters, and offsets are indices into text(). The tests cover line-end
 * normalisation to LF, undo grouping, search and replace flags, bookmarks, signals, handing keys
 * over to window shortcuts, the completion pop-up and printing. Each test builds its own editor.
 * Some reach the Scintilla child through findChild or focusProxy to read gap or scroll state that
 * the wrapper does not expose. Parameterised suites keep their cases as structs of UTF-8 C
 * strings, which are converted with fromUtf8.
 */
#include "editor/text/documenteditor.h"

#include "tests/support/kit.h"

#include <Qsci/qsciscintilla.h>
#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <iterator>

// Lets GoogleTest print a TextPos in failure messages as (line,column) instead of as raw bytes.
void PrintTo(const TextPos& p, std::ostream* os) { *os << "(" << p.line << "," << p.column << ")"; }

namespace {

// One caret case: set is passed to setCaret, expected is where the caret must end after clamping,
// word is what wordAtCaret must return, and name becomes the test's suffix.
struct CaretCase {
    const char* name;
    TextPos set;
    TextPos expected;
    const char* word;
};

// "zażółć gęślą" / "jaźń" / "": Polish letters are one column each.
// QTest::keyClicks takes ASCII only.
void typeText(QWidget* w, const QString& text)
{
    // Each QChar goes out as a press and release pair with key code 0 and the character as the
    // event text, so letters that keyClicks cannot send still arrive as typed text.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

const QString PolishText = QStringLiteral("zażółć gęślą\njaźń\n");

class CaretTest : public ::testing::TestWithParam<CaretCase> { };

// Checks the clamped caret and the word under it, and that offsetOf and positionOf round-trip at
// that caret.
TEST_P(CaretTest, CountsPolishLettersAsOneColumn)
{
    const CaretCase& c = GetParam();
    DocumentEditor e;
    e.loadText(PolishText);
    e.setCaret(c.set);
    EXPECT_EQ(e.caret(), c.expected);
    EXPECT_EQ(e.wordAtCaret(), QString::fromUtf8(c.word));
    EXPECT_EQ(e.positionOf(e.offsetOf(e.caret())), e.caret());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaretTest,
    ::testing::Values(CaretCase {"start", {1, 1}, {1, 1}, "zażółć"},
                      CaretCase {"insideWord", {1, 4}, {1, 4}, "zażółć"},
                      CaretCase {"rightAfterWord", {1, 7}, {1, 7}, "zażółć"},
                      CaretCase {"secondWord", {1, 10}, {1, 10}, "gęślą"},
                      CaretCase {"endOfLine", {1, 13}, {1, 13}, "gęślą"},
                      CaretCase {"pastEndOfLineIsClamped", {1, 40}, {1, 13}, "gęślą"},
                      CaretCase {"secondLine", {2, 3}, {2, 3}, "jaźń"},
                      CaretCase {"emptyLastLine", {3, 1}, {3, 1}, ""},
                      CaretCase {"pastLastLineIsClamped", {9, 2}, {3, 1}, ""},
                      CaretCase {"lineZeroIsClamped", {0, 1}, {1, 1}, "zażółć"}),
    [](const auto& info) { return std::string(info.param.name); });

// A NUL inside the text must survive loading, selection, replacement and undo.
TEST(DocumentEditor, ANulByteEndsNeitherTheTextNorTheSelection)
{
    DocumentEditor e;
    const QString text = QStringLiteral("<p>przed") + QChar(0) + QStringLiteral("po</p>\nżółw");
    e.loadText(text);
    EXPECT_EQ(e.text(), text);
    // Column 4 is just past "<p>"; {2,3} ends after "żó".
    e.setSelection(TextPos {1, 4}, TextPos {2, 3});
    // A command that wraps the selection puts back what it read.
    const QString selected = e.selectedText();
    EXPECT_EQ(selected, QStringLiteral("przed") + QChar(0) + QStringLiteral("po</p>\nżó"));
    e.replaceSelection(QStringLiteral("<b>") + selected + QStringLiteral("</b>"));
    EXPECT_EQ(e.text(), QStringLiteral("<p><b>przed") + QChar(0) + QStringLiteral("po</p>\nżó</b>łw"));
    EXPECT_EQ(e.caret(), (TextPos {2, 7}));
    EXPECT_FALSE(e.hasSelection());
    e.undo();
    EXPECT_EQ(e.text(), text);
}

// Checks utf8Pieces, which hands out the text's UTF-8 bytes as the two sides of Scintilla's gap
// buffer.
TEST(DocumentEditor, TheTextsTwoPiecesAreItsBytesAndReadingThemMovesNothingButACutCharacter)
{
    DocumentEditor e;
    QString text;
    for (int line = 0; line < 2000; ++line)
        text += QStringLiteral("wiersz %1: zażółć gęślą jaźń\n").arg(line);
    e.loadText(text);
    // The underlying Scintilla widget, used to read and move the gap directly.
    auto* sci = e.findChild<QsciScintilla*>();
    ASSERT_NE(sci, nullptr);
    // SCI_GETGAPPOSITION returns the byte offset of the gap.
    const auto gap = [sci] { return sci->SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION); };
    // Typing in the middle leaves the buffer's gap there.
    e.setCaret(1000, 5);
    e.replaceSelection(QStringLiteral("ż"));
    const long typedAt = gap();
    ASSERT_GT(typedAt, 0);
    DocumentEditor::Utf8Pieces pieces = e.utf8Pieces();
    // Taking the pieces must not move the gap, and the first piece ends exactly at it.
    EXPECT_EQ(gap(), typedAt);
    EXPECT_EQ(pieces.first.size(), typedAt);
    QByteArray bytes = pieces.first.toByteArray() + pieces.second.toByteArray();
    // Together the two pieces are the whole text in UTF-8.
    EXPECT_EQ(bytes, e.text().toUtf8());

    // A gap inside a letter (as a read of a range from there leaves it) would
    // cut the letter for the writers: the text comes in one piece.
    // "wiersz 0: za" then "ż": the gap goes to the blank after "zażółć"
    // with a letter typed there, and then into the "ż".
    const long inside = long(e.text().toUtf8().indexOf("ż")) + 1;
    ASSERT_EQ(inside, 13);
    // An insertion of "x" at byte 30 first moves the gap away from byte 13.
    sci->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 30UL, "x");
    // Reading a range that starts at byte 13 leaves the gap there, between the two bytes of "ż",
    // as the next assertion confirms.
    sci->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(inside), 30L);
    ASSERT_EQ(gap(), inside);
    pieces = e.utf8Pieces();
    // With the gap inside a letter, utf8Pieces returns everything in the first piece and an empty
    // second one.
    EXPECT_TRUE(pieces.second.isEmpty());
    EXPECT_EQ(pieces.first.toByteArray(), e.text().toUtf8());
}

TEST(DocumentEditor, SelectionAndOffsetsCountCharactersNotBytes)
{
    DocumentEditor e;
    e.loadText(PolishText);
    e.setSelection(TextPos {1, 3}, TextPos {2, 3});
    EXPECT_EQ(e.selectedText(), QStringLiteral("żółć gęślą\nja"));
    EXPECT_EQ(e.selectionStart(), (TextPos {1, 3}));
    EXPECT_EQ(e.selectionEnd(), (TextPos {2, 3}));
    EXPECT_EQ(e.caret(), (TextPos {2, 3}));
    EXPECT_EQ(e.anchor(), (TextPos {1, 3}));
    // Offsets are indices into text().
    EXPECT_EQ(e.offsetOf(TextPos {2, 3}), e.text().indexOf(u"źń"));
    // "zażółć " is 7 characters, so "g" is column 8 and "ś" column 10.
    EXPECT_EQ(e.positionOf(e.text().indexOf(u"ślą")), (TextPos {1, 10}));
    EXPECT_EQ(e.textRange(TextPos {1, 8}, TextPos {1, 13}), QStringLiteral("gęślą"));
    EXPECT_EQ(e.lineCount(), 3);
    EXPECT_EQ(e.line(2), QStringLiteral("jaźń"));
    // The line length excludes the LF; lines() includes the empty third line.
    EXPECT_EQ(e.lineLength(1), 12);
    EXPECT_EQ(e.lines(), (QStringList {QStringLiteral("zażółć gęślą"), QStringLiteral("jaźń"), QString()}));
}

TEST(DocumentEditor, ReplacingTheSelectionIsOneUndoStep)
{
    DocumentEditor e;
    e.loadText(QStringLiteral("<p>stary tekst</p>"));
    // Columns 4 to 15 cover "stary tekst", the 11 characters after "<p>".
    e.setSelection(TextPos {1, 4}, TextPos {1, 15});
    // CR and CRLF in the inserted text both become LF, giving three lines.
    e.replaceSelection(QStringLiteral("nowy\rwiersz\r\nźdźbło"));
    EXPECT_EQ(e.text(), QStringLiteral("<p>nowy\nwiersz\nźdźbło</p>"));
    EXPECT_EQ(e.caret(), (TextPos {3, 7}));
    EXPECT_TRUE(e.isModified());
    ASSERT_TRUE(e.canUndo());
    e.undo();
    EXPECT_EQ(e.text(), QStringLiteral("<p>stary tekst</p>"));
    EXPECT_FALSE(e.canUndo()) << "the replacement took more than one undo step";
    // A single undo returns to the state left by loadText, which therefore counts as unmodified.
    EXPECT_FALSE(e.isModified());
    e.redo();
    EXPECT_EQ(e.text(), QStringLiteral("<p>nowy\nwiersz\nźdźbło</p>"));
}

// beginUndoStep and endUndoStep merge the edits between them into one step.
TEST(DocumentEditor, SeveralEditsInOneUndoStep)
{
    DocumentEditor e;
    e.loadText(QStringLiteral("abc"));
    e.beginUndoStep();
    e.setCaret(1, 2);
    e.replaceSelection(QStringLiteral("X"));
    // After "X" the line is "aXbc", so column 5 is its end.
    e.setCaret(1, 5);
    e.replaceSelection(QStringLiteral("Y"));
    e.endUndoStep();
    EXPECT_EQ(e.text(), QStringLiteral("aXbcY"));
    e.undo();
    EXPECT_EQ(e.text(), QStringLiteral("abc"));
}

// deleteStretches takes {offset, length} pairs in UTF-16 units. Each pair applies to the text left
// by the pairs before it.
TEST(DocumentEditor, StretchesAreDeletedOneStepEachInTheTextTheEarlierOnesLeft)
{
    DocumentEditor e;
    // A letter outside the BMP counts two units; neighbouring one-character
    // deletions at one place stay steps of their own.
    const QString start = QStringLiteral("\U0001F600ż<b>\nx<<y");
    e.loadText(start);
    e.setCaret(1, 1);
    QSignalSpy changed(&e, &DocumentEditor::textChanged);
    // With the emoji at 0–1 and ż at 2, {3,3} removes "<b>", giving "😀ż\nx<<y". Then "<" is at
    // offset 5 twice in a row.
    e.deleteStretches({{3, 3}, {5, 1}, {5, 1}});
    EXPECT_EQ(e.text(), QStringLiteral("\U0001F600ż\nxy"));
    // Listeners run once, not once per stretch (thousands of tags).
    EXPECT_EQ(changed.count(), 1);
    // Offset 5 is between x and y, where the last deletion happened.
    EXPECT_EQ(e.caretOffset(), 5);
    EXPECT_TRUE(e.isModified());
    // Three undos, one per stretch, even for the two identical deletions at one spot.
    e.undo();
    EXPECT_EQ(e.text(), QStringLiteral("\U0001F600ż\nx<y"));
    e.undo();
    EXPECT_EQ(e.text(), QStringLiteral("\U0001F600ż\nx<<y"));
    e.undo();
    EXPECT_EQ(e.text(), start);
    EXPECT_FALSE(e.canUndo());
}

// A selection of 100000+ characters is replaced by texts that share a lot with it. Each result
// must still be exact and must undo in one step.
TEST(DocumentEditor, ATextHoldingALargeSelectionWholeReplacesItAsOneUndoStep)
{
    // A page selected and given back with markup around it, or not whole.
    QString page;
    // Every row ends with an emoji, and a NUL comes before the tail, so length and NUL handling
    // are exercised.
    for (int i = 0; page.size() < 100000; ++i)
        page += QStringLiteral("<p>wiersz %1: zażółć \U0001F600</p>\n").arg(i);
    page += QChar(0) + QStringLiteral("koniec");
    const QString before = QStringLiteral("przed ");
    const QString after = QStringLiteral(" po");
    // Each case names the replacement text it exercises.
    const struct {
        const char* name;
        QString with;
    } cases[] = {
        {"around", QStringLiteral("<P style=\"color: red\">") + page + QStringLiteral("</p>")},
        {"after only", page + QStringLiteral("\r\n<BR>")},
        {"before only", QStringLiteral("<div>\r") + page},
        {"twice", page + page},
        {"same", page},
        {"not whole", page.left(page.size() - 1) + QStringLiteral("X")},
        {"shorter", page.mid(10)},
        // Insertions through the page: each line end marked, in either line end.
        {"breaks", QString(page).replace(u'\n', QStringLiteral("<BR>\n")) + QStringLiteral("<BR>\n")},
        {"breaks, CR LF", QString(page).replace(u'\n', QStringLiteral("<BR>\r\n"))},
        {"letters through it", QString(page).replace(QStringLiteral("wiersz"), QStringLiteral("wiąersz\U0001F601"))},
        {"out of order", QString(page).replace(QStringLiteral("wiersz 1:"), QStringLiteral(":wiersz 1"))},
        {"changed through it", QString(page).replace(QStringLiteral("ż"), QStringLiteral("<b>z</b>"))},
    };
    // Every case gets a fresh editor, so undo history does not carry over between cases.
    for (const auto& c : cases) {
        DocumentEditor e;
        e.loadText(before + page + after);
        // The selection covers exactly the page, taken from offsets just past "przed " and just
        // before " po".
        e.setSelection(e.positionOf(int(before.size())), e.positionOf(int(before.size() + page.size())));
        // The expected text is the replacement with its CR and CRLF turned into LF, as
        // replaceSelection does.
        const QString with = DocumentEditor::normaliseLineEnds(c.with);
        e.replaceSelection(c.with);
        EXPECT_EQ(e.text(), before + with + after) << c.name;
        // The caret ends right after the inserted text, counted after normalisation.
        EXPECT_EQ(e.caretOffset(), before.size() + with.size()) << c.name;
        EXPECT_FALSE(e.hasSelection()) << c.name;
        e.undo();
        EXPECT_EQ(e.text(), before + page + after) << c.name;
        // One undo must restore the page and leave nothing more to undo.
        EXPECT_FALSE(e.canUndo()) << c.name << ": more than one undo step";
        e.redo();
        EXPECT_EQ(e.text(), before + with + after) << c.name;
    }
}

// Adding "<BR>" before each LF across a large selection must keep bookmarks on their lines and
// undo in one step.
TEST(DocumentEditor, LineEndsMarkedThroughALargeSelectionKeepItsLinesBookmarksAndUndo)
{
    // A selection from the second line to the middle of the last one, which
    // has no line end; empty lines among the others.
    QString page = QStringLiteral("przed\n");
    for (int i = 0; page.size() < 100000; ++i)
        page += i % 7 ? QStringLiteral("wiersz %1: zażółć \U0001F600\n").arg(i) : QStringLiteral("\n");
    page += QStringLiteral("ostatni bez końca");
    DocumentEditor e;
    e.loadText(page);
    // The last line number, the one without an LF.
    const int last = e.lineCount();
    // Lines 2, 9, 16 ... are empty: a bookmark on one, on the line after
    // one and on lines among others, far from the rest.
    const TextPos marks[] = {{3, 3}, {last / 2, 1}, {last, 4}, {702, 1}, {703, 5}, {1000, 2}, {1001, 1}};
    for (int n = 1; n <= int(std::size(marks)); ++n)
        e.setBookmark(n, marks[n - 1]);
    const auto bookmarksStay = [&](const char* when) {
        for (int n = 1; n <= int(std::size(marks)); ++n)
            EXPECT_EQ(e.bookmark(n), marks[n - 1]) << when << ", bookmark " << n;
    };
    e.setSelection({2, 1}, {last, 9});
    const QString selected = e.selectedText();
    // Every selected LF stays and gains "<BR>" before it. The extra final "<BR>\n" splits the last
    // line, so mark {last,4}, before the split, keeps its line.
    const QString with = QString(selected).replace(u'\n', QStringLiteral("<BR>\n")) + QStringLiteral("<BR>\n");
    e.replaceSelection(with);
    // The first 6 characters are "przed\n"; the text after the old selection follows unchanged.
    const QString expected = page.left(6) + with + page.mid(6 + selected.size());
    EXPECT_EQ(e.text(), expected);
    EXPECT_EQ(e.caretOffset(), 6 + with.size());
    // The bookmarks stay on their lines; the last line is the one split.
    bookmarksStay("marked");
    e.undo();
    EXPECT_EQ(e.text(), page);
    EXPECT_FALSE(e.canUndo());
    // The caret where the selection ended.
    EXPECT_EQ(e.caret(), (TextPos {last, 9}));
    bookmarksStay("undone");
    e.redo();
    EXPECT_EQ(e.text(), expected);
    bookmarksStay("redone");
}

// One line-end case: input text and the expected LF-only result.
struct EolCase {
    const char* name;
    const char* input;
    const char* expected;
};

class LineEndTest : public ::testing::TestWithParam<EolCase> { };

// Every way text enters the editor (normaliseLineEnds, loadText, replaceSelection, setText) must
// produce the same LF-only text.
TEST_P(LineEndTest, LoadedAndInsertedTextKeepsLfOnly)
{
    const EolCase& c = GetParam();
    const QString input = QString::fromUtf8(c.input);
    const QString expected = QString::fromUtf8(c.expected);
    EXPECT_EQ(DocumentEditor::normaliseLineEnds(input), expected);

    DocumentEditor loaded;
    loaded.loadText(input);
    EXPECT_EQ(loaded.text(), expected);
    // Each LF starts a line, so n LFs make n + 1 lines.
    EXPECT_EQ(loaded.lineCount(), expected.count(u'\n') + 1);

    DocumentEditor inserted;
    inserted.loadText(QStringLiteral("[]"));
    inserted.setCaret(1, 2);
    inserted.replaceSelection(input);
    EXPECT_EQ(inserted.text(), u'[' + expected + u']');
    // advanced is applied to the raw input and must count CR and CRLF as one break each. For
    // "a\r\r\nb" from {1,2} it gives {3,2}, after "b".
    EXPECT_EQ(inserted.caret(), DocumentEditor::advanced(TextPos {1, 2}, input));

    DocumentEditor replaced;
    replaced.loadText(QStringLiteral("x"));
    replaced.setText(input);
    EXPECT_EQ(replaced.text(), expected);
}

// "a\n\rb" gives two breaks: an LF followed by CR is not one pair.
INSTANTIATE_TEST_SUITE_P(Cases, LineEndTest,
                         ::testing::Values(EolCase {"loneCr", "a\rb", "a\nb"}, EolCase {"crLf", "a\r\nb", "a\nb"},
                                           EolCase {"loneLf", "a\nb", "a\nb"},
                                           EolCase {"crThenCrLf", "a\r\r\nb", "a\n\nb"},
                                           EolCase {"lfCr", "a\n\rb", "a\n\nb"},
                                           EolCase {"trailingCrLf", "ś\r\n", "ś\n"},
                                           EolCase {"mixedBuilderOutput", "<TR>\r<TD>\r\n</TD>\n</TR>",
                                                    "<TR>\n<TD>\n</TD>\n</TR>"}),
                         [](const auto& info) { return std::string(info.param.name); });

// In column mode a block is selected; replacing it treats the range between its corners as plain
// text.
TEST(DocumentEditor, ARectangularSelectionIsReplacedAsTheStreamBetweenItsCorners)
{
    QWidget window;
    auto* e = new DocumentEditor(&window);
    window.resize(400, 300);
    window.show();
    e->loadText(QStringLiteral("abcd\nefgh\nijkl"));
    // The window must be shown and focused so the shift-arrow keys extend a rectangular selection.
    e->setColumnSelectionMode(true);
    e->setFocus();
    e->setCaret(1, 2);
    QTest::keyClick(e->focusProxy(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(e->focusProxy(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(e->selectedText(), QStringLiteral("b\nf")) << "the column mode did not select a block";
    e->replaceSelection(QStringLiteral("X"));
    // The stream from (1,2) to (2,3) gives way to the text, once.
    EXPECT_EQ(e->text(), QStringLiteral("aXgh\nijkl"));
    // Removing "bcd\nef" and inserting "X" is one undo step.
    e->undo();
    EXPECT_EQ(e->text(), QStringLiteral("abcd\nefgh\nijkl"));
}

// One word case: line text, 1-based column, and the expected word there.
struct WordCase {
    const char* line;
    int column;
    const char* word;
};

class WordAtCaretTest : public ::testing::TestWithParam<WordCase> { };

TEST_P(WordAtCaretTest, FindsTheRunOfWordCharacters)
{
    DocumentEditor e;
    e.loadText(QString::fromUtf8(GetParam().line));
    EXPECT_EQ(e.wordAt(TextPos {1, GetParam().column}), QString::fromUtf8(GetParam().word));
}

// A column just past a word still finds it ("str_replace" is 11 characters, and 12 finds it). "$",
// blanks and an empty line give "". Polish letters are word characters.
INSTANTIATE_TEST_SUITE_P(Cases, WordAtCaretTest,
                         ::testing::Values(WordCase {"include(\"inc\");", 11, "inc"},
                                           WordCase {"str_replace($a);", 1, "str_replace"},
                                           WordCase {"str_replace($a);", 12, "str_replace"},
                                           WordCase {"$zmienna = 1;", 1, ""},
                                           WordCase {"$zmienna = 1;", 2, "zmienna"},
                                           WordCase {"a  b", 3, ""},
                                           WordCase {"źdźbło trawy", 4, "źdźbło"},
                                           WordCase {"<table border=1>", 4, "table"},
                                           WordCase {"", 1, ""}));

// setExtraWordCharacters adds "-" to the word characters, so "font-size" becomes one word.
TEST(DocumentEditor, ExtraWordCharactersJoinWords)
{
    DocumentEditor e;
    e.loadText(QStringLiteral("font-size"));
    EXPECT_EQ(e.wordAt(TextPos {1, 2}), QStringLiteral("font"));
    e.setExtraWordCharacters(QStringLiteral("-"));
    EXPECT_EQ(e.wordAt(TextPos {1, 2}), QStringLiteral("font-size"));
}

// --- Search ---

struct FindCase {
    const char* name;
    const char* text;
    TextPos caret;
    const char* what;
    // Bitwise OR of DocumentEditor search flags, kept as an int so table rows can combine the
    // shorthands below.
    int flags;
    bool found;
    // Expected selection start and end; they are ignored when found is false.
    TextPos start; // of the selection found
    TextPos end;
};

class FindTest : public ::testing::TestWithParam<FindCase> { };

// Runs one find from the given caret and checks the selection it makes.
TEST_P(FindTest, SelectsTheOccurrence)
{
    const FindCase& c = GetParam();
    DocumentEditor e;
    e.loadText(QString::fromUtf8(c.text));
    e.setCaret(c.caret);
    const bool found = e.find(QString::fromUtf8(c.what), DocumentEditor::SearchFlags(c.flags));
    ASSERT_EQ(found, c.found);
    if (!found) {
        // A miss must leave the caret where it was.
        EXPECT_EQ(e.caret(), c.caret) << "a failed search moved the caret";
        return;
    }
    EXPECT_EQ(e.selectionStart(), c.start);
    EXPECT_EQ(e.selectionEnd(), c.end);
    const bool backward = c.flags & DocumentEditor::Backward;
    // Forward, the caret ends at the match's end; backward, at its start. A repeated find
    // therefore moves on past it.
    EXPECT_EQ(e.caret(), backward ? c.start : c.end);
}

// Plain int shorthands for the flags, used in case tables.
constexpr int MC = DocumentEditor::MatchCase;
constexpr int WW = DocumentEditor::WholeWord;
constexpr int BW = DocumentEditor::Backward;
constexpr int SO = DocumentEditor::SelectionOnly;

// A caret inside a match skips that match (forwardFromCaret, nothingAfterCaret), and there is no
// wrap-around. Backward from {1,8} finds the match ending at the caret, but from {1,3} it finds
// nothing starting at it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTest,
    ::testing::Values(FindCase {"forwardFromCaret", "Ala ala ala", {1, 2}, "ala", 0, true, {1, 5}, {1, 8}},
                      FindCase {"ignoresCaseOfPolishLetters", "x ŻÓŁW", {1, 1}, "żółw", 0, true, {1, 3}, {1, 7}},
                      FindCase {"matchCase", "ALA ala", {1, 1}, "ala", MC, true, {1, 5}, {1, 8}},
                      FindCase {"matchCaseMisses", "ALA", {1, 1}, "ala", MC, false, {}, {}},
                      FindCase {"wholeWord", "alarm ala", {1, 1}, "ala", WW, true, {1, 7}, {1, 10}},
                      FindCase {"wholeWordNextToPolishLetter", "alaś ala", {1, 1}, "ala", WW, true, {1, 6}, {1, 9}},
                      FindCase {"nextLine", "abc\nxabc", {1, 2}, "abc", 0, true, {2, 2}, {2, 5}},
                      FindCase {"nothingAfterCaret", "abc def", {1, 3}, "abc", 0, false, {}, {}},
                      FindCase {"backward", "ala ala ala", {1, 8}, "ala", BW, true, {1, 5}, {1, 8}},
                      FindCase {"backwardPreviousLine", "ala\nxyz", {2, 2}, "ala", BW, true, {1, 1}, {1, 4}},
                      FindCase {"backwardNothingBefore", "x ala", {1, 3}, "ala", BW, false, {}, {}},
                      FindCase {"emptyPattern", "abc", {1, 1}, "", 0, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// U+FEFF at the start of the text or of a line stays an ordinary one-column character.
TEST(DocumentEditor, AU_FEFFIsTextWhereverAPieceOfTheTextStartsWithIt)
{
    const QChar mark(0xFEFF);
    const QString page = QString(mark) + QStringLiteral("a\n") + mark + QStringLiteral("b");
    DocumentEditor e;
    e.loadText(page);
    EXPECT_EQ(e.text(), page);
    EXPECT_EQ(e.line(1), QString(mark) + u'a');
    EXPECT_EQ(e.line(2), QString(mark) + u'b');
    e.setSelection(TextPos {2, 1}, TextPos {2, 3});
    EXPECT_EQ(e.selectedText(), QString(mark) + u'b');
}

// Repeated finds walk through the occurrences and stop at the end without wrapping.
TEST(DocumentEditor, FindAgainWalksThroughTheOccurrences)
{
    DocumentEditor e;
    e.loadText(QStringLiteral("ab ab\nab"));
    QList<TextPos> seen;
    // A failing find leaves the last match selected.
    while (e.find(QStringLiteral("ab"), {}))
        seen.append(e.selectionStart());
    EXPECT_EQ(seen, (QList<TextPos> {{1, 1}, {1, 4}, {2, 1}}));
    seen.clear();
    while (e.find(QStringLiteral("ab"), DocumentEditor::Backward))
        seen.append(e.selectionStart());
    EXPECT_EQ(seen, (QList<TextPos> {{1, 4}, {1, 1}}));
}

TEST(DocumentEditor, SelectionOnlySearchesInsideTheSelection)
{
    DocumentEditor e;
    e.loadText(QStringLiteral("kot kot kot"));
    // Columns 5 to 12 cover the second and third "kot".
    e.setSelection(TextPos {1, 5}, TextPos {1, 12});
    ASSERT_TRUE(e.find(QStringLiteral("kot"), DocumentEditor::SelectionOnly));
    EXPECT_EQ(e.selectionStart(), (TextPos {1, 5}));
    e.setSelection(TextPos {1, 2}, TextPos {1, 7});
    // Columns 2 to 7 hold "ot ko"; partial overlaps with occurrences do not count.
    EXPECT_FALSE(e.find(QStringLiteral("kot"), DocumentEditor::SelectionOnly));
}

struct ReplaceAllCase {
    const char* name;
    const char* text;
    TextPos caret;
    const char* what;
    const char* with;
    int flags;
    // The number replaceAll must return.
    int count;
    const char* result;
};

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceAllCase> { };

TEST_P(ReplaceAllTest, ReplacesFromTheCaretAndEnds)
{
    // Replaces every occurrence from the caret, checks the count and text, then checks that a
    // single undo restores everything.
    const ReplaceAllCase& c = GetParam();
    DocumentEditor e;
    e.loadText(QString::fromUtf8(c.text));
    e.setCaret(c.caret);
    const int count = e.replaceAll(QString::fromUtf8(c.what), QString::fromUtf8(c.with),
                                   DocumentEditor::SearchFlags(c.flags));
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(e.text(), QString::fromUtf8(c.result));
    if (count > 0) {
        e.undo();
        EXPECT_EQ(e.text(), QString::fromUtf8(c.text)) << "replace all took more than one undo step";
    }
}

// Replacements that contain the pattern are not searched again: "a" → "aa" makes 3 replacements,
// not a loop. Without MatchCase, case folding joins "ſ" with "s" and U+212A with "K". Overlapping
// "aa" in "aaaaa" is taken from the left, giving "bba".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(
        ReplaceAllCase {"growingReplacementEnds", "a a\na", {1, 1}, "a", "aa", 0, 3, "aa aa\naa"},
        ReplaceAllCase {"replacementHoldsThePattern", "xax", {1, 1}, "a", "bab", 0, 1, "xbabx"},
        ReplaceAllCase {"onlyAfterTheCaret", "a b a b a", {1, 4}, "a", "c", 0, 2, "a b c b c"},
        ReplaceAllCase {"backwardOnlyBeforeTheCaret", "a b a b a", {1, 6}, "a", "aa", BW, 2, "aa b aa b a"},
        ReplaceAllCase {"ignoringCase", "Żaba ŻABA żaba", {1, 1}, "żaba", "ropucha", 0, 3, "ropucha ropucha ropucha"},
        ReplaceAllCase {"wholeWords", "ala alarm ala", {1, 1}, "ala", "Ola", WW, 2, "Ola alarm Ola"},
        ReplaceAllCase {"byNothing", "a-b-c", {1, 1}, "-", "", 0, 2, "abc"},
        ReplaceAllCase {"multiLineReplacement", "a;b", {1, 1}, ";", ";\r\n", 0, 1, "a;\nb"},
        ReplaceAllCase {"noOccurrence", "abc", {1, 1}, "x", "y", 0, 0, "abc"},
        ReplaceAllCase {"ignoringCaseOfAsciiBesidePolishLetters", "ćStrona STRONA\nstronaś", {1, 1}, "strona", "x", 0, 3, "ćx x\nxś"},
        ReplaceAllCase {"ignoringCaseBackward", "Ab ab AB", {1, 9}, "ab", "c", BW, 3, "c c c"},
        ReplaceAllCase {"ignoringCaseWholeWords", "Ab żab AB abc", {1, 1}, "ab", "c", WW, 2, "c żab c abc"},
        ReplaceAllCase {"longSFoldsIntoS", "ſtop Stop", {1, 1}, "stop", "x", 0, 2, "x x"},
        ReplaceAllCase {"longSBeforeTheCaretStays", "ſtop stop STOP", {1, 2}, "stop", "x", 0, 2, "ſtop x x"},
        ReplaceAllCase {"kelvinSignFoldsIntoK", "\u212Aot kot", {1, 1}, "KOT", "pies", 0, 2, "pies pies"},
        ReplaceAllCase {"matchingCase", "Żaba żaba ŻABA żaba", {1, 1}, "żaba", "ropucha", MC, 2, "Żaba ropucha ŻABA ropucha"},
        ReplaceAllCase {"matchingCaseOverlappingOccurrences", "aaaaa\naa", {1, 1}, "aa", "b", MC, 3, "bba\nb"},
        ReplaceAllCase {"matchingCaseAfterTheCaret", "zł zł\nzł", {1, 3}, "zł", "złoty", MC, 2, "zł złoty\nzłoty"},
        ReplaceAllCase {"wholeWordsBesidePolishLetters", "ala ąala alaś ala", {1, 1}, "ala", "X", MC | WW, 2, "X ąala alaś X"},
        ReplaceAllCase {"backwardMatchingCase", "a b a b a", {1, 6}, "a", "aa", MC | BW, 2, "aa b aa b a"},
        ReplaceAllCase {"backwardWholeWords", "kot kotek kot", {1, 14}, "kot", "pies", MC | WW | BW, 2, "pies kotek pies"}),
    [](const auto& info) { return std::string(info.param.name); });

// Replacing inside a selection moves its end by each change in length.
TEST(DocumentEditor, ReplaceAllInsideTheSelectionFollowsItsGrowingEnd)
{
    DocumentEditor e;
    e.loadText(QStringLiteral("a a a a"));
    e.setSelection(TextPos {1, 3}, TextPos {1, 6});
    // The two "a" inside columns 3–6 become "aaa", so the end moves to 3 + 7 = 10.
    EXPECT_EQ(e.replaceAll(QStringLiteral("a"), QStringLiteral("aaa"), DocumentEditor::SelectionOnly), 2);
    EXPECT_EQ(e.text(), QStringLiteral("a aaa aaa a"));
    EXPECT_EQ(e.selectionStart(), (TextPos {1, 3}));
    EXPECT_EQ(e.selectionEnd(), (TextPos {1, 10}));
    // Made from its end, the selection keeps the caret at its end.
    e.setSelection(TextPos {1, 10}, TextPos {1, 3});
    EXPECT_EQ(e.replaceAll(QStringLiteral("aaa"), QStringLiteral("b"), DocumentEditor::SelectionOnly), 2);
    EXPECT_EQ(e.text(), QStringLiteral("a b b a"));
    EXPECT_EQ(e.selectionStart(), (TextPos {1, 3}));
    EXPECT_EQ(e.caret(), (TextPos {1, 3}));
    // "b b" is 3 characters, so the selection is now 3 to 6, with the caret still at its start.
    EXPECT_EQ(e.selectionEnd(), (TextPos {1, 6}));
}

// replaceAll must not move the caret or scroll the view, whichever direction it goes.
TEST(DocumentEditor, ReplaceAllLeavesCaretAndViewWhereTheyWere)
{
    DocumentEditor e;
    e.resize(400, 300);
    e.show();
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QStringLiteral("kot %1 kot").arg(i);
    e.loadText(lines.join(u'\n'));
    // The Scintilla widget is read for the first visible line.
    auto* sci = qobject_cast<QsciScintillaBase*>(e.focusProxy());
    ASSERT_NE(sci, nullptr);
    e.setCaret(1000, 3);
    e.ensureCaretVisible();
    const long top = sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    ASSERT_GT(top, 900);
    QSignalSpy moved(&e, &DocumentEditor::caretMoved);

    // Forwards, every change lies after the caret.
    EXPECT_EQ(e.replaceAll(QStringLiteral("kot"), QStringLiteral("pies"), {}), 4001);
    EXPECT_EQ(e.caret(), (TextPos {1000, 3}));
    EXPECT_EQ(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), top);
    EXPECT_EQ(moved.count(), 0);

    // Backwards, the caret keeps its place in the text as it grows before it.
    e.setCaret(1000, 9);
    moved.clear();
    EXPECT_EQ(e.replaceAll(QStringLiteral("kot"), QStringLiteral("kotek"), DocumentEditor::Backward), 1999);
    EXPECT_EQ(e.line(1000), QStringLiteral("kotek 999 pies"));
    // "kot" grew to "kotek" before the caret, so column 9 becomes 11. caretMoved reports this
    // once.
    EXPECT_EQ(e.caret(), (TextPos {1000, 11}));
    EXPECT_EQ(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), top);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.first().first().value<TextPos>(), (TextPos {1000, 11}));
}

// The caret put on the last line of a freshly loaded page stays in view when
// the first paint finds a long line and the horizontal scroll bar comes up
// over that last line; the first key then types without scrolling the view.
TEST(DocumentEditor, TheCaretStaysInViewWhenTheHorizontalScrollBarComesUp)
{
    DocumentEditor e;
    e.resize(400, 300);
    e.show();
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << (i % 5 == 0 ? QStringLiteral("długi wiersz %1 ").arg(i).repeated(20) : QStringLiteral("kot %1").arg(i));
    e.loadText(lines.join(u'\n'));
    auto* sci = qobject_cast<QsciScintilla*>(e.focusProxy());
    ASSERT_NE(sci, nullptr);
    e.setCaret(1500, 1);
    e.ensureCaretVisible();
    const long caretLine = 1499;
    const auto caretShown = [&] {
        const long first = sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        return caretLine >= first && caretLine < first + sci->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    };
    ASSERT_TRUE(caretShown());
    // On the last line shown, so the scroll bar's coming covers it.
    ASSERT_EQ(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)
                  + sci->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN) - 1,
              caretLine);
    // The scroll bar appears only after layout and painting, so the test polls for it.
    QTRY_VERIFY_WITH_TIMEOUT(sci->horizontalScrollBar()->isVisible(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(caretShown(), 10000);
    const long first = sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    QTest::keyClick(sci, Qt::Key_X);
    EXPECT_EQ(e.line(1500), QStringLiteral("xkot 1499"));
    EXPECT_EQ(sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), first);
}

// replaceNext replaces the first occurrence after the caret and does not wrap.
TEST(DocumentEditor, ReplaceNextReplacesTheOccurrenceAfterTheCaret)
{
    DocumentEditor e;
    e.loadText(QStringLiteral("kot kot"));
    e.setCaret(1, 2);
    ASSERT_TRUE(e.replaceNext(QStringLiteral("kot"), QStringLiteral("pies"), {}));
    EXPECT_EQ(e.text(), QStringLiteral("kot pies"));
    // "kot pies" is 8 characters, so the caret is at column 9.
    EXPECT_EQ(e.caret(), (TextPos {1, 9}));
    EXPECT_FALSE(e.replaceNext(QStringLiteral("kot"), QStringLiteral("pies"), {}));
}

// A read-only page keeps its text, and neither replace claims it changed
// anything: each way replace-all searches (bytes with or without case, or
// the text itself), and one at a time.
TEST(DocumentEditor, AReadOnlyPageIsNeitherReplacedNorReportedReplaced)
{
    // all picks replaceAll or replaceNext. The flags and patterns send replaceAll down its
    // different search paths, as the case names show.
    const struct {
        const char* name;
        const char* what;
        int flags;
        bool all;
    } cases[] = {
        {"allMatchingCase", "kot", MC, true},
        {"allIgnoringCaseOnBytes", "KOT", 0, true},
        {"allIgnoringCaseOnText", "żaba", 0, true},
        {"allBackwardWholeWords", "kot", BW | WW, true},
        {"allInTheSelection", "kot", SO, true},
        {"next", "kot", 0, false},
        {"nextBackward", "żaba", BW, false},
    };
    // Each case finds something from the selection below, searched or not.
    const QString text = QStringLiteral("kot Żaba kot\nżaba kot żaba");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentEditor e;
        e.loadText(text);
        e.setSelection(TextPos {1, 10}, TextPos {2, 5});
        e.setReadOnly(true);
        const auto flags = DocumentEditor::SearchFlags(c.flags);
        if (c.all)
            EXPECT_EQ(e.replaceAll(QString::fromUtf8(c.what), QStringLiteral("pies"), flags), 0);
        else
            EXPECT_FALSE(e.replaceNext(QString::fromUtf8(c.what), QStringLiteral("pies"), flags));
        EXPECT_EQ(e.text(), text);
        EXPECT_FALSE(e.isModified());
        EXPECT_FALSE(e.canUndo());
        EXPECT_EQ(e.selectionStart(), (TextPos {1, 10}));
        EXPECT_EQ(e.selectionEnd(), (TextPos {2, 5}));

        // Writable again, the same replace goes through.
        e.setReadOnly(false);
        if (c.all)
            EXPECT_GT(e.replaceAll(QString::fromUtf8(c.what), QStringLiteral("pies"), flags), 0);
        else
            EXPECT_TRUE(e.replaceNext(QString::fromUtf8(c.what), QStringLiteral("pies"), flags));
        EXPECT_NE(e.text(), text);
    }
}

// --- State and signals ---

TEST(DocumentEditor, ModifiedFlagFollowsEditsAndSavePoints)
{
    // modificationChanged fires only when the flag really changes. Loading while unmodified emits
    // nothing, and loading after an edit clears undo and emits one.
    DocumentEditor e;
    QSignalSpy spy(&e, &DocumentEditor::modificationChanged);
    e.loadText(QStringLiteral("abc"));
    EXPECT_FALSE(e.isModified());
    EXPECT_EQ(spy.count(), 0);
    e.replaceSelection(QStringLiteral("x"));
    EXPECT_TRUE(e.isModified());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    e.setModified(false);
    EXPECT_FALSE(e.isModified());
    ASSERT_EQ(spy.count(), 2);
    e.setModified(true);
    EXPECT_TRUE(e.isModified());
    EXPECT_EQ(spy.count(), 3);
    e.loadText(QStringLiteral("nowy"));
    EXPECT_FALSE(e.isModified());
    EXPECT_FALSE(e.canUndo());
    EXPECT_EQ(spy.count(), 4);
}

// Typing emits textChanged at once and reports the caret. Insert toggles overwrite mode and emits
// each change.
TEST(DocumentEditor, StatusSignalsForCaretAndInsertMode)
{
    QWidget window;
    auto* e = new DocumentEditor(&window);
    window.show();
    e->loadText(QStringLiteral("ąę\nx"));
    e->setFocus();
    QSignalSpy caret(e, &DocumentEditor::caretMoved);
    QSignalSpy overwrite(e, &DocumentEditor::overwriteModeChanged);
    QSignalSpy changed(e, &DocumentEditor::textChanged);
    QTest::keyClick(e->focusProxy(), Qt::Key_X);
    EXPECT_EQ(changed.count(), 1) << "typing did not tell of the change at once";
    // The x went in before "ąę", so the caret is at column 2.
    EXPECT_EQ(caret.last().at(0).value<TextPos>(), (TextPos {1, 2}));
    e->undo();
    EXPECT_EQ(changed.count(), 2);
    QTest::keyClick(e->focusProxy(), Qt::Key_Right);
    QTest::keyClick(e->focusProxy(), Qt::Key_Right);
    ASSERT_FALSE(caret.isEmpty());
    // After undo, two Right presses pass "ąę" and reach column 3.
    EXPECT_EQ(caret.last().at(0).value<TextPos>(), (TextPos {1, 3}));
    QTest::keyClick(e->focusProxy(), Qt::Key_Insert);
    ASSERT_EQ(overwrite.count(), 1);
    EXPECT_TRUE(overwrite.at(0).at(0).toBool());
    EXPECT_TRUE(e->overwriteMode());
    QTest::keyClick(e->focusProxy(), Qt::Key_Insert);
    EXPECT_EQ(overwrite.count(), 2);
    EXPECT_FALSE(e->overwriteMode());
}

// The '>' is already in the text when characterTyped fires. The handler inserts "</b>" and
// restores the caret, so the following "ż" lands between "<b>" and "</b>".
TEST(DocumentEditor, TypedCharacterLandsAfterWhatTheHandlerInserted)
{
    QWidget window;
    auto* e = new DocumentEditor(&window);
    window.show();
    e->setFocus();
    // A closing-tag helper: on '>' put "</b>" after the caret.
    QObject::connect(e, &DocumentEditor::characterTyped, e, [e](QChar c) {
        if (c != u'>')
            return;
        const TextPos at = e->caret();
        e->replaceSelection(QStringLiteral("</b>"));
        e->setCaret(at);
    });
    typeText(e->focusProxy(), QStringLiteral("<b>ż"));
    EXPECT_EQ(e->text(), QStringLiteral("<b>ż</b>"));
    EXPECT_EQ(e->caret(), (TextPos {1, 5}));
}

// releaseKey hands a key from the editor's own bindings to the window's shortcuts; other keys with
// Ctrl stay the editor's.
TEST(DocumentEditor, ReleasedKeysReachTheWindowsCommandsAndTheOthersStayTheEditors)
{
    QMainWindow window;
    auto* e = new DocumentEditor(&window);
    window.setCentralWidget(e);
    window.show();
    QApplication::setActiveWindow(&window);
    e->setFocus();
    e->loadText(QStringLiteral("pierwsza\ndruga"));
    // Sends a ShortcutOverride event and reports whether the editor accepted it, that is, whether
    // it would keep the key from the shortcuts.
    const auto claimed = [e](const QKeySequence& key) {
        const QKeyCombination k = key[0];
        QKeyEvent override(QEvent::ShortcutOverride, k.key(), k.keyboardModifiers());
        // Qt events start out accepted, so the event is marked ignored first; acceptance
        // afterwards then comes from the receiver.
        override.ignore();
        QApplication::sendEvent(e->focusProxy(), &override);
        return override.isAccepted();
    };
    // Scintilla binds these to line cut, transpose, duplicate, lower case, word deletion, undo...
    const QList<QKeySequence> keys = {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_T),
                                      QKeySequence(Qt::CTRL | Qt::Key_D), QKeySequence(Qt::CTRL | Qt::Key_U),
                                      QKeySequence(Qt::CTRL | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_Z),
                                      QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_V),
                                      QKeySequence(Qt::CTRL | Qt::Key_Y)};
    // Until a window takes them they are the editor's own.
    for (const QKeySequence& key : keys)
        EXPECT_TRUE(claimed(key)) << key.toString().toStdString() << " is not the editor's";
    e->setCaret(1, 1);
    Kit::key(e->focusProxy(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A is still the editor's select-all here.
    EXPECT_EQ(e->selectedText(), QStringLiteral("pierwsza\ndruga"));

    // Released, the editor does not claim them before the shortcuts are looked up...
    for (const QKeySequence& key : keys) {
        e->releaseKey(key);
        EXPECT_FALSE(claimed(key)) << key.toString().toStdString() << " is claimed by the editor";
    }
    // ...while caret movement with Ctrl stays the editor's.
    EXPECT_TRUE(claimed(QKeySequence(Qt::CTRL | Qt::Key_End)));
    e->setCaret(1, 1);
    Kit::key(e->focusProxy(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(e->caret(), (TextPos {2, 6}));

    // With a window that can be active (not under a bare X server), the actions fire.
    if (!QTest::qWaitForWindowActive(&window, 1000))
        return;
    for (const QKeySequence& key : keys) {
        QAction action(&window);
        action.setShortcut(key);
        window.addAction(&action);
        QSignalSpy triggered(&action, &QAction::triggered);
        Kit::key(e->focusProxy(), key[0].key(), key[0].keyboardModifiers());
        EXPECT_EQ(triggered.count(), 1) << key.toString().toStdString() << " stayed in the editor";
        window.removeAction(&action);
    }
    // The text is unchanged, so none of the released keys ran an editing command in the editor.
    EXPECT_EQ(e->text(), QStringLiteral("pierwsza\ndruga"));
}

// Bookmarks are numbered, have valid numbers from 1 to 9 (0 and 10 give none) and move with
// inserted lines.
TEST(DocumentEditor, BookmarksFollowTheirLines)
{
    DocumentEditor e;
    e.loadText(QStringLiteral("jeden\ndwa\ntrzy"));
    e.setCaret(2, 3);
    // Without a position, the bookmark is placed at the caret.
    e.setBookmark(1);
    e.setBookmark(9, TextPos {3, 2});
    EXPECT_EQ(e.bookmark(1), (TextPos {2, 3}));
    EXPECT_FALSE(e.bookmark(2).has_value());
    EXPECT_FALSE(e.gotoBookmark(2));
    e.setCaret(1, 1);
    e.replaceSelection(QStringLiteral("nowa\n"));
    EXPECT_EQ(e.bookmark(1), (TextPos {3, 3}));
    ASSERT_TRUE(e.gotoBookmark(9));
    EXPECT_EQ(e.caret(), (TextPos {4, 2}));
    e.setBookmark(1, TextPos {1, 1}); // setting again moves it
    EXPECT_EQ(e.bookmark(1), (TextPos {1, 1}));
    e.clearBookmark(1);
    EXPECT_FALSE(e.bookmark(1).has_value());
    EXPECT_FALSE(e.bookmark(0).has_value());
    EXPECT_FALSE(e.bookmark(10).has_value());
}

// Choosing a completion row emits its index and full row text and inserts nothing.
TEST(DocumentEditor, CompletionRowChosenByTheUser)
{
    QWidget window;
    auto* e = new DocumentEditor(&window);
    window.resize(400, 300);
    window.show();
    e->setFocus();
    QSignalSpy chosen(e, &DocumentEditor::completionChosen);
    const QStringList rows = {QStringLiteral("pomoc\t[pomoc kontekstowa]"), QStringLiteral("parametr\tborder\t")};
    e->showCompletion(rows);
    ASSERT_TRUE(e->completionVisible());
    // Down moves from row 0 to row 1.
    QTest::keyClick(e->focusProxy(), Qt::Key_Down);
    Kit::key(e->focusProxy(), Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_EQ(chosen.at(0).at(1).toString(), rows.at(1));
    EXPECT_TRUE(e->text().isEmpty()) << "the pop-up inserted text of its own";
}

// Printing to a PDF file must succeed and write a non-empty file.
TEST(DocumentEditor, PrintsToAFile)
{
    DocumentEditor e;
    e.loadText(QStringLiteral("<p>zażółć</p>\n"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = Kit::tempDir() + QStringLiteral("/druk.pdf");
    printer.setOutputFileName(path);
    EXPECT_TRUE(e.print(printer, QStringLiteral("[bez_nazwy]")));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

} // namespace
