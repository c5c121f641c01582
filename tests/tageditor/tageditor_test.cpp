/*
 * GUI tests of the tag editor panel in a TypingWindow with the tag editor installed. They cover
 * the tag box and attribute list, reading the tag at the caret by double click or F5, writing it
 * back with the assign button, automatic update, the values menu and the file and style commands.
 * TagEditorWindow finds widgets by object name and drives them as a user would. Answers to dialogs
 * are scripted through Kit::prompt, and the help pages the panel opens are checked through
 * helpPages. Each test builds its own window, so no state carries between them.
 */
#include "editor/tageditor/tageditorbridge.h"
#include "editor/window/commandtable.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/scriptedprompt.h"
#include "tests/typing/typingwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Installs the tag editor through the entry-point hook, so the window holds its widgets and
// commands.
struct TagEditorWindow : TypingWindow {
    TagEditorWindow()
        : TypingWindow([](EntryPoints& ep) { InstallTagEditor(ep); })
    {
    }
    // The attribute list: column 0 holds the name, column 1 the value.
    QTreeWidget* list() { return window->findChild<QTreeWidget*>("lv_Tageditor"); }
    QComboBox* tagBox() { return window->findChild<QComboBox*>("cmb_tags"); }
    QTreeWidgetItem* row(const QString& name)
    {
        // MatchFixedString compares case-insensitively, so row("CLASS") also finds a row named
        // "class"; value(0) yields null when nothing matches.
        const auto found = list()->findItems(name, Qt::MatchFixedString);
        return found.value(0);
    }
    // "<no row>" keeps a missing row apart from a row whose value is empty.
    QString value(const QString& name) { return row(name) ? row(name)->text(1) : QStringLiteral("<no row>"); }
    void select(const QString& name)
    {
        // Both current and selected, so commands that act on either see the row.
        list()->setCurrentItem(row(name));
        row(name)->setSelected(true);
    }
    // The button later tests treat as "Przypisz", which writes the edited tag into the editor.
    void assign() { Kit::click(window->findChild<QToolButton*>("SpeedButton41"), Qt::LeftButton); }
    // The value commands are actions of the "menu_values" menu, looked up by object name.
    QAction* command(const char* name) { return window->findChild<QMenu*>("menu_values")->findChild<QAction*>(name); }
    // Clicks the row as the user does; the values menu pops up.
    QMenu* clickRow(const QString& name)
    {
        // Clicks the centre of the row in the viewport, since the viewport is what receives a tree
        // widget's mouse events.
        const QRect r = list()->visualItemRect(row(name));
        Kit::click(list()->viewport(), Qt::LeftButton, {}, r.center());
        // The menu of example values the click fills.
        return window->findChild<QMenu*>("doms1");
    }
};

TEST(TagEditorPanel, TheBoxHoldsTheTagNamesAndTheButtonsLoadTheirTags)
{
    TagEditorWindow w;
    QComboBox* box = w.tagBox();
    // 105 entries, first "A" and last "UL", matching tagBoxNames.
    ASSERT_EQ(box->count(), 105);
    EXPECT_EQ(box->itemText(0), "A");
    EXPECT_EQ(box->itemText(104), "UL");
    // The left pages start on page 0, so the switch to the editor page below is seen.
    w.window->findChild<QTabWidget*>("pgcntrl_left")->setCurrentIndex(0);
    // This toolbar command loads the TD definition and brings the tag editor page forward.
    w.window->commands().run("ToolbarButton9736Click");
    EXPECT_EQ(box->currentText(), "TD");
    EXPECT_EQ(w.window->findChild<QTabWidget*>("pgcntrl_left")->currentWidget(), w.window->findChild<QWidget*>("tbs_editor"));
    EXPECT_TRUE(w.row("COLSPAN"));
    EXPECT_TRUE(w.row("onClick"));
    // Typing a tag name with a definition loads it; one without keeps the list.
    box->setEditText("img");
    EXPECT_TRUE(w.row("SRC"));
    // An unknown name leaves the IMG rows in place.
    box->setEditText("nieznany");
    EXPECT_TRUE(w.row("SRC"));
    // SpeedButton10 opens help for the boxed name: "nieznany" records a page, "../x" records none.
    Kit::click(w.window->findChild<QToolButton*>("SpeedButton10"), Qt::LeftButton);
    box->setEditText("../x");
    Kit::click(w.window->findChild<QToolButton*>("SpeedButton10"), Qt::LeftButton);
    EXPECT_EQ(w.helpPages, QStringList({"html\\e\\nieznany.htm"})) << "a name that is no file name opens nothing";
}

