/*
 * Drives the frame dialogs through their child widgets, found by object name. FakeEditorServices
 * collects inserted text in inserted and answers resource paths through resourceAnswer. The
 * fixture counts resource-path requests, which lets tests tell a browse, which asks for one, from
 * typed text, which does not. Clicks are aimed at FrameLayoutModel rectangles on the page showing,
 * and Modal::queue scripts the modal session that FramesEditorDialog::run opens under the name
 * "ramker". ExtraAttributes is cleared before and after each test so no test sees another's
 * attributes.
 */
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/common/filenameedit.h"
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/frames/framedialogs.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using M = FrameLayoutModel;

// A missing widget is a non-fatal failure reported by name, and null is returned.
template <typename T>
T* child(QWidget* d, const char* name)
{
    T* w = d->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class FrameDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        ExtraAttributes::clearAll();
        // Counts each request and answers "rel/" plus the file name, so "/strony/tresc.html" gives
        // "rel/tresc.html".
        services.resourceAnswer = [this](const QString& file) {
            ++resourceCalls;
            return "rel/" + QFileInfo(file).fileName();
        };
    }
    void TearDown() override { ExtraAttributes::clearAll(); }

    // A click in the middle of the region on the page showing.
    static void click(FramesEditorDialog& d, M::Region region)
    {
        // The point comes from the model's rectangle and is given in the coordinates of the page
        // widget showing.
        auto* page = child<QTabWidget>(&d, "PageControl1")->currentWidget();
        Kit::click(page, Qt::LeftButton, {}, d.model().rect(region).center());
    }

    FakeEditorServices services;
    int resourceCalls = 0;
};

} // namespace

TEST_F(FrameDialogs, ClickingARegionSetsTheBoxesAsItsLayoutAllows)
{
    FramesEditorDialog d(services);
    d.show();
    auto* width = child<QSpinBox>(&d, "SpinEdit1");
    auto* height = child<QSpinBox>(&d, "SpinEdit2");
    // The top strip takes only a height, so the width box starts disabled and the height box shows
    // 17.
    EXPECT_EQ(d.model().selected(), M::MenuTop) << "the top strip is selected on showing";
    EXPECT_FALSE(width->isEnabled());
    EXPECT_TRUE(height->isEnabled());
    EXPECT_EQ(height->value(), 17);

    click(d, M::MenuLeft);
    EXPECT_EQ(d.model().selected(), M::MenuLeft);
    EXPECT_TRUE(width->isEnabled());
    EXPECT_FALSE(height->isEnabled());
    EXPECT_EQ(width->value(), 23);

    d.showPage(M::Horizontal);
    EXPECT_EQ(d.model().selected(), M::MenuLeft) << "a page switch keeps the region";
    click(d, M::HorizontalRight);
    EXPECT_TRUE(width->isEnabled()) << "enabled though the region fills";
    EXPECT_FALSE(height->isEnabled());
    EXPECT_EQ(width->value(), 50);
}

