// The markup commands through the real main window (insertion options, the
// inside-tag question, LastInserted), and their texts as plain functions.
#include "editor/documents/documents.h"
#include "editor/markup/markupcommands.h"
#include "editor/markup/markupcommandsbridge.h"
#include "editor/markup/markuptexts.h"
#include "editor/text/documenteditor.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLocale>
#include <QMenu>
#include <QTest>

namespace {

// Each test starts from a fresh program directory and a real MainWindow that reads its registry
// from there, has the markup commands installed and holds one new empty document; the ASSERT in
// SetUp stops the test before its body if no editor came up.
class MarkupCommandsInTheWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        MainOptions o;
        o.registryPath = Kit::registryPath();
        o.splashMs = 0;
        // The commands go into the options' entry points before the options are moved into the
        // window on the next line; o is not used after the move.
        InstallMarkupCommands(o.entryPoints);
        w = std::make_unique<MainWindow>(std::move(o));
        w->documents().NewDocument({});
        ASSERT_NE(w->CurrentEditor(), nullptr);
    }
    // The window is destroyed after each test, so nothing carries over into the next test's fresh
    // directory.
    void TearDown() override { w.reset(); }

    // Dereferences without a check: valid only while a document is open, which holds from SetUp
    // until a test closes all documents.
    DocumentEditor& editor() { return *w->CurrentEditor(); }
    // The text with "^" where the caret stands.
    QString shown()
    {
        const int at = editor().caretOffset();
        return editor().text().insert(at, u'^');
    }
    // "a slowo b" with "slowo" selected, or "a  b" with the caret between the blanks.
    void prepare(bool withSelection)
    {
        // Positions are (line, column) counted from 1, with an exclusive selection end: in "a
        // slowo b" columns 3 to 8 cover exactly "slowo", and column 3 of "a  b" sits between the
        // two blanks, at offset 2.
        editor().setText(withSelection ? QStringLiteral("a slowo b") : QStringLiteral("a  b"));
        if (withSelection)
            editor().setSelection({1, 3}, {1, 8});
        else
            editor().setCaret(1, 3);
    }
    // Commands are looked up by key in the window's command table; the table test asserts that the
    // result is true for every key it runs.
    bool run(const char* key) { return w->commands().run(QString::fromLatin1(key)); }

    std::unique_ptr<MainWindow> w;
};

// One row of kInserts: the command key, the text expected on each side of the caret, and whether a
// selected word ends up between the two texts or is replaced by them.
struct InsertCase {
    const char* key;
    const char* before; // inserted left of the caret
    const char* after; // and right of it
    bool wrapsSelection;
};

