/*
 * Tests the quick table, table editor and CSV import dialogs against FakeEditorServices. The fake
 * records the text the dialogs insert, the tags they ask attributes for and the documents they
 * open. Every test starts with a fresh program folder and an empty ExtraAttributes store.
 * CsvImport adds the path of the result file and a run helper that fills the file box, the
 * separator and the table checkbox, then clicks OK. Expected markup is spelt out in full, with
 * MarkupText::Caret where the caret will be and each writer's own line ends: CR for inserted
 * markup, CR LF for the import's file.
 */
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/common/filenameedit.h"
#include "editor/dialogs/common/markuptext.h"
#include "editor/dialogs/tables/tabledialogs.h"
#include "editor/dialogs/tables/tablemarkup.h"
#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The caret marker, spliced into expected insertions at the caret's place.
const QChar C = MarkupText::Caret;

// Finds a widget by object name and reports a missing one under that name. It uses EXPECT rather
// than ASSERT because GoogleTest's ASSERT macros only work in functions that return void.
template <typename T>
T* child(QWidget* d, const char* name)
{
    T* w = d->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// An ASSERT failure here is fatal but returns only from this helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A missing or unreadable file reads as an empty array, so the comparison fails rather than the
// test stopping.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ExtraAttributes is cleared on both ends, so attributes stored by one test (the BORDER answer
// below) never reach another.
class TableDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        ExtraAttributes::clearAll();
    }
    void TearDown() override { ExtraAttributes::clearAll(); }
    FakeEditorServices services;
};

} // namespace

TEST_F(TableDialogs, QuickTableInsertsTheDraggedRangeAndShowsItWhileTheMouseMoves)
{
    QuickTableDialog d(services);
    d.show();
    auto* label = child<QLabel>(&d, "Label2");
    EXPECT_EQ(label->text(), "0 / 0");
    QuickTableGrid* grid = d.grid();
    // From cell (2, 4) back to (1, 2): two columns, three rows, either way.
    Kit::press(grid, Qt::LeftButton, {}, QPoint(2 * 20 + 5, 4 * 20 + 5));
    // The move goes straight to the grid with the left button held in its button state, so the
    // grid sees a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(1 * 20 + 5, 2 * 20 + 5), grid->mapToGlobal(QPointF(25, 45)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(grid, &move);
    Kit::release(grid, Qt::LeftButton, {}, QPoint(1 * 20 + 5, 2 * 20 + 5));
    // The label reads columns, then rows: 2 / 3.
    EXPECT_EQ(label->text(), "2 / 3");
    // Return on the checkbox accepts the dialog and inserts the dragged size.
    Kit::key(child<QCheckBox>(&d, "CheckBox1"), Qt::Key_Return);
    EXPECT_EQ(services.inserted, QStringList({TableMarkup::quickTable(2, 3, false)}));
    EXPECT_EQ(d.result(), QDialog::Accepted);

    // OK at once: one cell; nbsp ticked.
    QuickTableDialog once(services);
    child<QCheckBox>(&once, "CheckBox1")->setChecked(true);
    // Accepting without a drag gives one cell. With the box ticked, that cell holds &nbsp;, and
    // the lines are joined with CR.
    once.accept();
    EXPECT_EQ(services.inserted.last(), QString("<TABLE>") + C + "\r<TR>\r <TD>&nbsp;</TD>\r</TR>\r</TABLE>");
}

TEST_F(TableDialogs, TableEditorBuildsTheGridAsShownWithMovedColumnsAndTheOpenCell)
{
    TableEditorDialog d(services, {});
    d.show();
    QTableWidget* grid = d.grid();
    // A new grid has one column 194 px wide and rows 18 px high. Columns added later are 64 px
    // wide.
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(0), 194);
    EXPECT_EQ(grid->verticalHeader()->sectionSize(0), 18);
    child<QSpinBox>(&d, "SpinEdit1")->setValue(2);
    child<QSpinBox>(&d, "SpinEdit2")->setValue(2);
    ASSERT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 64);
    grid->setItem(0, 0, new QTableWidgetItem("a"));
    grid->setItem(0, 1, new QTableWidgetItem("b"));
    grid->setItem(1, 0, new QTableWidgetItem("c"));
    grid->verticalHeader()->resizeSection(1, 30);
    // The user drags the second column before the first.
    grid->horizontalHeader()->moveSection(1, 0);
    // Cell (row 2, shown column 1) is being typed in when Enter comes.
    grid->setCurrentCell(1, 1);
    // editItem needs an item, so an empty one is created when the cell has none.
    grid->editItem(grid->item(1, 1) ? grid->item(1, 1) : (grid->setItem(1, 1, new QTableWidgetItem), grid->item(1, 1)));
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "d");
    // Return both commits the typed "d" and accepts. The expected row 2 holds it, and every cell's
    // text is followed by a space.
    Kit::key(editor, Qt::Key_Return);

    ASSERT_EQ(services.inserted.size(), 1);
    EXPECT_EQ(services.inserted[0],
              QString("<TABLE>\r\r<TR height=18px>\r <TD width=64px>b </TD>\r <TD width=194px>a </TD>\r</TR>"
                      "\r<TR height=30px>\r <TD width=64px>d </TD>\r <TD width=194px>c </TD>\r</TR>\r")
                  + C + "</TABLE>");
}

