// The table and frame commands in the real main window, with the program's
// own features installed.
#include "editor/commandtable.h"
#include "editor/features.h"
#include "editor/mainwindow.h"
#include "editor/text/documenteditor.h"
#include "platform/core/datapaths.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"
#include "tests/support/programwindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

class TablesInTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(DataPaths::temp()));
        page = Kit::tempDir() + "/index.html";
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<BODY>\r\n\"tekst\"\r\n</BODY>\r\n");
        f.close();

        window = Kit::programWindow();
        window->services().openDocument(page);
        ASSERT_NE(window->CurrentEditor, nullptr);
        editor = window->CurrentEditor;
    }
    void TearDown() override { window.reset(); }

    QString page;
    std::unique_ptr<MainWindow> window;
    DocumentEditor* editor = nullptr;
};

} // namespace

TEST_F(TablesInTheMainWindow, QuickTableLeavesTheCaretAfterTheTableStartTag)
{
    editor->setCaret(1, 7);
    Modal::queue("stbl", [](QDialog* d) { d->accept(); });
    ASSERT_TRUE(window->commands().run("ToolbarButton9732Click"));
    EXPECT_EQ(editor->text(), "<BODY><TABLE>\n<TR>\n <TD></TD>\n</TR>\n</TABLE>\n\"tekst\"\n</BODY>");
    EXPECT_EQ(editor->caret(), TextPos({1, 14}));
}

TEST_F(TablesInTheMainWindow, FrameAndIframeIgnoreTheInsertionOptionsAndKeepTheSelection)
{
    window->EscapeDoubleQuotes = true;
    editor->setSelection({2, 1}, {3, 8});
    Modal::queue("frame", [](QDialog* d) {
        d->findChild<QLineEdit*>("Edit1")->setText("m");
        d->accept();
    });
    ASSERT_TRUE(window->commands().run("ToolbarButton9740Click"));
    EXPECT_EQ(editor->text(), "<BODY>\n<FRAME NAME=\"m\">\"tekst\"\n</BODY>");
    EXPECT_EQ(editor->caret(), TextPos({3, 8}));
    editor->undo();
    EXPECT_EQ(editor->text(), "<BODY>\n\"tekst\"\n</BODY>");

    editor->setCaret(2, 1);
    Modal::queue("iframe", [](QDialog* d) { d->accept(); });
    ASSERT_TRUE(window->commands().run("ToolbarButton9741Click"));
    EXPECT_EQ(editor->line(2), "<IFRAME ALIGN=\"\"></IFRAME>\"tekst\"");
}

TEST_F(TablesInTheMainWindow, CsvImportOpensTheResultAsADocument)
{
    QFile csv(Kit::tempDir() + "/dane.csv");
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("a;b\r\n");
    csv.close();
    Modal::queue("import_csv", [&](QDialog* d) {
        d->findChild<QLineEdit*>("FilenameEdit1Edit")->setText(csv.fileName());
        QTest::mouseClick(d->findChild<QPushButton*>("SpeedButton1"), Qt::LeftButton);
    });
    ASSERT_TRUE(window->commands().run("abeleCSV1Click"));
    ASSERT_NE(window->CurrentEditor, editor) << "a new document";
    EXPECT_EQ(QFileInfo(window->services().documentPath()).fileName(), "wynik.txt");
    EXPECT_EQ(window->CurrentEditor->text(), "   <TR>\n       <TD>a</TD>\n       <TD>b</TD>\n   </TR>");
}

TEST_F(TablesInTheMainWindow, FramesEditorInsertsItsBlockAtTheCaret)
{
    editor->setCaret(3, 8);
    Modal::queue("ramker", [](QDialog* d) { d->accept(); });
    ASSERT_TRUE(window->commands().run("ToolbarButton9738Click"));
    EXPECT_TRUE(editor->text().contains("</BODY><!-- Początek opisu ramek -->\n<FRAMESET ROWS=\"17%,*\" BORDER=\"1\">"));
    EXPECT_TRUE(editor->text().endsWith("<!-- Koniec opisu ramek -->\n"));
}