// Every command of fixed markup, with and without a selected word.
const InsertCase kInserts[] = {
    {"ylkonowalinia1Click", "<br>", "", false},
    {"Poniejdolewej1Click", "<br clear=\"left\">", "", false},
    {"Poniejdoprawej1Click", "<br clear=\"right\">", "", false},
    {"Poniejobamarginesy1Click", "<BR CLEAR=\"ALL\">", "", false},
    {"Spacjanbsp1Click", "&nbsp;", "", false},
    {"Poziomalinia1Click", "<HR>", "", false},
    {"Pustyznacznik1Click", "<", ">", false},
    {"Poletekstowe1Click", "<INPUT TYPE=\"TEXT\" NAME=\"", "\" VALUE=\"\">", false},
    {"Polehasa1Click", "<INPUT TYPE=\"PASSWORD\" NAME=\"", "\" VALUE=\"\">", false},
    {"Poleukryte1Click", "<INPUT TYPE=\"HIDDEN\" NAME=\"", "\" VALUE=\"\">", false},
    {"Opcjaradio1Click", "<INPUT TYPE=\"RADIO\" NAME=\"", "\" VALUE=\"\">", false},
    {"Opcjacheckbox1Click", "<INPUT TYPE=\"CHECKBOX\" NAME=\"", "\" VALUE=\"\">", false},
    {"PrzyciskWylij1Click", "<INPUT TYPE=\"SUBMIT\" NAME=\"", "\" VALUE=\"Ok\">", false},
    {"PrzyciskWyczy1Click", "<INPUT TYPE=\"RESET\" NAME=\"", "\" VALUE=\"Anuluj\">", false},
    {"ToolbarButton9756Click", "<?PHP", "\nPHP?>", false},
    {"schematszablonuaktualizujcegosi1Click",
     "<!--HEADER-->\nTutaj umiesc naglowek swojego szablonu\n<!--/HEADER-->\n\n<!--CursorPleaseHere-->\n\n"
     "<!--FOOTER-->\nTutaj umiesc stopke swojego szablonu\n<!--/FOOTER-->",
     "", false},
    {"zapytaniedowebmastera1Click", "%%zapytanie do webmastera, ktore zostanie zastapione podanym tekstem%%", "", false},
    {"Nowyakapit1Click", "<p>", "</p>", true},
    {"Dolewej1Click", "<P ALIGN=\"LEFT\">", "</P>", true},
    {"Narodek1Click", "<P ALIGN=\"CENTER\">", "</P>", true},
    {"Doprawej1Click", "<P ALIGN=\"RIGHT\">", "</P>", true},
    {"Justowanie1Click", "<P ALIGN=\"JUSTIFY\">", "</P>", true},
    {"ZnacznikSPAN1Click", "<SPAN>", "</SPAN>", true},
    {"FragmentdodanyINS1Click", "<INS>", "</INS>", true},
    {"FragmentusunietyDEL1Click", "<DEL>", "</DEL>", true},
    {"poziom11Click", "<H1>", "</H1>", true},
    {"poziom21Click", "<H2>", "</H2>", true},
    {"poziom31Click", "<H3>", "</H3>", true},
    {"poziom41Click", "<H4>", "</H4>", true},
    {"poziom51Click", "<H5>", "</H5>", true},
    {"poziom61Click", "<H6>", "</H6>", true},
    {"PogrubionyB1Click", "<B>", "</B>", true},
    {"PochylonyI1Click", "<I>", "</I>", true},
    {"PodkrelonyU1Click", "<U>", "</U>", true},
    {"PrzekreslonySTRIKE1Click", "<STRIKE>", "</STRIKE>", true},
    {"MigajcyBLINK1Click", "<BLINK>", "</BLINK>", true},
    {"CzcionkanieproporcjonalnaTT1Click", "<TT>", "</TT>", true},
    {"WiekszaczcionkaBIG1Click", "<BIG>", "</BIG>", true},
    {"MniejszaczcionkaSMALL1Click", "<SMALL>", "</SMALL>", true},
    {"ekstsformatowanyPRE1Click", "<PRE>", "</PRE>", true},
    {"IndeksgrnySUP1Click", "<SUP>", "</SUP>", true},
    {"IndeksdolnySUB1Click", "<SUB>", "</SUB>", true},
    {"WyrnionyEM1Click", "<EM>", "</EM>", true},
    {"MocnowyrnionySTRONG1Click", "<STRONG>", "</STRONG>", true},
    {"CytatodwolaniedoinnychrdelCITE1Click", "<cite>", "</cite>", true},
    {"DefinicjaDFN1Click", "<dfn>", "</dfn>", true},
    {"KodCODE1Click", "<code>", "</code>", true},
    {"PrzykadowewyjcieSAMP1Click", "<samp>", "</samp>", true},
    {"ekstwprowadzanyzklawiaturyKBD1Click", "<kbd>", "</kbd>", true},
    {"ZmiennaprogramuVAR1Click", "<var>", "</var>", true},
    {"SkrtABBR1Click", "<abbr>", "</abbr>", true},
    {"AkronimACRONYM1Click", "<acronym>", "</acronym>", true},
    {"CytatQ1Click", "<q>", "</q>", true},
    {"BlokcytatuBLOCKQUOTE1Click", "<blockquote>", "</blockquote>", true},
    {"FRAMESET1Click", "<frameset>", "</frameset>", true},
    {"FRAME1Click", "<frame>", "</frame>", true},
    {"NOFRAMES1Click", "<noframes>", "</noframes>", true},
    {"Pywajcaramka1Click", "<iframe>", "</iframe>", true},
    {"ElementlistyLI1Click", "<li>", "</li>", true},
    {"NumerowanaOL1Click", "<ol>", "</ol>", true},
    {"NienumerowanaUL1Click", "<ul>", "</ul>", true},
    {"DefinicyjnaDL1Click", "<dl>", "</dl>", true},
    {"abelaTABLE1Click", "<table>", "</table>", true},
    {"WierszTR1Click", "<tr>", "</tr>", true},
    {"NagwekTH1Click", "<th>", "</th>", true},
    {"KomrkaTD1Click", "<td>", "</td>", true},
    {"NagwekTHEAD1Click", "<thead>", "</thead>", true},
    {"ZawartoTBODY1Click", "<tbody>", "</tbody>", true},
    {"StopkaTFOOT1Click", "<tfoot>", "</tfoot>", true},
    {"KolumnyCOL1Click", "<col>", "</col>", true},
    {"GrupakolumnCOLGROUP1Click", "<colgroup>", "</colgroup>", true},
};

} // namespace