TEST(TagEditorPanel, ADoubleClickedTagKeepsTheAttributesItsDefinitionDoesNotList)
{
    TagEditorWindow w;
    // The TD tag carries nowrap with no value and the data-id attribute, which the TD definition
    // does not list.
    const QString doc = "<table>\n<tr><td nowrap class=\"x\" data-id=\"7\" width=10>komórka</td></tr>";
    w.editor()->loadText(doc);
    w.editor()->setCaret(2, 12); // on "class"
    emit w.editor()->doubleClicked();
    EXPECT_EQ(w.tagBox()->currentText(), "TD");
    // The double click selects exactly the start tag around the caret.
    EXPECT_EQ(w.editor()->selectedText(), "<td nowrap class=\"x\" data-id=\"7\" width=10>");
    EXPECT_EQ(w.value("CLASS"), "x");
    EXPECT_EQ(w.value("WIDTH"), "10");
    // A valueless attribute gets a row with an empty value.
    EXPECT_EQ(w.value("NOWRAP"), "");
    EXPECT_EQ(w.value("data-id"), "7");

    // Assigning replaces only the selected start tag. The name is written in capitals, with WIDTH
    // changed and data-id still written last; text and end tag stay untouched.
    w.row("WIDTH")->setText(1, "50%");
    w.assign();
    EXPECT_EQ(w.editor()->text(),
              "<table>\n<tr><TD WIDTH=\"50%\" NOWRAP CLASS=\"x\" data-id=\"7\">komórka</td></tr>");

    // With "&Dwuklik" off a double click does nothing.
    w.window->findChild<QCheckBox*>("CheckBox1")->setChecked(false);
    // Clearing the box first shows that the ignored double click loaded nothing.
    w.tagBox()->setEditText("");
    w.editor()->setCaret(1, 3);
    emit w.editor()->doubleClicked();
    EXPECT_EQ(w.tagBox()->currentText(), "");
}

TEST(TagEditorPanel, TheTagAtTheCaret)
{
    TagEditorWindow w;
    QAction* f5 = w.window->findChild<QAction*>("edittag");
    ASSERT_TRUE(f5);
    // Actions are enabled only after updateActions runs.
    w.window->updateActions();
    ASSERT_TRUE(f5->isEnabled());
    EXPECT_EQ(f5->shortcut(), QKeySequence(Qt::Key_F5));
    struct Case {
        const char* text;
        // A character offset from the page's start; 32 in the last case is the page's full length
        // (5 + 1 + 8 + 1 + 17).
        int caret; // offset
        const char* selected;
        const char* tag;
    };
    const Case cases[] = {
        {"ab <img src=\"a.gif\"> cd", 6, "<img src=\"a.gif\">", "IMG"},
        {"tekst ąę <b>", 2, "kst ąę <b>", "B"}, // no "<" before: from the caret on
        {"<p>x<a href=\"y\">", 4, "<p>", "P"}, // just before "<": the tag before it
        // Over lines: the "<" on an earlier line, the ">" on a later one.
        {"<p>\n<img\nsrc=\"ą.gif\"\n>\nkoniec", 10, "<img\nsrc=\"ą.gif\"\n>", "IMG"},
        {"<b>\n\n\nżółć tekst", 12, "<b>", "B"},
        {"ab\n<i>", 3, "<i>", "I"}, // caret at a line's start, no "<" before
        {"tekst\n<u>x</u>\n<img src=\"k.gif\">", 32, "<img src=\"k.gif\">", "IMG"}, // at the end of the page
    };
    for (const Case& c : cases) {
        // Each case loads a fresh page, so no selection is left over from the case before.
        w.editor()->loadText(QString::fromUtf8(c.text));
        w.editor()->setCaretOffset(c.caret);
        f5->trigger();
        EXPECT_EQ(w.editor()->selectedText(), QString::fromUtf8(c.selected)) << c.text;
        EXPECT_EQ(w.tagBox()->currentText(), c.tag) << c.text;
    }
    // Several start tags: the last one before the first end tag stays.
    w.editor()->loadText("<table border=1><tr><td width=5></td><th>");
    // With all text selected, the tag read is TD, whose WIDTH value comes along.
    w.editor()->selectAll();
    f5->trigger();
    EXPECT_EQ(w.tagBox()->currentText(), "TD");
    EXPECT_EQ(w.value("WIDTH"), "5");
}

