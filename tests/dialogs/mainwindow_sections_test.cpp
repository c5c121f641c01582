// The section, link, comment, font, marquee, META and new-document commands
// in the real main window, with the program's own features installed.
#include "editor/dialogs/common/extraattributes.h"
#include "editor/documents/documents.h"
#include "editor/features.h"
#include "editor/text/documenteditor.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// A click as the user's: into the top-level window, at the widget's place.
void click(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

// Each test gets a fresh program main window from Kit::programWindow. ExtraAttributes::clearAll
// runs both before and after each test, so an ID="k1" that one test adds through an attributes
// dialog cannot show up in another test's expected tag.
class SectionsInTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ExtraAttributes::clearAll();
        window = Kit::programWindow();
    }
    void TearDown() override
    {
        // The window is destroyed first and the store is cleared afterwards, so the store is empty
        // for the next test whatever the window's destruction leaves in it.
        window.reset();
        ExtraAttributes::clearAll();
    }

    // Writes the bytes unchanged into the temp dir and opens that path through the window's
    // services, as the user's open would. A repeated name overwrites the earlier file on disk, so
    // tests that open several pages pass distinct names. EXPECT is used rather than ASSERT because
    // the function returns a value; on a failed open it still returns whatever CurrentEditor
    // gives, which may be null.
    DocumentEditor* openPage(const QByteArray& bytes, const QString& name = QStringLiteral("strona.html"))
    {
        const QString path = Kit::tempDir() + u'/' + name;
        QFile page(path);
        EXPECT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(bytes);
        page.close();
        window->services().openDocument(path);
        EXPECT_NE(window->CurrentEditor(), nullptr);
        return window->CurrentEditor();
    }
    // Looks the command up by its key in the window's command table and returns what the table's
    // run reports; every caller asserts that result is true.
    bool run(const char* key) { return window->commands().run(QString::fromLatin1(key)); }

    std::unique_ptr<MainWindow> window;
};

} // namespace