// The expected text is "a " + before + inner + "^" + after + " b". With a selection,
// PogrubionyB1Click gives "a <B>slowo^</B> b", while a non-wrapping row such as "<br>" replaces
// the word and gives "a <br>^ b"; without a selection both put their texts around the caret
// between the blanks.
TEST_F(MarkupCommandsInTheWindow, eachFixedCommandInsertsItsTextWithTheCaretWhereTheMarkupSaysWithAndWithoutASelection)
{
    for (const InsertCase& c : kInserts) {
        for (const bool selection : {true, false}) {
            prepare(selection);
            // The ASSERT stops the whole loop at the first key the window refuses, and names that
            // key.
            ASSERT_TRUE(run(c.key)) << c.key;
            const QString inner = selection && c.wrapsSelection ? QStringLiteral("slowo") : QString();
            const QString expected = QStringLiteral("a ") + QString::fromUtf8(c.before) + inner + u'^'
                + QString::fromUtf8(c.after) + QStringLiteral(" b");
            EXPECT_EQ(shown(), expected) << c.key << (selection ? " with a selection" : " without one");
        }
    }
}

// Kept out of the table because the caret sits inside the ACTION value of the opening tag while
// the selected word goes between the tags, which a before and after pair around one caret cannot
// describe.
TEST_F(MarkupCommandsInTheWindow, theFormSkeletonWrapsTheSelectionAndLeavesTheCaretInsideAction)
{
    prepare(true);
    run("Szkieletformularza1Click");
    EXPECT_EQ(shown(), QStringLiteral("a <FORM NAME=\"\" ACTION=\"^\" METHOD=\"POST\">slowo</FORM> b"));
}

// The selection covers the whole text, so the tags go at its very start and end; the expected text
// keeps both bars and puts the caret after the wrapped text, before the closing tag.
TEST_F(MarkupCommandsInTheWindow, aBarInTheSelectedTextStaysTextWhenTheSelectionIsWrapped)
{
    editor().setText(QStringLiteral("x || y"));
    editor().selectAll();
    run("PogrubionyB1Click");
    EXPECT_EQ(shown(), QStringLiteral("<B>x || y^</B>"));
}