TEST_F(FrameDialogs, AllFourLayoutTabsShowWholeAndTheLastOneIsClicked)
{
    FramesEditorDialog d(services);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QTabBar* bar = child<QTabWidget>(&d, "PageControl1")->tabBar();
    // All four tabs must fit inside the bar with no scroll arrows, so none is partly hidden.
    ASSERT_EQ(bar->count(), 4);
    EXPECT_EQ(bar->tabText(3), "Podzial po&ziom");
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();
    for (QToolButton* scroll : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(scroll->isVisible()) << "scroll arrows over the tabs";
    // A user's click on the last tab, through the window.
    Kit::click(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    EXPECT_EQ(bar->currentIndex(), 3);
}

// Each layout with its strip or column resized in the box and one region
// given a document in the browse dialog.
TEST_F(FrameDialogs, EachLayoutInsertsItsBlockWithTheSizeAndTheBrowsedDocument)
{
    struct Case {
        M::Page page;
        M::Region strip;
        // Chooses SpinEdit1, the width box, over SpinEdit2, the height box.
        bool widthBox;
        int value;
        // Region that gets the browsed document.
        M::Region named;
        QStringList expectedLines; // the block's lines between the comments
    } cases[] = {
        {M::Menu, M::MenuBottom, false, 20, M::MenuRight, {"<FRAMESET ROWS=\"17%,*\" BORDER=\"1\">", "    <FRAME NAME=\"gora\" SRC=\"\" FRAMEBORDER=\"0\">", "    <FRAMESET ROWS=\"63%,*\" BORDER=\"1\">", "        <FRAMESET COLS=\"25%,*\" BORDER=\"1\">", "            <FRAME NAME=\"lewo\" SRC=\"\" FRAMEBORDER=\"1\">", "            <FRAME NAME=\"prawo\" SRC=\"rel/tresc.html\" FRAMEBORDER=\"1\">", "        </FRAMESET>", "        <FRAME NAME=\"dol\" SRC=\"\" FRAMEBORDER=\"1\">", "    </FRAMESET>", "</FRAMESET>"}},
        {M::Footer, M::FooterBottom, false, 10, M::FooterMain, {"<FRAMESET ROWS=\"90%,*\" BORDER=\"0\">", "    <FRAME NAME=\"gora\" SRC=\"rel/tresc.html\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">", "    <FRAME NAME=\"dol\" SRC=\"\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">", "</FRAMESET>"}},
        {M::Vertical, M::VerticalTop, false, 25, M::VerticalBottom, {"<FRAMESET ROWS=\"25%,*\" BORDER=\"0\">", "    <FRAME NAME=\"gora\" SRC=\"\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">", "    <FRAME NAME=\"dol\" SRC=\"rel/tresc.html\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">", "</FRAMESET>"}},
        {M::Horizontal, M::HorizontalLeft, true, 30, M::HorizontalLeft, {"<FRAMESET cols=\"32%,*\" BORDER=\"0\">", "    <FRAME NAME=\"lewo\" SRC=\"rel/tresc.html\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">", "    <FRAME NAME=\"prawo\" SRC=\"\" MARGINWIDTH=\"10\" FRAMEBORDER=\"1\">", "</FRAMESET>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.page));
        services.inserted.clear();
        resourceCalls = 0;
        // Runs once the dialog is open: choose the page, size the strip, pick a region, browse for
        // its file, then accept with Return.
        Modal::queue("ramker", [&](QDialog* dialog) {
            auto& d = *static_cast<FramesEditorDialog*>(dialog);
            d.showPage(c.page);
            click(d, c.strip);
            child<QSpinBox>(&d, c.widthBox ? "SpinEdit1" : "SpinEdit2")->setValue(c.value);
            click(d, c.named);
            // The file answer is queued before the browse button opens the file dialog.
            Kit::prompt().expectFile("Wybierz plik:", "/strony/tresc.html");
            Kit::click(child<FileNameEdit>(&d, "FilenameEdit1")->browseButton(), Qt::LeftButton);
            Kit::key(child<QTabWidget>(&d, "PageControl1"), Qt::Key_Return);
        });
        FramesEditorDialog::run(services);
        // Exactly one resource path is asked for, by the browse.
        EXPECT_EQ(resourceCalls, 1);
        ASSERT_EQ(services.inserted.size(), 1);
        // The block is framed by two comment lines, every line ends in \r, and it arrives as a
        // single insert.
        EXPECT_EQ(services.inserted[0], "<!-- Początek opisu ramek -->\r" + c.expectedLines.join('\r') + "\r<!-- Koniec opisu ramek -->\r");
    }

    // Cancel inserts nothing.
    services.inserted.clear();
    // The dialog is rejected as soon as it opens.
    Modal::queue("ramker", [](QDialog* d) { d->reject(); });
    FramesEditorDialog::run(services);
    EXPECT_TRUE(services.inserted.isEmpty());
}

TEST_F(FrameDialogs, TypingInAFileBoxAsksNoResourcePathAndNamesNoRegion)
{
    FramesEditorDialog editor(services);
    // The dialog is never shown; typing into its file box leaves the selected region MenuTop
    // without a document.
    QTest::keyClicks(child<FileNameEdit>(&editor, "FilenameEdit1")->lineEdit(), "abc.html");
    EXPECT_EQ(editor.model().document(M::MenuTop), "");
    FrameDialog frame(services);
    auto* box = child<FileNameEdit>(&frame, "FilenameEdit1");
    QTest::keyClicks(box->lineEdit(), "c:\\x\\y.html");
    IframeDialog iframe(services);
    QTest::keyClicks(child<FileNameEdit>(&iframe, "FilenameEdit1")->lineEdit(), "z.htm");
    EXPECT_EQ(resourceCalls, 0);
    EXPECT_EQ(frame.fields().source, "c:\\x\\y.html") << "typed text is taken as typed";

    // Browsing, unlike typing, asks for a resource path and stores its answer as the source.
    Kit::prompt().expectFile("Wybierz plik:", "/strony/menu.html");
    frame.show();
    Kit::click(box->browseButton(), Qt::LeftButton);
    EXPECT_EQ(resourceCalls, 1);
    EXPECT_EQ(frame.fields().source, "rel/menu.html");
}

TEST_F(FrameDialogs, FramesetWrapsTheSelectionThroughInsertText)
{
    DocumentEditor editor;
    editor.setText("a\nb");
    editor.selectAll();
    services.editor = &editor;
    FramesetDialog d(services);
    auto* layout = child<QComboBox>(&d, "ComboBox1");
    // No layout is chosen until the combo box is set; index 0 with a count of 2 gives two 50%
    // columns.
    EXPECT_EQ(layout->currentIndex(), -1);
    layout->setCurrentIndex(0);
    child<QSpinBox>(&d, "SpinEdit1")->setValue(2);
    d.accept();
    // The selection "a\nb" sits after the opening tag and the caret marker before the end tag, all
    // in one insert through the services.
    EXPECT_EQ(services.inserted, QStringList({QString("<FRAMESET COLS=\"50%,50%,*\">a\nb") + MarkupText::Caret + "</FRAMESET>"}));
}

TEST_F(FrameDialogs, FrameAndIframeWriteStraightBeforeTheSelectionAsOneUndoStep)
{
    DocumentEditor editor;
    editor.loadText("x\nzaznaczone\n\"dwa\"\ny");
    // Lines and columns count from 1, so the selection starts at the head of "zaznaczone".
    editor.setSelection({2, 1}, {3, 6});
    services.editor = &editor;

    FrameDialog frame(services);
    frame.show();
    child<QLineEdit>(&frame, "Edit1")->setText("glowna");
    child<QCheckBox>(&frame, "CheckBox1")->setChecked(true);
    Kit::key(child<QLineEdit>(&frame, "Edit1"), Qt::Key_Return);
    EXPECT_EQ(editor.text(), "x\n<FRAME NAME=\"glowna\" FRAMEBORDER=\"1\">zaznaczone\n\"dwa\"\ny");
    EXPECT_TRUE(services.inserted.isEmpty());
    EXPECT_EQ(editor.caret(), TextPos({3, 6}));
    // One undo removes the whole insertion.
    editor.undo();
    EXPECT_EQ(editor.text(), "x\nzaznaczone\n\"dwa\"\ny");

    editor.setSelection({2, 1}, {2, 11});
    IframeDialog iframe(services);
    child<QSpinBox>(&iframe, "SpinEdit2")->setValue(200);
    // The iframe and its end tag go before the selection; only WIDTH, from SpinEdit2, and the
    // empty ALIGN are written.
    iframe.accept();
    EXPECT_EQ(editor.text(), "x\n<IFRAME WIDTH=\"200\" ALIGN=\"\"></IFRAME>zaznaczone\n\"dwa\"\ny");
}