TEST_F(TableDialogs, TableEditorCountsAreCappedSoTheGridCannotExhaustMemory)
{
    TableEditorDialog d(services, {});
    auto* columns = child<QSpinBox>(&d, "SpinEdit1");
    auto* rows = child<QSpinBox>(&d, "SpinEdit2");
    // Values far past the caps are clamped by the spin boxes, and the grid follows the clamped
    // counts.
    columns->setValue(100000000);
    rows->setValue(1000000000);
    EXPECT_EQ(columns->value(), TableMarkup::kMaxColumns);
    EXPECT_EQ(rows->value(), TableMarkup::kMaxRows);
    EXPECT_EQ(d.grid()->columnCount(), TableMarkup::kMaxColumns);
    EXPECT_EQ(d.grid()->rowCount(), TableMarkup::kMaxRows);
}

TEST_F(TableDialogs, CellButtonsAppendTheGettersMarkupToTheTopLeftShownCell)
{
    QStringList asked;
    TableCellSources sources;
    // Only the image getter is given, so only its button is enabled.
    sources.image = [&](EditorServices&) {
        asked << "image";
        // The trailing | the getter returns does not reach the cell.
        return QStringLiteral("<IMG SRC=\"a.gif\">|");
    };
    TableEditorDialog d(services, sources);
    d.show();
    EXPECT_TRUE(child<QPushButton>(&d, "SpeedButton3")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&d, "SpeedButton4")->isEnabled()) << "no link getter given";
    child<QSpinBox>(&d, "SpinEdit1")->setValue(2);
    QTableWidget* grid = d.grid();
    grid->setItem(0, 1, new QTableWidgetItem("x"));
    // After the move, logical column 1 is shown first, so the top-left shown cell of the selection
    // is (0, 1) and the text is added there.
    grid->horizontalHeader()->moveSection(1, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    Kit::click(child<QPushButton>(&d, "SpeedButton3"), Qt::LeftButton);
    EXPECT_EQ(asked, QStringList({"image"}));
    EXPECT_EQ(grid->item(0, 1)->text(), "x<IMG SRC=\"a.gif\">");
    // The other selected cell gets no item.
    EXPECT_EQ(grid->item(0, 0), nullptr);
}

TEST_F(TableDialogs, TableEditorKeepsTheSelectionAfterTheTableAndItsSettings)
{
    // Answer given by the fake when the dialog asks for the table's attributes.
    services.attributesAnswer = " BORDER=\"2\"";
    {
        TableEditorDialog d(services, {});
        d.show();
        // Button1 asks for the table's attributes. This dialog is destroyed without being
        // accepted, so it inserts nothing.
        Kit::click(child<QPushButton>(&d, "Button1"), Qt::LeftButton);
    }
    TableEditorDialog d(services, {});
    child<QCheckBox>(&d, "CheckBox1")->setChecked(false);
    d.accept();
    // Only one question was asked: the second dialog reuses the stored answer without asking.
    EXPECT_EQ(services.attributeTags, QStringList({"table"}));
    // With CheckBox1 cleared, the empty cell holds a single space instead of &nbsp;.
    EXPECT_EQ(services.inserted.value(0), QString("<TABLE BORDER=\"2\">\r\r<TR>\r <TD> </TD>\r</TR>\r") + C + "</TABLE>");
}

namespace {

class CsvImport : public TableDialogs {
protected:
    void SetUp() override
    {
        TableDialogs::SetUp();
        // The import always writes wynik.txt in DataPaths::temp. Its folder is made here because a
        // missing folder is an error case tested below.
        result = DataPaths::temp("wynik.txt");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(result).absolutePath()));
    }
    // Defaults: a semicolon separator and no TABLE element.
    void run(CsvImportDialog& d, const QString& file, const QString& separator = ";", bool table = false)
    {
        d.show();
        child<FileNameEdit>(&d, "FilenameEdit1")->setText(file);
        child<QLineEdit>(&d, "Edit971")->setText(separator);
        child<QCheckBox>(&d, "CheckBox1")->setChecked(table);
        Kit::click(child<QPushButton>(&d, "SpeedButton1"), Qt::LeftButton);
    }
    QString result;
};

} // namespace