// The second insertion lands after the first because the caret is left at the end of each inserted
// caption.
TEST_F(MarkupCommandsInTheWindow, thePhpVariablesInsertTheClickedCaptionWithoutItsAccelerator)
{
    editor().setText(QString());
    w->commands().action(QStringLiteral("HTTPCOOKIEVARS1"))->trigger();
    EXPECT_EQ(shown(), QStringLiteral("$_COOKIE[]^"));
    QAction* post = w->commands().action(QStringLiteral("HTTPPOSTVARS1"));
    post->setText(QStringLiteral("$_PO&ST[]"));
    // The caption comes from the row, which keeps no accelerator; one given
    // there would go too.
    post->trigger();
    EXPECT_EQ(shown(), QStringLiteral("$_COOKIE[]$_POST[]^"));
    // The variables submenu is found by object name; it holds five actions, and its menu action is
    // an entry of the document menu.
    QMenu* variables = w->findChild<QMenu*>(QStringLiteral("ZmiennePHP1"));
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(variables->actions().size(), 5);
    EXPECT_TRUE(w->findChild<QMenu*>("menu_doc")->actions().contains(variables->menuAction()));
}

TEST_F(MarkupCommandsInTheWindow, repeatingAfterTheEmptyTagInsertsItAgainWithTheCaretBetween)
{
    editor().setText(QString());
    QAction* repeat = w->commands().action(QStringLiteral("ostatnio_Wstawione"));
    // updateActions recomputes the enabled states, so it is called before each isEnabled check;
    // otherwise the action would still show its state from before the insertion.
    w->updateActions();
    // Nothing has been inserted in this window yet, so there is nothing to repeat.
    EXPECT_FALSE(repeat->isEnabled());
    run("Pustyznacznik1Click");
    w->updateActions();
    EXPECT_TRUE(repeat->isEnabled());
    // The caret now stands inside the brackets: the question comes first.
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::Yes, QStringLiteral("wewnątrz znacznika"));
    repeat->trigger();
    // Repeating "<>" with the caret between the brackets puts the pair inside itself: "<" + "<^>"
    // + ">" shows as "<<^>>".
    EXPECT_EQ(shown(), QStringLiteral("<<^>>"));
    // The options apply once more to the stored text.
    w->settings().EscapeDoubleQuotes = true;
    editor().setText(QString());
    run("Poletekstowe1Click");
    editor().setText(QString());
    // The Execute key runs the same repeat as the action triggered above, here with no question,
    // since the cleared document leaves the caret outside any tag.
    run("ostatnio_WstawioneExecute");
    // LastInserted holds the escaped text: it is escaped a second time.
    EXPECT_EQ(shown(), QStringLiteral(R"(<INPUT TYPE=\\"TEXT\\" NAME=\\"^\\" VALUE=\\"\\">)"));
}

// Column 9 of "<a href=>" is the ">" itself, so the caret stands before it, inside the open tag;
// answering No to the question leaves the text exactly as it was.
TEST_F(MarkupCommandsInTheWindow, thePhpBlockInsideAnOpenTagAsksTheInsideTagQuestion)
{
    editor().setText(QStringLiteral("<a href=>"));
    editor().setCaret(1, 9);
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::No, QStringLiteral("wewnątrz znacznika"));
    run("ToolbarButton9756Click");
    EXPECT_EQ(editor().text(), QStringLiteral("<a href=>"));
}

TEST_F(MarkupCommandsInTheWindow, pastingAsABulletedListGivesOneItemPerLineAndAsksNothing)
{
    editor().setText(QStringLiteral("przed\n"));
    editor().setCaret(2, 1);
    QApplication::clipboard()->setText(QStringLiteral("jeden\r\ndwa\r\ntrzy"));
    // Sets LastInserted through the services so the list commands can be checked to leave it
    // alone.
    w->services().InsertText(QStringLiteral("<b>|</b>"));
    const QString last = w->services().LastInserted();
    ASSERT_EQ(last, QStringLiteral("<b>|</b>"));
    // Inside a tag: the list goes in without the question.
    editor().setText(QStringLiteral("<p \n"));
    editor().setCaret(1, 3);
    // Each CRLF-ended clipboard line becomes one LI item ending in LF; the list goes in at the
    // caret, between "<p" and the blank, and the blank and the final LF follow it.
    run("naliste2Execute");
    EXPECT_EQ(editor().text(), QStringLiteral("<p<UL>\n<LI>jeden\n<LI>dwa\n<LI>trzy\n</UL>\n \n"));
    // LastInserted still holds the earlier text, so pasting as a list is not kept as an insertion
    // to repeat.
    EXPECT_EQ(w->services().LastInserted(), last);
    // A numbered one over a selection, the clipboard ending in a break.
    QApplication::clipboard()->setText(QStringLiteral("a\nb\n"));
    editor().setText(QStringLiteral("xSELy"));
    editor().setSelection({1, 2}, {1, 5});
    run("naliste1Execute");
    // The selected "SEL" (columns 2 to 4) is replaced, the clipboard's final LF adds no empty
    // item, and the caret lands after "</OL>\n".
    EXPECT_EQ(shown(), QStringLiteral("x<OL>\n<LI>a\n<LI>b\n</OL>\n^y"));
}

