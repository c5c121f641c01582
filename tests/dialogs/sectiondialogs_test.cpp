/*
 * Drives the real section dialogs (body, hyperlink, comment, font, marquee, META and document
 * setup) against a DocumentEditor and FakeEditorServices. The tests check both widget state and
 * the markup each getter returns. Getters such as body_getbody run their dialog modally, so each
 * test first queues a script under the dialog's name with Modal::queue. That script sets widgets
 * and closes the dialog. An empty Modal::pending() afterwards shows that every queued script was
 * used.
 */
#include "editor/dialogs/common/colourswatch.h"
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/common/htmlcolor.h"
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/markup/bodydialog.h"
#include "editor/dialogs/markup/fontdialogs.h"
#include "editor/dialogs/markup/linkdialogs.h"
#include "editor/dialogs/markup/metadialogs.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// The caret mark the getters place in their markup; expected strings add it at the same spot.
const QChar C = MarkupText::Caret;

// Fixture owning the editor and the fake services. services.editor points at the member editor, so
// any dialog built from services relies on the fixture outliving it.
class SectionDialogs : public testing::Test {
protected:
    // Each test starts from a fresh program directory and an empty extra-attribute store. TearDown
    // clears the store again so no attributes carry over to the next test.
    void SetUp() override
    {
        Kit::freshProgramDir();
        ExtraAttributes::clearAll();
    }
    void TearDown() override { ExtraAttributes::clearAll(); }
    // A real editor holding the text, with the given stretch selected.
    void open(const QString& text, int selectFrom = -1, int selectTo = -1)
    {
        editor.setText(text);
        // A negative selectFrom means no selection; otherwise both offsets are character positions
        // turned into editor positions by positionOf.
        if (selectFrom >= 0)
            editor.setSelection(editor.positionOf(selectFrom), editor.positionOf(selectTo));
        // Dialogs read the page through services.editor, so open must run before a dialog is
        // built.
        services.editor = &editor;
    }
    QString selected() const { return editor.selectedText(); }
    // Looks a widget up by object name. When it is absent, this records a failure that names it
    // and still returns null.
    template <typename T>
    static T* child(QWidget* d, const char* name)
    {
        auto* w = d->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void click(QWidget* d, const char* name) { Kit::click(child<QAbstractButton>(d, name), Qt::LeftButton); }

    FakeEditorServices services;
    DocumentEditor editor;
};

// The colour a swatch shows, read from its palette's Button role in HTML form, so expectations
// match the face colour of whatever style is in use.
QString face(const QWidget& w) { return ColorToHtml(w.palette().color(QPalette::Button)); }

} // namespace