// F5 then "Przypisz" on a tag laid out over lines or with tabs writes what
// it writes for the same tag on one line with single blanks: the name ends
// at any white space.
TEST(TagEditorPanel, ATagOverLinesIsReadAsOnOneLine)
{
    TagEditorWindow w;
    QAction* f5 = w.window->findChild<QAction*>("edittag");
    ASSERT_TRUE(f5);
    auto* assign = w.window->findChild<QToolButton*>("SpeedButton41");
    ASSERT_TRUE(assign);
    const auto assigned = [&](const QString& page) {
        w.editor()->loadText(page);
        w.editor()->setCaret(1, 3);
        w.window->updateActions();
        f5->trigger();
        Kit::click(assign);
        return w.editor()->text();
    };
    // The one-line form is the reference the laid-out forms must equal.
    const QString oneLine = assigned("<img src=\"a.gif\" alt=\"Opis\">");
    ASSERT_TRUE(oneLine.startsWith("<IMG ")) << oneLine.toStdString();
    EXPECT_TRUE(oneLine.contains("SRC=\"a.gif\"")) << oneLine.toStdString();
    const QString laidOut[] = {
        "<img\nsrc=\"a.gif\" alt=\"Opis\">",
        "<img\tsrc=\"a.gif\"\talt=\"Opis\">",
        "<img src=\"a.gif\"\n   alt=\"Opis\"\n>",
    };
    // Newlines, tabs and blanks between parts of the tag must all give the same written text.
    for (const QString& page : laidOut)
        EXPECT_EQ(assigned(page), oneLine) << page.toStdString();
}