TEST_F(MarkupCommandsInTheWindow, pastingAsACommentPutsEachTextInByItself)
{
    QApplication::clipboard()->setText(QStringLiteral("tekst"));
    editor().setText(QStringLiteral("[stare]"));
    editor().selectAll();
    // The selected "[stare]" is replaced by the comment, and the caret goes after it.
    run("nakomenatrzExecute");
    EXPECT_EQ(shown(), QStringLiteral("<!--tekst-->^"));
    // Only "-->" is remembered, since the comment goes in as separate pieces and LastInserted
    // keeps the last one.
    EXPECT_EQ(w->services().LastInserted(), QStringLiteral("-->"));
    editor().setText(QString());
    run("naakapitowyExecute");
    // The paragraph and pre rows wrap the same clipboard text; in an empty document the result is
    // the whole text.
    EXPECT_EQ(editor().text(), QStringLiteral("<p style=\"\">tekst</p>"));
    editor().setText(QString());
    run("pretekstExecute");
    EXPECT_EQ(editor().text(), QStringLiteral("<pre>tekst</pre>"));
}

TEST_F(MarkupCommandsInTheWindow, thePasteRowsFollowTheClipboardAndRowsNamedAlikeDoNot)
{
    const char* const paste[] = {"nakomenatrz", "pretekst", "naakapitowy", "naliste1", "naliste2"};
    // Named like the paste rows, or running a command of the same object,
    // but needing nothing from the clipboard.
    const char* const others[] = {"naiso", "nacp", "Narodek1", "usunwszystkie"};
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "clipboard filled" : "clipboard empty");
        if (filled)
            QApplication::clipboard()->setText(QStringLiteral("tekst"));
        else
            QApplication::clipboard()->clear();
        // A clipboard change can reach the application after setText or clear returns, so the test
        // polls until the clipboard shows the wanted state before recomputing the actions.
        QTRY_VERIFY(QApplication::clipboard()->text().isEmpty() != filled);
        w->updateActions();
        // The five paste rows are enabled exactly when the clipboard holds text.
        for (const char* name : paste)
            EXPECT_EQ(w->commands().action(QString::fromLatin1(name))->isEnabled(), filled) << name;
        // Each of the others stays enabled in both states, since a document is open.
        for (const char* name : others)
            EXPECT_TRUE(w->commands().action(QString::fromLatin1(name))->isEnabled()) << name;
    }
}

TEST_F(MarkupCommandsInTheWindow, linesWithBreaksAndTheStyledParagraphWorkOnTheSelectionAndNeedOne)
{
    QAction* breaks = w->commands().action(QStringLiteral("naliniebr"));
    editor().setText(QStringLiteral("raz\ndwa|\ntrzy"));
    w->updateActions();
    // With no selection the row is disabled, because it works only on selected text.
    EXPECT_FALSE(breaks->isEnabled());
    editor().selectAll();
    w->updateActions();
    EXPECT_TRUE(breaks->isEnabled());
    breaks->trigger();
    // Every line, including the last one, which had no line end, gets "<BR>" and LF; the bar in
    // "dwa|" stays as text, and the caret lands after the inserted text.
    EXPECT_EQ(shown(), QStringLiteral("raz<BR>\ndwa|<BR>\ntrzy<BR>\n^"));

    // The CSS editor is not installed: the style stays empty.
    editor().setText(QStringLiteral("x"));
    editor().selectAll();
    run("obejmijPExecute");
    EXPECT_EQ(shown(), QStringLiteral("<P style=\"\">x</p>^"));
}