TEST_F(CsvImport, Windows1250AndUtf8GiveTheSameTableWrittenWithCrLfAndOpened)
{
    // The second line is empty, and the quotes do not protect the separator inside them.
    const QString text = QStringLiteral("Zażółć;gęślą;\r\n\r\njaźń;\"a;b\"\r\n");
    writeFile(Kit::tempDir() + "/cp.csv", Codec::encode1250(text));
    writeFile(Kit::tempDir() + "/utf.csv", text.toUtf8());

    CsvImportDialog first(services);
    run(first, Kit::tempDir() + "/cp.csv", ";", true);
    EXPECT_EQ(first.result(), QDialog::Accepted);
    EXPECT_EQ(services.openedDocuments, QStringList({result}));
    const QByteArray fromCp = readFile(result);
    const QString expected = QStringLiteral(
        "<TABLE>\r\n   <TR>\r\n       <TD>Zażółć</TD>\r\n       <TD>gęślą</TD>\r\n   </TR>\r\n"
        "   <TR>\r\n       <TD></TD>\r\n   </TR>\r\n"
        "   <TR>\r\n       <TD>jaźń</TD>\r\n       <TD>\"a</TD>\r\n       <TD>b\"</TD>\r\n   </TR>\r\n</TABLE>\r\n");
    // Row 2 is one empty cell, the trailing separator of row 1 adds no cell, and "a;b" is cut into
    // two cells. Every letter fits code page 1250, so the file is written in it.
    EXPECT_EQ(fromCp, Codec::encode1250(expected));

    // Removed so the second run has to write the file again.
    ASSERT_TRUE(QFile::remove(result));
    CsvImportDialog second(services);
    run(second, Kit::tempDir() + "/utf.csv", ";", true);
    EXPECT_EQ(readFile(result), fromCp);
    EXPECT_EQ(services.openedDocuments.size(), 2);
}