// Only SpinEdit1 changes, to 7. The known attribute names come out upper-cased with their values
// quoted as before, except LEFTMARGIN, which now reads "7". STYLE moves ahead of onload, and
// onload keeps its case and its place after the known attributes.
TEST_F(SectionsInTheMainWindow, BodyChangedInOneFieldKeepsEveryOtherAttribute)
{
    DocumentEditor* editor = openPage("<html>\n<body bgcolor=\"#FFFFFF\" text=#000000 link=navy leftmargin=5 "
                                      "onload=\"init()\" style=\"margin: 0\">\n<p>x</p>\n</body>\n</html>\n");
    // The handler is stored under the dialog's object name and runs when the command shows that
    // dialog modally, so it must be queued before run.
    Modal::queue("body", [](QDialog* d) {
        d->findChild<QSpinBox*>("SpinEdit1")->setValue(7);
        Kit::click(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
    });
    ASSERT_TRUE(run("ToolbarButton9710Click"));
    const QString tag = "<BODY BGCOLOR=#FFFFFF TEXT=#000000 LINK=navy LEFTMARGIN=\"7\" STYLE=\"margin: 0\" onload=\"init()\">";
    // The bytes ended with a newline after </html>, but the editor text the test expects has none.
    EXPECT_EQ(editor->text(), "<html>\n" + tag + "\n<p>x</p>\n</body>\n</html>");
    EXPECT_EQ(editor->caret(), TextPos({2, int(tag.size()) + 1}));
}

// The refresh and description tags are rewritten upper-case and moved to the top of HEAD, with the
// refresh tag first. The title and the robots tag, which the dialog does not edit, keep their
// order. An empty line is left where the refresh tag stood, before </head>.
TEST_F(SectionsInTheMainWindow, MetaKeepsTitleAndUnknownTagsAndARefreshOfThirtySeconds)
{
    DocumentEditor* editor = openPage(
        "<head>\n<meta name=\"description\" content=\"Opis\">\n<title>Tytuł</title>\n"
        "<meta name=\"robots\" content=\"noindex\">\n<meta http-equiv=\"refresh\" content=\"30; URL=http://example.pl/\">\n"
        "</head>\n");
    // Return in the adresedit field accepts the dialog as OK would.
    Modal::queue("MetaForm", [](QDialog* d) { Kit::key(d->findChild<QLineEdit*>("adresedit"), Qt::Key_Return); });
    ASSERT_TRUE(run("ToolbarButton972Click"));
    EXPECT_EQ(editor->text(), "<head>\n"
                              "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"30; URL=http://example.pl/\">\n"
                              "<META NAME=\"description\" CONTENT=\"Opis\">\n"
                              "<title>Tytuł</title>\n"
                              "<meta name=\"robots\" content=\"noindex\">\n"
                              "\n</head>");
}

// META tags the dialog does not show leave every box unticked; OK then
// writes nothing, and the page stays as it was, unmodified.
TEST_F(SectionsInTheMainWindow, MetaWithNoBoxTickedLeavesThePageAsItWas)
{
    // One page holds charset, viewport and an unknown name in separate lines; the other holds a
    // lone charset inside a one-line HEAD.
    const QByteArray pages[] = {
        "<html>\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width\">\n"
        "<meta name=\"x-generator-id\" content=\"abc\">\n<title>T</title>\n</head>\n",
        "<head><meta charset=utf-8></head>\n",
    };
    int n = 0;
    for (const QByteArray& bytes : pages) {
        SCOPED_TRACE(bytes.toStdString());
        // Each page is written to its own numbered file, strona1.html and strona2.html.
        DocumentEditor* editor = openPage(bytes, QStringLiteral("strona%1.html").arg(++n));
        const QString before = editor->text();
        // The freshly opened page is unmodified, so the isModified check after OK shows the
        // command left the text alone.
        ASSERT_FALSE(editor->isModified());
        Modal::queue("MetaForm", [](QDialog* d) {
            // Each checkbox in the META dialog must start unticked for these tags; a failing box
            // is reported by its object name.
            for (QCheckBox* box : d->findChildren<QCheckBox*>())
                EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
            click(d->findChild<QPushButton*>("SpeedButton1"));
        });
        ASSERT_TRUE(run("ToolbarButton972Click"));
        EXPECT_EQ(editor->text(), before);
        EXPECT_FALSE(editor->isModified());
    }
}

TEST_F(SectionsInTheMainWindow, ChoosingAnIsoCharsetMarksTheDocumentWithoutConvertingIt)
{
    // "ą" and "ś" in Windows-1250.
    DocumentEditor* editor = openPage("<p>\xB9\x9C</p>\n");
    // Setting the tab's encoding to Win is what checks the "nacp" action and clears "naiso", as
    // the two asserts below confirm.
    window->documents().currentTab()->setEncoding(PageEncoding::Win);
    ASSERT_TRUE(window->commands().action("nacp")->isChecked());
    ASSERT_FALSE(window->commands().action("naiso")->isChecked());
    const QString before = editor->text();
    // The bytes were read as Windows-1250, and the trailing newline of the file is not part of the
    // text.
    ASSERT_EQ(before, "<p>ąś</p>");
    Modal::queue("MetaForm", [](QDialog* d) {
        auto* box = d->findChild<QComboBox*>("kodowaniebox");
        // setCurrentIndex alone does not emit activated in Qt, so the signal is emitted by hand to
        // act as the user's choice. The dialog is then cancelled.
        box->setCurrentIndex(1);
        emit box->activated(1);
        d->reject();
    });
    ASSERT_TRUE(run("ToolbarButton972Click"));
    // The text is not converted, yet the encoding switch to Iso and the swapped action checks stay
    // even though META was cancelled.
    EXPECT_EQ(editor->text(), before);
    EXPECT_EQ(window->documents().currentEncoding(), PageEncoding::Iso);
    EXPECT_TRUE(window->commands().action("naiso")->isChecked());
    EXPECT_FALSE(window->commands().action("nacp")->isChecked());
}

TEST_F(SectionsInTheMainWindow, LinkCommentAndFontKeepBarsOfTheSelection)
{
    DocumentEditor* editor = openPage("a || b | c\n");
    const auto selectFirstLine = [editor] { editor->setSelection({1, 1}, {1, 11}); };
    struct Case {
        const char* command;
        const char* dialog;
        std::function<void(QDialog*)> fill;
        QString expected;
        int caretColumn;
    };
    // The expected caret columns follow from the lengths. The link's start tag is 23 characters,
    // plus 10 of text, so 34 falls just before </A>. The comment is 4 + 10 + 3 = 17 characters, so
    // 18 is after "-->". The font tag is 6 + 10 characters, so 17 is before </font>.
    const Case cases[] = {
        {"ToolbarButton9713Click", "odnies",
         [](QDialog* d) {
             d->findChild<QComboBox*>("ComboBox1")->setEditText("kontakt.html");
             d->accept();
         },
         "<A HREF=\"kontakt.html\">a || b | c</A>", 34},
        {"ToolbarButton9714Click", "komenytarz", [](QDialog* d) { d->accept(); }, "<!--a || b | c-->", 18},
        {"ToolbarButton9717Click", "atrtext", [](QDialog* d) { d->accept(); }, "<font>a || b | c</font>", 17},
        {"PywajcytekstMARQUEE1Click", "marquee",
         [](QDialog* d) {
             d->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
             d->accept();
         },
         "", 0},
    };
    // A caretColumn of 0 marks the marquee case. Its BGCOLOR value is not fixed here, so only the
    // start and end of its text are checked and the caret is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each command rewrote the line, so the text and selection are restored before every case.
        editor->setText("a || b | c\n");
        selectFirstLine();
        Modal::queue(c.dialog, c.fill);
        ASSERT_TRUE(run(c.command));
        if (c.caretColumn == 0) {
            EXPECT_TRUE(editor->text().startsWith("<MARQUEE BGCOLOR=\"#"));
            EXPECT_TRUE(editor->text().endsWith(" LOOP=\"INFINITE\">a || b | c</MARQUEE>\n"));
            continue;
        }
        EXPECT_EQ(editor->text(), c.expected + "\n");
        EXPECT_EQ(editor->caret(), TextPos({1, c.caretColumn}));
    }
}