TEST_F(MarkupCommandsInTheWindow, linesWithBreaksOnALargeSelectionGiveTheTextOfTheLines)
{
    // A page past the size the editor puts in by pieces: empty lines, quotes,
    // Polish letters, a selection from the middle of a line to the middle of
    // the last one, which has no line end. The page read from the editor's
    // bytes gives what the text function gives from the selected text.
    QString page;
    // Lines are added until the page passes 90000 characters; every fifth line, starting with the
    // first, is an empty CRLF line, and the others are paragraphs with quotes and Polish letters.
    for (int i = 0; page.size() < 90000; ++i)
        page += i % 5 ? QStringLiteral("<p class=\"k%1\">zażółć gęślą</p>\r\n").arg(i) : QStringLiteral("\r\n");
    // The last line gets no line end, so the selection can stop inside it.
    page += QStringLiteral("ostatni wiersz");
    for (const bool escapeQuotes : {false, true}) {
        w->settings().EscapeDoubleQuotes = escapeQuotes;
        editor().setText(page);
        // Comparisons use the text read back from the editor rather than page, so they hold
        // whatever the editor keeps of the line ends.
        const QString loaded = editor().text();
        editor().setSelection({2, 4}, {editor().lineCount(), 8});
        const QString selected = editor().selectedText();
        // The expected insertion is made from the selected text by the text function itself, with
        // each quote turned into a backslash and a quote when the option is on.
        QString expected = MarkupTexts::withBreaks(selected);
        if (escapeQuotes)
            expected.replace(u'"', QStringLiteral("\\\""));
        const int start = editor().offsetOf({2, 4});
        run("naliniebrExecute");
        // Only the selection is replaced: the text before its start and after its end is
        // unchanged.
        EXPECT_EQ(editor().text(), loaded.left(start) + expected + loaded.mid(start + selected.size())) << escapeQuotes;
        // With the caret marker, as every insertion keeps it.
        EXPECT_EQ(w->services().LastInserted(), expected + QChar(0xE000)) << escapeQuotes;
        // The caret lands after the inserted text, at start plus the length of expected.
        EXPECT_EQ(editor().caretOffset(), start + expected.size()) << escapeQuotes;
        // One step back gives the page as it was.
        editor().undo();
        EXPECT_EQ(editor().text(), loaded) << escapeQuotes;
    }
}

TEST_F(MarkupCommandsInTheWindow, removingAllTagsDropsALoneOpeningBracketAndEachDeletionUndoesByItself)
{
    // "<b>" and "</b>" are tags, while the "<" before "e" has no ">" after it and is dropped
    // alone.
    editor().setText(QStringLiteral("a<b>c</b>d<e"));
    editor().setModified(false);
    run("usunwszystkieExecute");
    EXPECT_EQ(editor().text(), QStringLiteral("acde"));
    editor().undo();
    // The first undo restores only the lone "<", the last deletion made.
    EXPECT_EQ(editor().text(), QStringLiteral("acd<e"));
    editor().undo();
    // Two more steps bring back "</b>" and then "<b>", one each.
    editor().undo();
    EXPECT_EQ(editor().text(), QStringLiteral("a<b>c</b>d<e"));
}