// What wynik.txt holds for files of every kind: the line ends LoadTextFile
// makes CR LF, separators inside quotes, letters the code page has or has
// not, separators that are not written, and tables long enough to be written
// in several pieces.
TEST_F(CsvImport, TheWrittenTableForEveryKindOfFile)
{
    // Builds one expected row with CR LF ends and the import's indentation.
    const auto row = [](const QStringList& cells) {
        QString r = "   <TR>\r\n";
        for (const QString& c : cells)
            r += "       <TD>" + c + "</TD>\r\n";
        return r + "   </TR>\r\n";
    };
    QByteArray longFile;
    QString longTable;
    for (int i = 0; i < 20000; ++i) {
        longFile += QByteArray::number(i) + ";\xb3\xb9ka;" + QByteArray(i % 50, 'x') + "\r\n";
        // A line ending with its separator has no empty last cell.
        longTable += i % 50 ? row({QString::number(i), QStringLiteral("łąka"), QString(i % 50, u'x')})
                            : row({QString::number(i), QStringLiteral("łąka")});
    }
    // These letters are outside code page 1250, so any text that contains them is written as
    // UTF-8.
    const QString cyrillic = QStringLiteral("Жук");
    // In the separator cases, "☃" alone on a line gives one empty cell, and "☃Ж" gives an empty
    // cell followed by Ж. Only that Ж makes the output UTF-8; the separator, which is never
    // written, does not.
    const struct {
        const char* what;
        QByteArray file;
        QString separator;
        bool table;
        QByteArray expected;
    } cases[] = {
        {"LF and lone CR lines", "a;b\nc\rd;", ";", false, (row({"a", "b"}) + row({"c"}) + row({"d"})).toLatin1()},
        {"no final line end, the table element", "a;b", ";", true, ("<TABLE>\r\n" + row({"a", "b"}) + "</TABLE>\r\n").toLatin1()},
        {"quoted fields are cut at their separators", "\"x;y\";\"z\r\n\";w\r\n", ";", false,
         (row({"\"x", "y\"", "\"z"}) + row({"\"", "w"})).toLatin1()},
        {"an empty file", "", ";", false, ""},
        {"an empty file with the table element", "", ";", true, "<TABLE>\r\n</TABLE>\r\n"},
        {"letters outside the code page: UTF-8", ("a;" + cyrillic + "\r\n").toUtf8(), ";", false,
         (row({"a", cyrillic})).toUtf8()},
        {"a separator outside the code page is not written: code page 1250",
         QStringLiteral("ł☃ó\r\n☃").toUtf8(), QStringLiteral("☃"), false,
         Codec::encode1250(row({"ł", "ó"}) + row({""}))},
        {"the same with a letter outside it in the last line", QStringLiteral("ł☃ó\r\n☃Ж").toUtf8(), QStringLiteral("☃"),
         false, (row({"ł", "ó"}) + row({"", "Ж"})).toUtf8()},
        {"a long table", longFile, ";", true, Codec::encode1250("<TABLE>\r\n" + longTable + "</TABLE>\r\n")},
    };
    // Every case must open exactly one more document.
    int opened = 0;
    for (const auto& c : cases) {
        writeFile(Kit::tempDir() + "/plik.csv", c.file);
        // Removed so a case that writes nothing cannot pass on the previous case's file.
        QFile::remove(result);
        CsvImportDialog d(services);
        run(d, Kit::tempDir() + "/plik.csv", c.separator, c.table);
        EXPECT_EQ(d.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(services.openedDocuments.size(), ++opened) << c.what;
        EXPECT_EQ(readFile(result), c.expected) << c.what;
    }
}

// Long files are read a part at a time: what is written is the table of
// the whole text as LoadTextFile reads it, wherever a part ends.
TEST_F(CsvImport, LongFilesGiveTheTableOfTheWholeText)
{
    // The cases below place line ends, marks and letters at multiples of this size.
    constexpr int kPart = 256 * 1024;
    constexpr int kMegabyte = 1024 * 1024;
    // Whole lines with UTF-8 letters, then plain letters up to the size.
    const QByteArray utf8Letters = "\xc5\x82\xc4\x85";
    // Adds whole lines while the next one still fits, then pads with x to exactly size bytes. With
    // size kPart - 1, a CR LF appended next puts its CR at the last byte of the first part and its
    // LF at the first byte of the second.
    const auto filler = [&](int size, const QByteArray& lineBreak, const QByteArray& letters = {}) {
        QByteArray b;
        for (int i = 0;; ++i) {
            // The default letters argument is a null array, so utf8Letters is used. A non-null
            // argument, even an empty one, replaces them.
            const QByteArray line = "pole " + QByteArray::number(i) + ";" + (letters.isNull() ? utf8Letters : letters) + "ka;" + lineBreak;
            if (b.size() + line.size() > size)
                return b + QByteArray(size - b.size(), 'x');
            b += line;
        }
    };
    // In the mark case, 3 + (kPart - 4) + 1 = kPart bytes come before the second mark, so it
    // starts exactly at the second part.
    const QByteArray bom = "\xEF\xBB\xBF";
    // Two bytes in UTF-8. After kPart - 1 filler bytes they fall one in each part.
    const QByteArray z = QStringLiteral("ż").toUtf8();
    const struct {
        const char* what;
        QByteArray file;
        bool table;
    } cases[] = {
        {"UTF-8 lines across the parts", filler(3 * kPart + 1000, "\r\n"), true},
        {"a CR LF split where a part would end", filler(kPart - 1, "\r\n") + "\r\nx;y\r\n", false},
        {"a mark at the start and a ZWNBSP at a part's start",
         bom + filler(kPart - 4, "\r\n") + "\n" + bom + "a;b\r\n", false},
        {"lone CR and LF lines, code page 1250", filler(2 * kPart, "\r").replace("\xc5\x82", "\xb3") + "\n\nx", true},
        {"a letter where a part would end", filler(kPart - 1, "\n") + z + "\n;" + z, false},
        {"no line break at all", QByteArray(kPart + 10, 'a') + ";" + z, false},
        // Code page 1250 files are read from the file a part at a time.
        {"a CR LF split where a part would end, code page 1250", filler(kPart - 1, "\r\n", "\xb3\xb9") + "\r\nx;y\r\n", false},
        {"a line longer than a few parts, code page 1250",
         filler(kPart / 2, "\r\n", "\xb3") + "a;" + QByteArray(3 * kPart, '\xb9') + "\r\n" + filler(kPart, "\n", "\xb3"), true},
        {"no line break at all, code page 1250", QByteArray(2 * kPart + 10, '\xb3') + ";b", false},
        // Which of the two the file is, read a megabyte at a time.
        {"a UTF-8 letter where the first megabyte ends", filler(kMegabyte - 1, "\n") + z + "\n", false},
        {"code page 1250 letters only after the first megabyte", filler(kMegabyte + 10, "\r\n", "ab") + "\xb3;\xb9\r\n", true},
    };
    int opened = 0;
    for (const auto& c : cases) {
        writeFile(Kit::tempDir() + "/dlugi.csv", c.file);
        QFile::remove(result);
        CsvImportDialog d(services);
        run(d, Kit::tempDir() + "/dlugi.csv", ";", c.table);
        ASSERT_EQ(services.openedDocuments.size(), ++opened) << c.what;
        // The expected file comes from the same decoding, CR LF conversion and csvTable as a
        // single whole-text pass, so it does not depend on where the parts end.
        const QString text = TextFile::withCrLfLines(TextFile::decode(c.file, TextFile::Encoding::Auto));
        QString table = *TableMarkup::csvTable(text, {.separator = ";", .tableElement = c.table, .lineEnd = "\r\n"});
        // The written file always ends with a line end.
        if (!table.isEmpty() && !table.endsWith(u'\n'))
            table += "\r\n";
        // Code page 1250 when every character fits it, otherwise UTF-8.
        const QByteArray expected = Codec::firstNot1250(table) < 0 ? Codec::encode1250(table) : table.toUtf8();
        // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch does not print megabytes of bytes.
        EXPECT_TRUE(readFile(result) == expected) << c.what;
    }
}

TEST_F(CsvImport, NoFileNameAMissingFileOrNoTempFolderOpenNothingAndKeepTheDialog)
{
    CsvImportDialog d(services);
    // Each failure must raise exactly the scripted message box. An unscripted one fails the test.
    Kit::prompt().expect("kestrune", QMessageBox::Ok, "Nie podany plik z tabelą!");
    run(d, "");
    EXPECT_TRUE(d.isVisible());

    Kit::prompt().expect("Błąd", QMessageBox::Ok, "brak.csv");
    run(d, Kit::tempDir() + "/brak.csv");
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(QFile::exists(result));

    writeFile(Kit::tempDir() + "/a.csv", "a;b\r\n");
    // Removing the result's folder makes the write fail, which the third message reports.
    ASSERT_TRUE(QDir(QFileInfo(result).absolutePath()).removeRecursively());
    Kit::prompt().expect("Błąd", QMessageBox::Ok, "wynik.txt");
    run(d, Kit::tempDir() + "/a.csv");
    EXPECT_TRUE(d.isVisible());
    // The OK button is enabled again after a failed import.
    EXPECT_TRUE(child<QPushButton>(&d, "SpeedButton1")->isEnabled());
    EXPECT_TRUE(services.openedDocuments.isEmpty());
}

TEST_F(CsvImport, EscWhileItRunsStopsItWritingAndOpeningNothing)
{
    QByteArray big;
    // 300000 lines keep the import running long enough to emit progress.
    for (int i = 0; i < 300000; ++i)
        big += "pole;drugie pole;trzecie;;\r\n";
    writeFile(Kit::tempDir() + "/duzy.csv", big);
    CsvImportDialog d(services);
    bool okWasOff = false;
    int progress = 0;
    QObject::connect(&d, &CsvImportDialog::progressed, &d, [&](int) {
        // Only the first progress signal acts.
        if (++progress > 1)
            return;
        okWasOff = !child<QPushButton>(&d, "SpeedButton1")->isEnabled();
        // A second OK and Esc come while it runs: only Esc counts.
        d.accept();
        Kit::key(&d, Qt::Key_Escape);
    });
    run(d, Kit::tempDir() + "/duzy.csv");
    ASSERT_GE(progress, 1) << "the import let the window work";
    // The OK button was disabled while the import ran.
    EXPECT_TRUE(okWasOff);
    EXPECT_TRUE(d.isVisible());
    // The stopped import left no result file and opened no document.
    EXPECT_FALSE(QFile::exists(result));
    EXPECT_TRUE(services.openedDocuments.isEmpty());
    EXPECT_TRUE(child<QPushButton>(&d, "SpeedButton1")->isEnabled());

    // Esc once the import is over closes the dialog.
    Kit::key(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(CsvImport, OnlyTheBrowseDialogFillsTheFileBoxAndNoResourcePathIsAsked)
{
    int resourceCalls = 0;
    // Counts resource path requests. The file box must never make one.
    services.resourceAnswer = [&](const QString& f) {
        ++resourceCalls;
        return f;
    };
    CsvImportDialog d(services);
    d.show();
    auto* box = child<FileNameEdit>(&d, "FilenameEdit1");
    // The browse button's file dialog is answered with this path, which the box then shows.
    Kit::prompt().expectFile("Wybierz plik:", "/tmp/x.csv");
    Kit::click(box->browseButton(), Qt::LeftButton);
    EXPECT_EQ(box->text(), "/tmp/x.csv");
    EXPECT_EQ(resourceCalls, 0) << "the file is read, not linked from the document";
}