// With Edit1 set to "Start", the new page gets an HTML 4.0 Transitional doctype, that title and an
// empty line before BODY. Caret (7, 7) lies on "<BODY></BODY>" just after the six characters of
// <BODY>.
TEST_F(SectionsInTheMainWindow, SetupMakesANewPageWithTheCaretInsideBody)
{
    Modal::queue("setup_document", [](QDialog* d) {
        d->findChild<QLineEdit*>("Edit1")->setText("Start");
        Kit::click(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
    });
    ASSERT_TRUE(run("ToolbarButton9711Click"));
    DocumentEditor* editor = window->CurrentEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<HTML>\n<HEAD>\n"
                              "<TITLE>Start</TITLE>\n</HEAD>\n\n<BODY></BODY>\n</HTML>");
    EXPECT_EQ(editor->caret(), TextPos({7, 7}));

    // With the META box ticked and the META dialog cancelled: an empty line
    // after HEAD's start tag.
    Modal::queue("setup_document", [](QDialog* d) {
        d->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        Modal::queue("MetaForm", [](QDialog* meta) { meta->reject(); });
        d->accept();
    });
    ASSERT_TRUE(run("ToolbarButton9711Click"));
    // A second setup opens another new document rather than reusing the first editor.
    ASSERT_NE(window->CurrentEditor(), editor);
    EXPECT_TRUE(window->CurrentEditor()->text().contains("<HEAD>\n\n<TITLE></TITLE>"));
    // No handler is left pending, so both the setup and META dialogs were shown.
    EXPECT_TRUE(Modal::pending().isEmpty());
}