TEST_F(MarkupCommandsInTheWindow, removingAllTagsFromAPageOnOneLongLineTakesSecondsNotMinutes)
{
    // One line of 44,000 tags (about 480 KB), as pages written by tools come.
    QString page;
    QString bare;
    // Each of the 22000 cells is an opening tag with a class and a closing tag around a
    // two-character text, so bare is the page with all 44000 tags removed.
    for (int i = 0; i < 22000; ++i) {
        const QString cell = QStringLiteral("ż%1").arg(i % 10);
        page += QStringLiteral("<td class=\"c%1\">").arg(i % 7) + cell + QStringLiteral("</td>");
        bare += cell;
    }
    editor().setText(page);
    // The window is shown and exposed first, so the timing covers the work of a visible editor.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QElapsedTimer clock;
    clock.start();
    run("usunwszystkieExecute");
    // Generous for a busy machine; one deletion after another took over a minute.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(editor().text(), bare);
    // The caret ends at the end of the remaining text.
    EXPECT_EQ(editor().caretOffset(), bare.size());
    // Each deletion is still its own step: undo brings back the last tag only.
    editor().undo();
    EXPECT_EQ(editor().text(), bare + QStringLiteral("</td>"));
}

TEST_F(MarkupCommandsInTheWindow, theMarkupRowsNeedADocumentAndTheirShortcutsAreTheMenus)
{
    // A document is open from SetUp, so the bold row is enabled.
    w->updateActions();
    EXPECT_TRUE(w->commands().action(QStringLiteral("PogrubionyB1"))->isEnabled());
    EXPECT_EQ(w->commands().action(QStringLiteral("Poziomalinia1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(w->commands().action(QStringLiteral("PodkrelonyU1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
    // Closing all documents asks for consent once, and the Yes answer lets them close.
    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda:"), QMessageBox::Yes);
    w->documents().CloseAll();
    ASSERT_EQ(w->CurrentEditor(), nullptr);
    w->updateActions();
    // With no editor, each listed row is disabled, including the toolbar twin of the bold row.
    for (const char* name : {"PogrubionyB1", "tb_PogrubionyB1", "ToolbarButton9756", "zapytaniedowebmastera1",
                             "schematszablonuaktualizujcegosi1", "usunwszystkie", "idatetime"})
        EXPECT_FALSE(w->commands().action(QString::fromLatin1(name))->isEnabled()) << name;
}

// --- without a window

TEST(MarkupTexts, theDateIsPolishWhateverTheLocale)
{
    // With an English default locale, a text built from the locale would show English day names;
    // the default is restored afterwards.
    QLocale::setDefault(QLocale(QLocale::English));
    const struct {
        QDateTime when;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 16), QTime(9, 5)), "środa - 16.12.2026, 09.05"},
        {QDateTime(QDate(2024, 3, 3), QTime(23, 59)), "niedziela - 03.03.2024, 23.59"},
        {QDateTime(QDate(2025, 9, 5), QTime(0, 0)), "piątek - 05.09.2025, 00.00"},
    };
    // Day and month are zero-padded, and the hours and minutes are joined by a dot: 9:05 on 16
    // December 2026 gives "09.05".
    for (const auto& c : cases)
        EXPECT_EQ(MarkupTexts::dateTime(c.when), QString::fromUtf8(c.text));
    // The restore runs even after a failed check, since EXPECT does not end the test.
    QLocale::setDefault(QLocale::system());

    FakeEditorServices services;
    // The command runs against a fake with a fixed clock, so the inserted text is known; inserted
    // records each string put in.
    MarkupCommands commands(services);
    commands.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(7, 30)); });
    commands.run(QStringLiteral("idatetimeExecute"));
    EXPECT_EQ(services.inserted, QStringList {QStringLiteral("poniedziałek - 14.12.2026, 07.30")});
}

