// The section, link, comment, font, marquee, META and new-document commands
// in the real main window, with the program's own features installed.
#include "editor/commandtable.h"
#include "editor/features.h"
#include "editor/mainwindow.h"
#include "editor/text/documenteditor.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

class SectionsInTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = Kit::programWindow();
    }
    void TearDown() override { window.reset(); }

    DocumentEditor* openPage(const QByteArray& bytes)
    {
        const QString path = Kit::tempDir() + "/strona.html";
        QFile page(path);
        EXPECT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(bytes);
        page.close();
        window->services().openDocument(path);
        EXPECT_NE(window->CurrentEditor, nullptr);
        return window->CurrentEditor;
    }
    bool run(const char* key) { return window->commands().run(QString::fromLatin1(key)); }

    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(SectionsInTheMainWindow, BodyChangedInOneFieldKeepsEveryOtherAttribute)
{
    DocumentEditor* editor = openPage("<html>\n<body bgcolor=\"#FFFFFF\" text=#000000 link=navy leftmargin=5 "
                                      "onload=\"init()\" style=\"margin: 0\">\n<p>x</p>\n</body>\n</html>\n");
    Modal::queue("body", [](QDialog* d) {
        d->findChild<QSpinBox*>("SpinEdit1")->setValue(7);
        QTest::mouseClick(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
    });
    ASSERT_TRUE(run("ToolbarButton9710Click"));
    const QString tag = "<BODY BGCOLOR=#FFFFFF TEXT=#000000 LINK=navy LEFTMARGIN=\"7\" STYLE=\"margin: 0\" onload=\"init()\">";
    EXPECT_EQ(editor->text(), "<html>\n" + tag + "\n<p>x</p>\n</body>\n</html>");
    EXPECT_EQ(editor->caret(), TextPos({2, int(tag.size()) + 1}));
}

TEST_F(SectionsInTheMainWindow, MetaKeepsTitleAndUnknownTagsAndARefreshOfThirtySeconds)
{
    DocumentEditor* editor = openPage(
        "<head>\n<meta name=\"description\" content=\"Opis\">\n<title>Tytuł</title>\n"
        "<meta name=\"robots\" content=\"noindex\">\n<meta http-equiv=\"refresh\" content=\"30; URL=http://example.pl/\">\n"
        "</head>\n");
    Modal::queue("MetaForm", [](QDialog* d) { QTest::keyClick(d->findChild<QLineEdit*>("adresedit"), Qt::Key_Return); });
    ASSERT_TRUE(run("ToolbarButton972Click"));
    EXPECT_EQ(editor->text(), "<head>\n"
                              "<META HTTP-EQUIV=\"Refresh\" CONTENT=\"30; URL=http://example.pl/\">\n"
                              "<META NAME=\"description\" CONTENT=\"Opis\">\n"
                              "<title>Tytuł</title>\n"
                              "<meta name=\"robots\" content=\"noindex\">\n"
                              "\n</head>");
}

TEST_F(SectionsInTheMainWindow, ChoosingAnIsoCharsetMarksTheDocumentWithoutConvertingIt)
{
    // "ą" and "ś" in Windows-1250.
    DocumentEditor* editor = openPage("<p>\xB9\x9C</p>\n");
    editor->setEncodingMarker("win");
    window->commands().action("nacp")->setChecked(true);
    window->commands().action("naiso")->setChecked(false);
    const QString before = editor->text();
    ASSERT_EQ(before, "<p>ąś</p>");
    Modal::queue("MetaForm", [](QDialog* d) {
        auto* box = d->findChild<QComboBox*>("kodowaniebox");
        box->setCurrentIndex(1);
        emit box->activated(1);
        d->reject();
    });
    ASSERT_TRUE(run("ToolbarButton972Click"));
    EXPECT_EQ(editor->text(), before);
    EXPECT_EQ(editor->encodingMarker(), "iso");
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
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

TEST_F(SectionsInTheMainWindow, SetupMakesANewPageWithTheCaretInsideBody)
{
    Modal::queue("setup_document", [](QDialog* d) {
        d->findChild<QLineEdit*>("Edit1")->setText("Start");
        QTest::mouseClick(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
    });
    ASSERT_TRUE(run("ToolbarButton9711Click"));
    DocumentEditor* editor = window->CurrentEditor;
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
    ASSERT_NE(window->CurrentEditor, editor);
    EXPECT_TRUE(window->CurrentEditor->text().contains("<HEAD>\n\n<TITLE></TITLE>"));
    EXPECT_TRUE(Modal::pending().isEmpty());
}