// The attributes button of a dialog that replaces the selection (or the
// tag it selected itself) leaves that selection as it was, so OK replaces
// it instead of writing beside it.
TEST_F(SectionsInTheMainWindow, AttributesButtonKeepsTheSelectionTheDialogReplaces)
{
    // The attributes handler types ID and k1 into ComboBox2 and ComboBox3, clicks SpeedButton1,
    // then closes the dialog with SpeedButton4 or with Esc. The first two cases differ only in
    // that close and expect the same text, so the pair counts once SpeedButton1 is clicked.
    DocumentEditor* editor = openPage("x\n");
    // ID="k1" added in the attributes dialog, closed by "&Ok" or by Esc.
    const auto attributes = [](bool ok) {
        return [ok](QDialog* a) {
            a->findChild<QComboBox*>("ComboBox2")->setEditText("ID");
            a->findChild<QComboBox*>("ComboBox3")->setEditText("k1");
            click(a->findChild<QPushButton*>("SpeedButton1"));
            if (ok)
                click(a->findChild<QPushButton*>("SpeedButton4"));
            else
                Kit::key(a, Qt::Key_Escape);
        };
    };
    struct Case {
        const char* command;
        const char* dialog;
        QString page;
        // The anchor is where the selection starts and the caret where it ends, so { 1, 14 }
        // followed by { 1, 8 } selects "Strona" backwards.
        TextPos anchor, caret; // the selection made before the command
        const char* attributesButton;
        bool attributesOk;
        const char* okButton;
        std::function<void(QDialog*)> fill;
        QString expected;
    };
    const Case cases[] = {
        {"ToolbarButton9713Click", "odnies", "Idz na Strona teraz", {1, 8}, {1, 14}, "SpeedButton3", true, "SpeedButton1", [](QDialog* d) { d->findChild<QComboBox*>("ComboBox1")->setEditText("a.html"); }, "Idz na <A HREF=\"a.html\" ID=\"k1\">Strona</A> teraz"},
        // Selected from its end back to its start; the attributes closed by Esc.
        {"ToolbarButton9713Click", "odnies", "Idz na Strona teraz", {1, 14}, {1, 8}, "SpeedButton3", false, "SpeedButton1", [](QDialog* d) { d->findChild<QComboBox*>("ComboBox1")->setEditText("a.html"); }, "Idz na <A HREF=\"a.html\" ID=\"k1\">Strona</A> teraz"},
        // BODY selects the page's own tag and replaces it.
        {"ToolbarButton9710Click", "body", "<html>\n<body onload=\"x()\">\n<p>x</p>\n</body>\n</html>", {3, 2}, {3, 2}, "SpeedButton5", true, "SpeedButton1", [](QDialog*) {}, "<html>\n<BODY onload=\"x()\" ID=\"k1\">\n<p>x</p>\n</body>\n</html>"},
        {"ToolbarButton9717Click", "atrtext", "a tekst b", {1, 3}, {1, 8}, "SpeedButton7", true, "SpeedButton6", [](QDialog*) {}, "a <font ID=\"k1\">tekst</font> b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.attributesOk ? "" : ", Esc"));
        // The store is cleared in every pass, so the ID="k1" of one case cannot reach the next
        // case's tag.
        ExtraAttributes::clearAll();
        editor->setText(c.page);
        editor->setSelection(c.anchor, c.caret);
        // The handler captures c by reference, which holds only because run returns before the
        // loop moves on. events_frm is queued before its button is clicked, so its handler is
        // ready when that dialog opens; the main dialog's OK is clicked afterwards.
        Modal::queue(c.dialog, [&](QDialog* d) {
            c.fill(d);
            Modal::queue("events_frm", attributes(c.attributesOk));
            click(d->findChild<QPushButton*>(c.attributesButton));
            click(d->findChild<QPushButton*>(c.okButton));
        });
        ASSERT_TRUE(run(c.command));
        EXPECT_TRUE(Modal::pending().isEmpty());
        EXPECT_EQ(editor->text(), c.expected);
    }

    // The marquee writes its colours and settings; the text stands once.
    editor->setText("a tekst b");
    editor->setSelection({1, 3}, {1, 8});
    Modal::queue("marquee", [&](QDialog* d) {
        Modal::queue("events_frm", attributes(true));
        click(d->findChild<QPushButton*>("SpeedButton4"));
        click(d->findChild<QPushButton*>("SpeedButton1"));
    });
    ASSERT_TRUE(run("PywajcytekstMARQUEE1Click"));
    const QString text = editor->text();
    EXPECT_TRUE(text.startsWith("a <MARQUEE ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(" ID=\"k1\">tekst</MARQUEE> b")) << text.toStdString();
    EXPECT_EQ(text.count("tekst"), 1) << text.toStdString();
}

// An unchanged OK in BODY and META writes, and saves, what it writes for
// the same tags with double quotes on one line: single quotes, ">" and
// "<" inside values, a '"' inside single quotes, entities, an apostrophe
// in an unquoted value, a quote never closed, attributes no definition
// file knows.
TEST_F(SectionsInTheMainWindow, AnUnchangedOkKeepsQuotedValuesWhole)
{
    // BODY is accepted with a SpeedButton1 click and META with Return in adresedit; neither
    // handler changes a field.
    const auto bodyOk = [](QDialog* d) { click(d->findChild<QPushButton*>("SpeedButton1")); };
    const auto metaOk = [](QDialog* d) { Kit::key(d->findChild<QLineEdit*>("adresedit"), Qt::Key_Return); };
    struct Case {
        const char* command;
        const char* dialog;
        std::function<void(QDialog*)> ok;
        QByteArray page;
        QByteArray doubleQuoted;
        // Only the page whose title quote is never closed sets asksInsideTag; for it, the question
        // asked during insertion is answered Yes.
        bool asksInsideTag = false; // for the page
        const char* holds = ""; // written whole
    };
    const Case cases[] = {
        {"ToolbarButton9710Click", "body", bodyOk, "<html>\n<body style='color: red' background='tlo.gif'>\n<p>x</p>\n</body>\n",
         "<html>\n<body style=\"color: red\" background=\"tlo.gif\">\n<p>x</p>\n</body>\n"},
        {"ToolbarButton9710Click", "body", bodyOk,
         "<body class='a b' id='top' data-x='1 > 0' aria-label='Strona \"główna\"' onload='init()'>\n<p>x</p>\n",
         "<body class=\"a b\" id=\"top\" data-x=\"1 > 0\" aria-label=\"Strona &quot;główna&quot;\" onload=\"init()\">\n<p>x</p>\n",
         false, "data-x=\"1 > 0\" aria-label=\"Strona &quot;główna&quot;\""},
        {"ToolbarButton9710Click", "body", bodyOk,
         "<body\n\tbgcolor='#FFFFFF' text=#000000\n\ttitle='&quot;a&quot; &amp; b' lang=it's>\n<p>x</p>\n",
         "<body bgcolor=\"#FFFFFF\" text=#000000 title=\"&quot;a&quot; &amp; b\" lang=it's>\n<p>x</p>\n"},
        // Its tag ends with its line, which the insertion takes for a
        // place inside a tag and asks about.
        {"ToolbarButton9710Click", "body", bodyOk, "<body title=\"oops\n<p class=\"x\">y</p>\n",
         "<body title=\"oops\">\n<p class=\"x\">y</p>\n", true},
        {"ToolbarButton972Click", "MetaForm", metaOk,
         "<head>\n<meta name='description' content='5 > 3 &amp; 2 < 4'>\n<meta name='author' content='Jan \"Kowal\" K.'>\n"
         "<meta http-equiv='refresh' content='5; URL=b.html'>\n</head>\n",
         "<head>\n<meta name=\"description\" content=\"5 > 3 &amp; 2 < 4\">\n<meta name=\"author\" content=\"Jan &quot;Kowal&quot; K.\">\n"
         "<meta http-equiv=\"refresh\" content=\"5; URL=b.html\">\n</head>\n",
         false, "CONTENT=\"5 > 3 &amp; 2 < 4\">"},
    };
    int file = 0;
    // Each call writes the page to a new numbered file, because file is shared across calls. It
    // opens the file, queues the dialog handler and any expected question, runs the command, saves
    // with Zapisz1Click and reads the bytes back. A failed read yields "(not saved)", which the
    // comparison then shows.
    const auto saved = [&](const Case& c, const QByteArray& page, bool asksInsideTag) {
        const QString path = Kit::tempDir() + QStringLiteral("/strona%1.html").arg(++file);
        EXPECT_TRUE(TextFile::writeBytes(path, page));
        window->services().openDocument(path);
        EXPECT_NE(window->CurrentEditor(), nullptr);
        Modal::queue(c.dialog, c.ok);
        if (asksInsideTag)
            Kit::prompt().expect("Pytanie:", QMessageBox::Yes, "wewnątrz znacznika");
        EXPECT_TRUE(run(c.command));
        EXPECT_TRUE(run("Zapisz1Click"));
        return TextFile::readBytes(path).value_or("(not saved)");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        const QByteArray written = saved(c, c.page, c.asksInsideTag);
        // Both variants of a case must save to the same bytes, so the original quoting style
        // leaves no trace in the output.
        EXPECT_EQ(written, saved(c, c.doubleQuoted, false));
        // The sequence "' would be a single-quoted value left inside a double-quoted one.
        EXPECT_FALSE(written.contains("\"'")) << written.toStdString();
        EXPECT_TRUE(written.contains(c.holds)) << written.toStdString();
    }
}
