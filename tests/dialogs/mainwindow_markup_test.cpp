// The image command and the user-elements page in the real main window,
// with the program's own features installed.
#include "editor/features.h"
#include "editor/text/documenteditor.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Writes a site with a 300x200 JPEG and an index page with CRLF line ends, then opens the page so
// the document has a path and picked pictures get relative locations.
class MarkupInTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        site = Kit::tempDir() + "/strona";
        ASSERT_TRUE(QDir().mkpath(site + "/obrazki"));
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        ASSERT_TRUE(picture.save(site + "/obrazki/foto.jpg", "JPEG"));
        QFile page(site + "/index.html");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<BODY>\r\n</BODY>\r\n");
        page.close();

        window = Kit::programWindow();
        window->services().openDocument(site + "/index.html");
        ASSERT_NE(window->CurrentEditor(), nullptr);
        editor = window->CurrentEditor();
        // "<BODY>" is six characters, so column 7 puts the caret right after it.
        editor->setCaret(1, 7);
    }
    void TearDown() override { window.reset(); }

    QString site;
    std::unique_ptr<MainWindow> window;
    DocumentEditor* editor = nullptr;
};

} // namespace

TEST_F(MarkupInTheMainWindow, InsertImageWithAPickedPictureAltAndLink)
{
    const QString before = editor->text();
    Modal::queue("obrwst", [this](QDialog* d) {
        // The file question is expected inside the callback, only once the image dialog is open.
        Kit::prompt().expectFile("Lokalizacja obrazka:", site + "/obrazki/foto.jpg");
        Kit::click(d->findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
        d->findChild<QLineEdit*>("Edit2")->setText("Dom || ogród |");
        d->findChild<QLineEdit*>("combobox3")->setText("duze.html");
        Kit::click(d->findChild<QPushButton*>("SpeedButton2"), Qt::LeftButton);
    });
    ASSERT_TRUE(window->commands().run("ToolbarButton9712Click"));
    const QString img = "<IMG SRC=\"obrazki/foto.jpg\" WIDTH=\"300\" HEIGHT=\"200\" BORDER=\"0\" ALT=\"Dom || ogród |\">";
    // The link and image go in at the caret; the caret marker is not left in the text, and the
    // line ends read as "\n".
    EXPECT_EQ(editor->text(), "<BODY><A HREF=\"duze.html\">" + img + "</A>\n</BODY>");
    // "<A HREF=\"duze.html\">" is 20 characters, so the caret sits at 27 plus the IMG length, just
    // before "</A>".
    EXPECT_EQ(editor->caret(), TextPos({1, int(7 + QString("<A HREF=\"duze.html\">").size() + img.size())}));
    EXPECT_TRUE(editor->isModified());
    // One undo removes the whole insertion.
    editor->undo();
    EXPECT_EQ(editor->text(), before);

    // Cancel leaves the document as it is.
    Modal::queue("obrwst", [](QDialog* d) { d->reject(); });
    ASSERT_TRUE(window->commands().run("ToolbarButton9712Click"));
    EXPECT_EQ(editor->text(), before);
}

TEST_F(MarkupInTheMainWindow, UserElementsPageInsertsAnElementWithItsValues)
{
    auto* box = window->findChild<QComboBox*>("macros_category");
    auto* list = window->findChild<QWidget*>("TabSheet1")->findChild<QTreeWidget*>("macros");
    ASSERT_NE(list, nullptr);
    // The category box starts on the stored last group.
    EXPECT_EQ(box->currentText(), "PHP") << "the default of last_macros_group";
    const auto found = list->findItems("petla for", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found.first());

    // The element asks for two values; Return accepts them.
    Modal::queue("macros_vals", [](QDialog* d) {
        auto* grid = d->findChild<QTableWidget*>("vals");
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(0, 0)->text(), "Zmienna licznika");
        EXPECT_EQ(grid->item(1, 0)->text(), "Liczba powtórzeń");
        grid->item(0, 1)->setText("i");
        grid->item(1, 1)->setText("10");
        Kit::key(grid, Qt::Key_Return);
    });
    // A double click inserts the element with the values substituted.
    emit list->itemDoubleClicked(found.first(), 0);
    EXPECT_EQ(editor->text(), QStringLiteral("<BODY>for ($i = 0; $i < 10; $i++) {\n}\n\n</BODY>"));
    EXPECT_EQ(editor->caret(), TextPos({2, 1}));

    // Another category, chosen in the box, lists its own elements.
    box->setCurrentIndex(box->findText("HTML"));
    // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
    emit box->activated(box->currentIndex());
    EXPECT_FALSE(list->findItems("odstep", Qt::MatchExactly).isEmpty());
}

TEST_F(MarkupInTheMainWindow, TheStyleButtonEditsTheFieldInTheCssEditor)
{
    // The CSS editor callback is queued inside the image dialog's callback, since it opens only
    // while that dialog is up.
    Modal::queue("obrwst", [](QDialog* d) {
        d->findChild<QLineEdit*>("Edit1")->setText("a.gif");
        d->findChild<QLineEdit*>("Edit3")->setText("color: red");
        Modal::queue("css_editor", [](QDialog* css) {
            auto* code = css->findChild<DocumentEditor*>("kod");
            ASSERT_NE(code, nullptr);
            // The field's style reaches the CSS editor's code, and SpeedButton6 there sends the
            // edited text back into Edit3.
            EXPECT_EQ(code->text().trimmed(), "color: red");
            code->setText("color: blue");
            Kit::click(css->findChild<QPushButton*>("SpeedButton6"), Qt::LeftButton);
        });
        Kit::click(d->findChild<QToolButton*>("SpeedButton6"), Qt::LeftButton);
        EXPECT_EQ(d->findChild<QLineEdit*>("Edit3")->text(), "color: blue");
        Kit::click(d->findChild<QPushButton*>("SpeedButton2"), Qt::LeftButton);
    });
    ASSERT_TRUE(window->commands().run("ToolbarButton9712Click"));
    // The edited style is written as STYLE after BORDER, with no extra attributes.
    EXPECT_EQ(editor->text(), "<BODY><IMG SRC=\"a.gif\" BORDER=\"0\" STYLE=\"color: blue\">\n</BODY>");
}