// F5 then "Przypisz" unchanged writes what it writes for the same tag with
// double quotes on one line: single-quoted values stay one value without
// their quotes, a '>' inside quotes ends no tag, a '"' inside single quotes
// is written as "&quot;", and attributes no definition lists keep theirs.
TEST(TagEditorPanel, AnUnchangedAssignKeepsQuotedValuesWhole)
{
    TagEditorWindow w;
    QAction* f5 = w.window->findChild<QAction*>("edittag");
    ASSERT_TRUE(f5);
    auto* assign = w.window->findChild<QToolButton*>("SpeedButton41");
    ASSERT_TRUE(assign);
    const auto assigned = [&](const QString& page) {
        w.editor()->loadText(page);
        w.editor()->setCaret(1, 3);
        w.window->updateActions();
        f5->trigger();
        Kit::click(assign);
        return w.editor()->text();
    };
    const std::pair<QString, QString> cases[] = {
        {"<dt id='index-ffi_005ftype_005fvoid'>x", "<dt id=\"index-ffi_005ftype_005fvoid\">x"},
        {"<a href='#index-x' class='copiable-anchor'>x</a>", "<a href=\"#index-x\" class=\"copiable-anchor\">x</a>"},
        {"<a title='a > b' href='x.html'>x</a>", "<a title=\"a > b\" href=\"x.html\">x</a>"},
        {"<img alt='say \"hi\"' src='a.gif'>", "<img alt=\"say &quot;hi&quot;\" src=\"a.gif\">"},
        {"<img alt=it's src=a.gif>", "<img alt=\"it's\" src=\"a.gif\">"},
        {"<a title='&quot;x&quot; &amp; y' href='x.html?a=1&amp;b=2'>x</a>",
         "<a title=\"&quot;x&quot; &amp; y\" href=\"x.html?a=1&amp;b=2\">x</a>"},
        {"<div data-x='1 2' aria-label='Zamknij okno' class='a b' id='m'>x</div>",
         "<div data-x=\"1 2\" aria-label=\"Zamknij okno\" class=\"a b\" id=\"m\">x</div>"},
        {"<a\n  title='dwa\nwiersze'\n  href='x.html'>x</a>", "<a title=\"dwa\nwiersze\" href=\"x.html\">x</a>"},
    };
    for (const auto& [page, doubleQuoted] : cases) {
        SCOPED_TRACE(page.toStdString());
        const QString written = assigned(page);
        // Both forms go through the same assign, so only what the panel writes is compared, not
        // the input's spelling.
        EXPECT_EQ(written, assigned(doubleQuoted));
        // No double quote right before a single quote, so old quotes never end up inside new ones.
        EXPECT_FALSE(written.contains("\"'")) << written.toStdString();
    }
    // A '>' inside double quotes: the whole value, and nothing of it as text.
    EXPECT_TRUE(assigned("<a title=\"a > b\" href=\"x.html\">x</a>").contains("TITLE=\"a > b\""));
    EXPECT_TRUE(assigned("<a title=\"a > b\" href=\"x.html\">x</a>").endsWith("\">x</a>"));
}

TEST(TagEditorPanel, AssignInsertsEndTagsForNonVoidTagsWithoutASelection)
{
    TagEditorWindow w;
    // Loads TD with its rows.
    w.window->commands().run("ToolbarButton9736Click");
    w.row("WIDTH")->setText(1, "5");
    w.editor()->loadText("");
    w.assign();
    // An empty editor has no selection, so the end tag is added and the caret stands between the
    // two tags.
    EXPECT_EQ(w.textWithCaret(), "<TD WIDTH=\"5\">|</TD>");
    // Setting the box to "br" loads its definition in place of TD's, so WIDTH is no longer
    // written.
    w.tagBox()->setEditText("br");
    w.editor()->loadText("");
    w.assign();
    EXPECT_EQ(w.textWithCaret(), "<br>|");
    w.tagBox()->setEditText("TD");
    w.editor()->loadText("xyz");
    // With a selection only the start tag is written; it replaces the selected "xyz".
    w.editor()->selectAll();
    w.assign();
    EXPECT_EQ(w.textWithCaret(), "<TD>|");
}

TEST(TagEditorPanel, AutoUpdateRewritesExactlyTheTagItInserted)
{
    TagEditorWindow w;
    // With EscapeDoubleQuotes on, quotes are written as \" and the expected strings hold
    // backslashes. CheckBox2 turns on automatic update, and 9734 loads the TABLE rows.
    w.window->settings().EscapeDoubleQuotes = true;
    w.window->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    w.window->commands().run("ToolbarButton9734Click");
    w.editor()->loadText("przed\n\npo");
    w.editor()->setCaret(2, 1);

    w.select("SUMMARY");
    // Scripts the answer to the prompt with that title; "a||b" stays one value.
    Kit::prompt().expect("Nowa wartość dla SUMMARY", QString("a||b"));
    w.command("wartosc")->trigger();
    EXPECT_EQ(w.editor()->text(), "przed\n<TABLE SUMMARY=\\\"a||b\\\"></TABLE>\npo");
    // The inserted start tag is left selected, which is what the next change rewrites.
    EXPECT_EQ(w.editor()->selectedText(), "<TABLE SUMMARY=\\\"a||b\\\">");

    w.select("BORDER");
    Kit::prompt().expect("Nowa wartość dla BORDER", QString("1"));
    w.command("wartosc")->trigger();
    // The second value rewrites the same tag instead of inserting another, and BORDER comes before
    // SUMMARY.
    EXPECT_EQ(w.editor()->text(), "przed\n<TABLE BORDER=\\\"1\\\" SUMMARY=\\\"a||b\\\"></TABLE>\npo");

    // Cancel changes nothing and runs nothing.
    Kit::prompt().expect("Nowa wartość dla BORDER", ScriptedPrompt::NoAnswer {});
    w.command("wartosc")->trigger();
    EXPECT_EQ(w.value("BORDER"), "1");
    EXPECT_EQ(w.editor()->text(), "przed\n<TABLE BORDER=\\\"1\\\" SUMMARY=\\\"a||b\\\"></TABLE>\npo");
}