TEST_F(SectionDialogs, BodyReadsTheDocumentsTagSelectsItAndKeepsItSelectedAfterCancel)
{
    const QString page = "<html>\n<BoDy bgcolor=#FFFFFF TEXT=\"#000000\" link=red>\n<p>x</p></body>";
    // Building the dialog finds the BODY tag despite its mixed case and selects the whole tag in
    // the editor.
    open(page);
    {
        BodyDialog d(services);
        d.show();
        EXPECT_EQ(selected(), "<BoDy bgcolor=#FFFFFF TEXT=\"#000000\" link=red>");
        EXPECT_TRUE(child<QCheckBox>(&d, "CheckBox2")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(&d, "CheckBox3")->isChecked());
        EXPECT_EQ(child<ColourSwatch>(&d, "Panel1")->colour(), QColor(Qt::white));
        EXPECT_EQ(child<ColourSwatch>(&d, "Panel2")->colour(), QColor(Qt::black));
        // A name the palette cannot read shows black and is written as it was.
        EXPECT_EQ(child<ColourSwatch>(&d, "Panel3")->colour(), QColor(Qt::black));
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // A second dialog on the same page reads the tag again. Accepting it unchanged writes the
    // names upper case, drops the quotes around the colours and keeps the name red as written.
    BodyDialog again(services);
    Modal::queue("body", [](QDialog* d) { d->accept(); });
    EXPECT_EQ(again.body_getbody(), QStringLiteral("<BODY BGCOLOR=#FFFFFF TEXT=#000000 LINK=red>") + C);

    // Cancel gives empty text and leaves both the page and the selection as they were.
    BodyDialog cancelled(services);
    Modal::queue("body", [](QDialog* d) { d->reject(); });
    EXPECT_EQ(cancelled.body_getbody(), "");
    EXPECT_EQ(editor.text(), page);
    EXPECT_EQ(selected(), "<BoDy bgcolor=#FFFFFF TEXT=\"#000000\" link=red>");
}

TEST_F(SectionDialogs, BodyWithoutATagClosesTheElementOnlyWhenNothingIsSelected)
{
    open("<p>Tekst</p>");
    BodyDialog d(services);
    Modal::queue("body", [](QDialog* d) { d->accept(); });
    // Without a BODY tag and with nothing selected, </BODY> follows the caret.
    EXPECT_EQ(d.body_getbody(), QStringLiteral("<BODY>") + C + "</BODY>");

    // With offsets 3 to 8 selected, only the start tag is written.
    open("<p>Tekst</p>", 3, 8);
    BodyDialog selectedFirst(services);
    Modal::queue("body", [](QDialog* d) { d->accept(); });
    EXPECT_EQ(selectedFirst.body_getbody(), QStringLiteral("<BODY>") + C);
}

TEST_F(SectionDialogs, ASwatchOpensThePaletteOnlyWhileItsBoxIsTicked)
{
    open("");
    BodyDialog d(services);
    d.show();
    auto* swatch = child<ColourSwatch>(&d, "Panel1");
    // Unticked: no palette (a scripted run would be reported as unexpected).
    Kit::click(swatch, Qt::LeftButton);
    EXPECT_TRUE(Modal::pending().isEmpty());
    // Ticking the box lets the swatch open the palette. The queued script clicks one grid cell and
    // confirms with Return, and the test expects #000066 to come back.
    child<QCheckBox>(&d, "CheckBox2")->setChecked(true);
    Modal::queue("colorfrm", [](QDialog* p) {
        Kit::click(p->findChild<QWidget*>("DrawGrid1"), Qt::LeftButton, {}, QPoint(1 + 2 * 11 + 5, 1 + 10));
        Kit::key(p, Qt::Key_Return);
    });
    Kit::click(swatch, Qt::LeftButton);
    EXPECT_TRUE(Modal::pending().isEmpty());
    EXPECT_EQ(d.fields().bgcolor, (BodyMarkup::Colour {true, "#000066"}));
    // The preview follows the background.
    EXPECT_EQ(child<QWidget>(&d, "Panel6")->palette().color(QPalette::Window), QColor("#000066"));
}

TEST_F(SectionDialogs, TheHyperlinkGetterTakesTheSelectionAndEnterInTheContentIsOk)
{
    // Offsets 3 to 13 select exactly the text between <p> and </p>. The dialog puts it into edit7
    // with | and || unchanged, and leaves the target combo empty.
    open("<p>a || b | c</p>", 3, 13);
    HyperlinkDialog d(services);
    Modal::queue("odnies", [](QDialog* d) {
        EXPECT_EQ(d->findChild<QPlainTextEdit*>("edit7")->toPlainText(), "a || b | c");
        EXPECT_EQ(d->findChild<QComboBox*>("ComboBox4")->currentIndex(), -1);
        d->findChild<QComboBox*>("ComboBox1")->setEditText("kontakt.html");
        // Return inside the content box acts as OK rather than adding a line, as the finished link
        // shows.
        Kit::click(d->findChild<QPlainTextEdit*>("edit7"));
        Kit::key(d->findChild<QPlainTextEdit*>("edit7"), Qt::Key_Return);
    });
    EXPECT_EQ(d.a_getahref(), QStringLiteral("<A HREF=\"kontakt.html\">a || b | c") + C + "</A>");
    EXPECT_EQ(Modal::pending(), QStringList());

    HyperlinkDialog cancelled(services);
    // Escape cancels, so the getter returns empty text.
    Modal::queue("odnies", [](QDialog* d) { Kit::key(d, Qt::Key_Escape); });
    EXPECT_EQ(cancelled.a_getahref(), "");
}

TEST_F(SectionDialogs, TheHyperlinkFilePickerStartsInTheSiteAndGoesThroughResourcePath)
{
    open("");
    services.project = Kit::tempDir();
    // The fake resourceAnswer turns the picked path into rel/ plus its file name. The url field
    // therefore shows that the value went through it rather than being the raw path.
    services.resourceAnswer = [](const QString& f) { return "rel/" + f.section('/', -1); };
    HyperlinkDialog d(services);
    d.show();
    // The file prompt is answered with a path inside the project directory set just above.
    Kit::prompt().expectFile("Odnosnik do ....", Kit::tempDir() + "/kontakt.html");
    click(&d, "SpeedButton5");
    EXPECT_EQ(d.fields().url, "rel/kontakt.html");
}

TEST_F(SectionDialogs, TheCommentTakesEnterAsANewLineAndOnlyOkConfirms)
{
    open("x = a || b;", 0, 11);
    CommentDialog d(services);
    Modal::queue("komenytarz", [](QDialog* d) {
        auto* memo = d->findChild<QPlainTextEdit*>("Memo1");
        memo->moveCursor(QTextCursor::End);
        // In the memo, Return adds a new line and the dialog stays visible; only the SpeedButton1
        // click confirms.
        Kit::key(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "|");
        EXPECT_TRUE(d->isVisible());
        Kit::click(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
    });
    // The selected text and the typed line are wrapped in a comment with every | kept.
    EXPECT_EQ(d.kom_getkom(), QStringLiteral("<!--x = a || b;\n|-->") + C);
}

TEST_F(SectionDialogs, FontListMovesStopAtTheEndsAndTheColourBoxEnablesTheSwatch)
{
    open("tekst", 0, 5);
    FontDialog d(services);
    d.show();
    FontMarkup::FontFields f = d.fields();
    EXPECT_EQ(f.selection, "tekst");
    f.faces = {"Arial", "Verdana"};
    d.setFields(f);
    auto* list = child<QListWidget>(&d, "ListBox1");
    click(&d, "SpeedButton4"); // nothing selected: nothing moves
    EXPECT_EQ(d.fields().faces, QStringList({"Arial", "Verdana"}));
    // With row 1 current, moving up swaps the two faces.
    list->setCurrentRow(1);
    click(&d, "SpeedButton4");
    EXPECT_EQ(d.fields().faces, QStringList({"Verdana", "Arial"}));
    click(&d, "SpeedButton4"); // at the top already
    EXPECT_EQ(d.fields().faces, QStringList({"Verdana", "Arial"}));
    // The moved face stays current, so one move down restores the order and the second stops at
    // the end.
    click(&d, "SpeedButton5");
    click(&d, "SpeedButton5"); // at the bottom already
    EXPECT_EQ(d.fields().faces, QStringList({"Arial", "Verdana"}));
    // SpeedButton2 removes the current face and SpeedButton3 clears the list.
    click(&d, "SpeedButton2");
    EXPECT_EQ(d.fields().faces, QStringList({"Arial"}));
    click(&d, "SpeedButton3");
    EXPECT_TRUE(d.fields().faces.isEmpty());
    // Adding takes the font combo's choice: "System" until the user picks
    // another, whether or not this system has such a typeface.
    EXPECT_EQ(d.findChild<QComboBox*>("FontComboBox1")->currentText(), "System");
    click(&d, "SpeedButton1");
    EXPECT_EQ(d.fields().faces, QStringList({"System"}));
    // A single tab page holds all controls, including the face list.
    auto* pages = child<QTabWidget>(&d, "PageControl1");
    ASSERT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->tabText(0), "&Podstawowe:");
    EXPECT_TRUE(pages->widget(0)->isAncestorOf(list));

    // The colour swatch is enabled only while CheckBox1 is ticked.
    auto* swatch = child<ColourSwatch>(&d, "Panel1");
    EXPECT_FALSE(swatch->isEnabled());
    child<QCheckBox>(&d, "CheckBox1")->setChecked(true);
    EXPECT_TRUE(swatch->isEnabled());
    // An unpicked swatch writes the face colour it shows.
    Modal::queue("atrtext", [](QDialog* d) { Kit::key(d->findChild<QListWidget*>("ListBox1"), Qt::Key_Enter); });
    // Faces are joined by a comma and a blank, and the selected text from open sits between the
    // tags.
    EXPECT_EQ(d.atr_getatr(), "<font color=" + face(d) + " face=\"" + d.fields().faces.join(", ") + "\">tekst" + C + "</font>");
}

TEST_F(SectionDialogs, MarqueeNonStopDisablesTheCountAndCancelGivesNothing)
{
    open("Hej", 0, 3);
    MarqueeDialog d(services);
    EXPECT_EQ(d.fields().content, "Hej");
    auto* loop = child<QSpinBox>(&d, "SpinEdit7");
    EXPECT_TRUE(loop->isEnabled());
    // Ticking the non-stop box disables the loop count.
    child<QCheckBox>(&d, "CheckBox1")->setChecked(true);
    EXPECT_FALSE(loop->isEnabled());
    EXPECT_EQ(child<QSpinBox>(&d, "SpinEdit4")->singleStep(), 100);
    // Closing the window counts as cancel and gives empty text.
    Modal::queue("marquee", [](QDialog* d) { d->close(); });
    EXPECT_EQ(d.marq_getmarq(), "");
    // Return in a spin box confirms. The defaults write the face colour as BGCOLOR and 1 for
    // amount and delay, and LOOP is INFINITE because the box is still ticked.
    Modal::queue("marquee", [](QDialog* d) { Kit::key(d->findChild<QSpinBox*>("SpinEdit5"), Qt::Key_Return); });
    EXPECT_EQ(d.marq_getmarq(), "<MARQUEE BGCOLOR=\"" + face(d) + "\" SCROLLAMOUNT=\"1\" SCROLLDELAY=\"1\" LOOP=\"INFINITE\">Hej" + C + "</MARQUEE>");
}

TEST_F(SectionDialogs, MetaMarksTheDocumentIsoOnlyForAnIsoItemChosenFromTheList)
{
    open("<p>x</p>");
    // What choosing an item from the list does.
    const auto choose = [](QComboBox* b, int i) {
        b->setCurrentIndex(i);
        emit b->activated(i);
    };
    // Each case holds a way to set the charset box, whether to accept, and the expected isoMarks
    // count.
    struct Case {
        const char* what;
        std::function<void(QComboBox*)> choose;
        bool accept;
        int isoMarks;
    };
    // Only an ISO item chosen from the list counts. The mark is made on choosing, even if the
    // dialog is then cancelled. Typing the same text does nothing, and choosing ISO after another
    // item counts once.
    const Case cases[] = {
        {"iso chosen, then Cancel", [&](QComboBox* b) { choose(b, 1); }, false, 1},
        {"windows-1250 chosen", [&](QComboBox* b) { choose(b, 0); }, true, 0},
        {"iso typed, not chosen", [](QComboBox* b) { b->setEditText("iso-8859-2"); }, true, 0},
        {"windows-1250, then iso", [&](QComboBox* b) { choose(b, 0); choose(b, 1); }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters are reset per case so that each case's expectations stand alone.
        services.isoMarks = 0;
        services.inserted.clear();
        Modal::queue("MetaForm", [&c](QDialog* d) {
            c.choose(d->findChild<QComboBox*>("kodowaniebox"));
            c.accept ? d->accept() : d->reject();
        });
        MetaDialog::editMeta(services);
        EXPECT_EQ(services.isoMarks, c.isoMarks);
        EXPECT_EQ(services.inserted.size(), c.accept ? 1 : 0);
    }
    // Changing the box ticks "&Kodowanie znaków".
    EXPECT_EQ(services.inserted.value(0),
              QStringLiteral("<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=iso-8859-2\">\r") + C);
}

TEST_F(SectionDialogs, MetaSelectsTheStretchOfMetaTagsAndReadsThemBack)
{
    const QString page = "<head>\n<meta name=\"author\" content=\"Jan\">\n<title>T</title>\n"
                         "<meta http-equiv=\"refresh\" content=\"30; URL=http://example.pl\">\n</head>";
    open(page);
    MetaDialog d(services);
    // On opening, the refresh tag ticks its box and fills the seconds; Return in the author field
    // accepts.
    Modal::queue("MetaForm", [](QDialog* d) {
        EXPECT_TRUE(d->findChild<QCheckBox*>("CheckBox7")->isChecked());
        EXPECT_EQ(d->findChild<QSpinBox*>("SpinEdit1")->value(), 30);
        Kit::key(d->findChild<QLineEdit*>("authoredit"), Qt::Key_Return);
    });
    // The rewrite puts the known META lines first in a fixed order and keeps the title after them,
    // each line ending in a carriage return.
    EXPECT_EQ(d.meta_getmetadialog(),
              QStringLiteral("<META HTTP-EQUIV=\"Refresh\" CONTENT=\"30; URL=http://example.pl\">\r"
                             "<META NAME=\"author\" CONTENT=\"Jan\">\r<title>T</title>\r")
                  + C);
    // The selection runs from the first META to the last. It skips <head> and its newline at the
    // start (7 characters) and the newline and </head> at the end (8 characters).
    EXPECT_EQ(selected(), page.mid(7, page.size() - 7 - 8));
}

TEST_F(SectionDialogs, SetupWritesTheSkeletonPieceByPieceAfterClosing)
{
    // The script fills the title and the base address, ticks CheckBox1 and confirms with Return
    // from the first field.
    Modal::queue("setup_document", [](QDialog* d) {
        d->findChild<QLineEdit*>("Edit1")->setText("Start | 1");
        d->findChild<QLineEdit*>("Edit2")->setText("http://example.pl/");
        d->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
        // The META dialog runs only after this one has closed.
        Modal::queue("MetaForm", [d](QDialog* meta) {
            EXPECT_FALSE(d->isVisible());
            meta->reject();
        });
        Kit::key(d->findChild<QLineEdit*>("Edit1"), Qt::Key_Return);
    });
    // One new document is started, and the skeleton is inserted as five separate pieces, each with
    // its own caret. The second piece is only a carriage return in this run.
    SetupDialog::startDocument(services);
    EXPECT_EQ(services.newDocuments, 1);
    const QString doctype = MetaMarkup::doctypes().first();
    EXPECT_EQ(services.inserted, QStringList({doctype + "\r<HTML>\r<HEAD>" + C, QStringLiteral("\r") + C, QStringLiteral("\r<BASE HREF=\"http://example.pl/\">") + C, QStringLiteral("\r<TITLE>Start | 1</TITLE>\r</HEAD>\r\r") + C, QStringLiteral("<BODY>") + C + "</BODY>"}));

    // Rejecting the setup dialog starts no document and inserts nothing, so the count stays at 1.
    services.inserted.clear();
    Modal::queue("setup_document", [](QDialog* d) { d->reject(); });
    SetupDialog::startDocument(services);
    EXPECT_EQ(services.newDocuments, 1);
    EXPECT_TRUE(services.inserted.isEmpty());
}