// CR, LF and CRLF each end one line, and a final line end adds no empty line: in
// "raz\rdwa\r\r\ntrzy" a CR and then a CRLF follow "dwa", so one empty line sits between "dwa" and
// "trzy", and the empty text gives nothing.
TEST(MarkupTexts, linesWithBreaksEndEachLineAsTheListOfLinesDoes)
{
    // The text of each line ends in "<BR>" and LF, whatever ended it.
    const struct {
        const char* selected;
        const char* expected;
    } cases[] = {
        {"raz\ndwa\ntrzy", "raz<BR>\ndwa<BR>\ntrzy<BR>\n"},
        {"raz\r\ndwa\r\n", "raz<BR>\ndwa<BR>\n"},
        {"raz\rdwa\r\r\ntrzy", "raz<BR>\ndwa<BR>\n<BR>\ntrzy<BR>\n"},
        {"\n\nżółw\n\n", "<BR>\n<BR>\nżółw<BR>\n<BR>\n"},
        {"\r", "<BR>\n"},
        {"\n\r", "<BR>\n<BR>\n"},
        {"ąę", "ąę<BR>\n"},
        {"a\n\xEF\xBB\xBF\xF0\x9D\x84\x9E", "a<BR>\n\xEF\xBB\xBF\xF0\x9D\x84\x9E<BR>\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString selected = QString::fromUtf8(c.selected);
        // The same as joining the list of lines.
        QString joined;
        for (const QString& line : MarkupTexts::lines(selected))
            joined += line + QStringLiteral("<BR>\n");
        EXPECT_EQ(MarkupTexts::withBreaks(selected), QString::fromUtf8(c.expected)) << c.selected;
        EXPECT_EQ(MarkupTexts::withBreaks(selected), joined) << c.selected;
        // The second argument is appended once, after the last "<BR>\n", not after each line; for
        // the empty text the result is "|" alone.
        EXPECT_EQ(MarkupTexts::withBreaks(selected, u"|"), QString::fromUtf8(c.expected) + u'|') << c.selected;
        // And read from the editor's bytes, as the command reads a selection.
        EXPECT_EQ(MarkupTexts::withBreaks(QByteArrayView(c.selected)), QString::fromUtf8(c.expected)) << c.selected;
        EXPECT_EQ(MarkupTexts::withBreaks(QByteArrayView(c.selected), u"|"), QString::fromUtf8(c.expected) + u'|')
            << c.selected;
    }
}

TEST(MarkupTexts, tagStretchesAreCountedInTheTextLeftByTheEarlierDeletions)
{
    // "<a<b>" runs from the first "<" to the first ">", inner "<" included; deleting it leaves
    // "xy<", so the lone "<" counts at index 2, not 7 where it stood at first.
    const auto s = MarkupTexts::tagStretches(QStringLiteral("x<a<b>y<"));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].start, 1);
    EXPECT_EQ(s[0].length, 5); // "<a<b>"
    EXPECT_EQ(s[1].start, 2);
    EXPECT_EQ(s[1].length, 1); // the last "<" alone
    // A ">" with no "<" before it starts no stretch.
    EXPECT_TRUE(MarkupTexts::tagStretches(QStringLiteral("bez znaczników > tu")).isEmpty());
    // With no ">" left, every "<" goes alone.
    const auto lone = MarkupTexts::tagStretches(QStringLiteral("a<b>c<d<e"));
    ASSERT_EQ(lone.size(), 3);
    EXPECT_EQ(lone[1].start, 2);
    EXPECT_EQ(lone[1].length, 1);
    EXPECT_EQ(lone[2].start, 3);
    EXPECT_EQ(lone[2].length, 1);
}

TEST(MarkupStyleSheet, attachingAStyleSheetInsertsItsResourcePathAndCancelInsertsNothing)
{
    FakeEditorServices services;
    MarkupCommands commands(services);
    // Before any answer is set on the fake, the run inserts nothing, the case the test's name
    // calls cancel.
    commands.run(QStringLiteral("DoklejarkuszstylwCSS1Click"));
    EXPECT_TRUE(services.inserted.isEmpty());
    services.documentFileAnswer = QStringLiteral("/site/css/main.css");
    // The fake turns the chosen file into the resource path, and the LINK tag carries that result
    // as its HREF.
    services.resourceAnswer = [](const QString&) { return QStringLiteral("css/main.css"); };
    commands.run(QStringLiteral("DoklejarkuszstylwCSS1Click"));
    EXPECT_EQ(services.inserted,
              QStringList {QStringLiteral("<LINK REL=\"STYLESHEET\" HREF=\"css/main.css\" TYPE=\"text/css\">")});
}