TEST(TagEditorPanel, TheValuesMenuOffersTheDescriptionsExamplesAsTheyAre)
{
    // A fresh program directory, so the definition saved next is the one the panel reads for "zz".
    Kit::freshProgramDir();
    ASSERT_TRUE(TextFile::saveText(DataPaths::data("definicje/zz.tdfa"),
                                   "Próba\nVALUE\n&nbsp;|a b\nWartość\nBGCOLOR\nnot\nKolor\nZDARZENIA\nonClick\nKlik"));
    TagEditorWindow w;
    w.tagBox()->setEditText("zz");
    w.editor()->loadText("");
    QMenu* defaults = w.clickRow("VALUE");
    QStringList captions, values;
    for (QAction* a : defaults->actions()) {
        captions << a->text();
        values << a->data().toString();
    }
    // The blank inside "a b" is removed from the value, and in the caption too.
    EXPECT_EQ(values, QStringList({"&nbsp;", "ab"}));
    // The caption doubles "&", so the menu shows it rather than taking it as a mnemonic.
    EXPECT_EQ(captions, QStringList({"&&nbsp;", "ab"}));
    // The description box shows the description with its examples added in brackets.
    EXPECT_EQ(w.window->findChild<QPlainTextEdit*>("mem_tgdesc")->toPlainText(), "Wartość (np. &nbsp;, a b)");
    // Neither command applies to the VALUE row.
    EXPECT_FALSE(w.command("wkolor")->isEnabled());
    EXPECT_FALSE(w.command("wplik")->isEnabled());
    defaults->actions().at(0)->trigger();
    w.window->findChild<QMenu*>("menu_values")->hide();
    EXPECT_EQ(w.value("VALUE"), "&nbsp;");
    w.assign();
    // The name is written as typed in the box, with an end tag since the editor had no selection.
    EXPECT_EQ(w.editor()->text(), "<zz VALUE=\"&nbsp;\"></zz>");

    // A row without examples offers none; the colour row may take a colour.
    EXPECT_TRUE(w.clickRow("BGCOLOR")->actions().isEmpty());
    w.window->findChild<QMenu*>("menu_values")->hide();
    EXPECT_TRUE(w.command("wkolor")->isEnabled());
    w.command("Pomocdoparametru1")->trigger();
    // Help on a parameter opens the page named after the row under "html\a".
    EXPECT_EQ(w.helpPages, QStringList({"html\\a\\BGCOLOR.htm"}));
}

TEST(TagEditorPanel, FileAndStyleValues)
{
    TagEditorWindow w;
    w.window->commands().run("ToolbarButton9736Click");
    w.editor()->loadText("");
    w.select("BACKGROUND");
    // The file dialog is answered with a path, then the message box titled "Nie zapisany" with Ok;
    // the row takes the full path.
    Kit::prompt().expectFile("Wybierz plik", Kit::tempDir() + "/tlo.gif");
    Kit::prompt().expect("Nie zapisany", QMessageBox::Ok);
    w.command("wplik")->trigger();
    EXPECT_EQ(w.value("BACKGROUND"), Kit::tempDir() + "/tlo.gif");

    w.select("STYLE");
    w.row("STYLE")->setText(1, "color: red");
    // The CSS editor is not installed here: the style comes back as it was.
    w.command("wstyl")->trigger();
    EXPECT_EQ(w.value("STYLE"), "color: red");
}

} // namespace
