/*
 * Drives EditingWindow through its named actions, its editor and its dialogs. The PomrelWindow
 * fixture builds a window with Arial 10 in the editor and replaces Launcher with a recorder, so
 * program starts are captured instead of run. Kit::prompt is given each expected message box or
 * file dialog and its answer before the command that shows it, and Modal::queue handles a named
 * dialog when it opens. The tests cover the naming, overwriting and failures of save and export,
 * formats through save and open, toolbar state following the caret, paste filtering, closing
 * prompts, stored placement, the title animation, font dialog keys and the layout of a long word.
 */
#include "pomrel/animatedtitle.h"
#include "pomrel/editingwindow.h"
#include "pomrel/fontdialog.h"
#include "pomrel/richedit.h"
#include "pomrel/rtf/rtfdocument.h"
#include "pomrel/rtf/rtfreader.h"

#include "platform/core/datapaths.h"
#include "platform/core/launcher.h"
#include "platform/core/registrystore.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The caption of the window's own message boxes, as the prompt expectations use it.
const QString kAppTitle = QStringLiteral("Pomrel 1.0 - edytorek WYSIWYG");
// The message shown when the open action has no exported HTML file to hand over.
const QString kNoExport = QStringLiteral("Musisz najpierw zapisać plik jako HTML");

class PomrelWindow : public testing::Test {
protected:
    void SetUp() override
    {
        EditingWindow::Options options;
        options.registryPath = Kit::registryPath();
        options.programName = QStringLiteral("pomrel");
        options.titleIntervalMs = 0;
        window = std::make_unique<EditingWindow>(options);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(10);
        edit()->setFont(font);
        window->showSelectionFormat();
        window->show();
        // The recorder keeps each start and returns true, so the window treats it as a success;
        // tests that need a real process install an empty recorder instead.
        Launcher::setRecorder([this](const Launcher::Start& s) {
            starts << s;
            return true;
        });
    }

    RichEdit* edit() const { return window->editorControl(); }
    QAction* action(const char* name) const
    {
        auto* a = window->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_TRUE(a) << name;
        return a;
    }
    void trigger(const char* name) { action(name)->trigger(); }
    // Typed as keys where QTest can (ASCII), else inserted as typing would.
    void type(const QString& text)
    {
        edit()->setFocus();
        for (QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClicks(edit(), QString(c));
            else
                edit()->insertPlainText(QString(c));
        }
    }
    // Return in the editor, as the window hands a user's key to it.
    void newParagraph()
    {
        edit()->setFocus();
        Kit::key(edit(), Qt::Key_Return);
    }
    void select(int from, int to)
    {
        QTextCursor c = edit()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        edit()->setTextCursor(c);
    }
    void caretAt(int position)
    {
        QTextCursor c = edit()->textCursor();
        c.setPosition(position);
        edit()->setTextCursor(c);
    }
    // A cursor's charFormat is that of the character before its position, so position + 1 reads
    // the character at position.
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor c(edit()->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }
    // Answers the export's file dialog with the name given and returns the path without any
    // extension the window adds.
    QString exportHtml(const QString& name)
    {
        const QString path = Kit::tempDir() + QLatin1Char('/') + name;
        Kit::prompt().expectFile(QStringLiteral("Zapisz jako"), path);
        trigger("JakoHTML1");
        return path;
    }
    static QString readAll(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Latin-1 maps each byte to one character, so tests can look for single code page bytes
        // such as \xb3 directly.
        return QString::fromLatin1(f.readAll());
    }

    std::unique_ptr<EditingWindow> window;
    QList<Launcher::Start> starts;
};

} // namespace

TEST_F(PomrelWindow, startsUnsavedWithItsControls)
{
    EXPECT_EQ(window->currentFile(), QStringLiteral("[niezapisany]"));
    EXPECT_EQ(window->statusText(), QStringLiteral("[niezapisany]"));
    EXPECT_TRUE(window->htmlFile().isEmpty());
    EXPECT_EQ(window->findChild<QLineEdit*>("Edit971")->text(), QStringLiteral("tytuł dokumentu"));
    EXPECT_GT(window->findChild<QComboBox*>("fontname")->count(), 0);
    EXPECT_EQ(window->findChild<QSpinBox*>("fontsize")->value(), 10);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tervion Software: Pomrel (K3)"));
    EXPECT_EQ(action("FileNewCmd")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(action("FileExitCmd")->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
    EXPECT_FALSE(action("EditUndoCmd")->isEnabled());
    EXPECT_FALSE(action("EditCopyCmd")->isEnabled());

    // Typing enables undo, and a selection enables copy and cut. processEvents lets the actions'
    // enabled state catch up before it is read.
    type(QStringLiteral("abc"));
    select(0, 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(action("EditUndoCmd")->isEnabled());
    EXPECT_TRUE(action("EditCopyCmd")->isEnabled());
    EXPECT_TRUE(action("EditCutCmd")->isEnabled());
    EXPECT_EQ(window->statusText(), QStringLiteral("[niezapisany], modyfikowany"));
}

TEST_F(PomrelWindow, wholeToolbarFitsTheFirstWindowSize)
{
    // The title field's right edge inside the toolbar's width shows that it is laid out on the bar
    // and not in the overflow menu.
    ASSERT_EQ(window->size(), QSize(544, 375));
    QCoreApplication::processEvents();
    auto* title = window->findChild<QLineEdit*>("Edit971");
    auto* bar = window->findChild<QToolBar*>("ToolBar1");
    ASSERT_TRUE(title && bar);
    // Not folded away behind the toolbar's extension button.
    EXPECT_TRUE(title->isVisible());
    EXPECT_LE(title->geometry().right(), bar->width());
}

TEST_F(PomrelWindow, exportAppendsHtmlAndHandsTheFileToKestrune)
{
    type(QStringLiteral("a<b"));
    const QString path = exportHtml(QStringLiteral("strona"));
    // A name without an extension gets .html added.
    EXPECT_EQ(window->htmlFile(), path + QStringLiteral(".html"));
    const QString html = readAll(path + QStringLiteral(".html"));
    // The title is written in the code page, with CRLF line ends.
    EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>tytu\xb3 dokumentu</TITLE>\r\n"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<BR>a&lt;b\r\n")));
    EXPECT_TRUE(html.contains(QStringLiteral("color: #000000;"))) << "the default text colour";
    // The export leaves the document as it was.
    EXPECT_TRUE(edit()->document()->isModified());
    EXPECT_EQ(window->statusText(), QStringLiteral("[niezapisany], modyfikowany"));

    // The program from ProgramDir gets the exported file as its only argument.
    trigger("OtwrzwKestrune1");
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts.at(0).program, ProgramDir::get() + QStringLiteral("/kestrune"));
    EXPECT_EQ(starts.at(0).arguments, QStringList {path + QStringLiteral(".html")});
}

TEST_F(PomrelWindow, aDotInTheFolderNameDoesNotStopTheExtension)
{
    // The folder name contains a dot but the file name does not, so .html must still be added.
    QDir(Kit::tempDir()).mkpath(QStringLiteral("site.d"));
    type(QStringLiteral("x"));
    const QString path = exportHtml(QStringLiteral("site.d/strona"));
    EXPECT_EQ(window->htmlFile(), path + QStringLiteral(".html"));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".html")));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PomrelWindow, openInKestruneNeedsAnExportSinceTheLastNew)
{
    // With no export yet, the action only shows kNoExport.
    Kit::prompt().expect(kAppTitle, QMessageBox::Ok, kNoExport);
    trigger("OtwrzwKestrune1");
    exportHtml(QStringLiteral("a.html"));
    // Clearing the modified flag keeps the New command from asking to save.
    edit()->document()->setModified(false);
    trigger("FileNewCmd");
    // New forgets the exported file and clears the status, so the action refuses again and nothing
    // is started.
    EXPECT_TRUE(window->htmlFile().isEmpty());
    EXPECT_EQ(window->statusText(), QString());
    Kit::prompt().expect(kAppTitle, QMessageBox::Ok, kNoExport);
    trigger("OtwrzwKestrune1");
    EXPECT_TRUE(starts.isEmpty());
}

TEST_F(PomrelWindow, failedExportIsReportedAndNotRemembered)
{
    // The folder "brak" does not exist. The error names the file, and the failed path is not kept
    // as the exported file.
    Kit::prompt().expectFile(QStringLiteral("Zapisz jako"), Kit::tempDir() + QStringLiteral("/brak/strona.html"));
    Kit::prompt().expect(kAppTitle, QMessageBox::Ok, QStringLiteral("strona.html"));
    trigger("JakoHTML1");
    EXPECT_TRUE(window->htmlFile().isEmpty());
}

// The real start: a fake kestrune beside the program writes what it got.
TEST_F(PomrelWindow, kestruneGetsThePathAsItsOnlyArgument)
{
    const QString dir = Kit::freshProgramDir();
    const QString fake = dir + QStringLiteral("/kestrune");
    const QString record = Kit::tempDir() + QStringLiteral("/args");
    // The fake program prints its argument count and then each argument on its own line. Writing
    // to a .tmp file and renaming it means the record only ever appears complete.
    ASSERT_TRUE(TextFile::writeBytes(fake, QStringLiteral("#!/bin/sh\n{ echo \"$#\"; printf '%s\\n' \"$@\"; } > '%1.tmp'\n"
                                                          "mv '%1.tmp' '%1'\n")
                                               .arg(record)
                                               .toUtf8()));
    QFile::setPermissions(fake, QFile::permissions(fake) | QFileDevice::ExeOwner);
    // An empty recorder restores real process starts.
    Launcher::setRecorder({});

    QDir(Kit::tempDir()).mkpath(QStringLiteral("moje strony"));
    type(QStringLiteral("x"));
    // The name contains a space, both kinds of quote and a $ sign, and it already ends in .html.
    // The expected record "1" plus the path shows it arrived as one unchanged argument.
    const QString path = exportHtml(QStringLiteral("moje strony/a \"b\" 'c' $d.html"));
    trigger("OtwrzwKestrune1");

    // The fake puts its record in place whole once it has started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(record); }, 30000));
    EXPECT_EQ(QString::fromUtf8(TextFile::readBytes(record).value_or(QByteArray())), QStringLiteral("1\n") + path + "\n");
}

TEST_F(PomrelWindow, missingKestruneIsReported)
{
    Kit::freshProgramDir();
    Launcher::setRecorder({});
    type(QStringLiteral("x"));
    exportHtml(QStringLiteral("a.html"));
    // A program folder without the program gives a message that names it.
    Kit::prompt().expect(kAppTitle, QMessageBox::Ok, QStringLiteral("kestrune"));
    trigger("OtwrzwKestrune1");
}

TEST_F(PomrelWindow, saveOfANewDocumentAsksForANameAndAddsRtf)
{
    type(QString::fromUtf8("Zażółć"));
    const QString path = Kit::tempDir() + QStringLiteral("/dokument");
    // The first save of an unsaved document asks for a name and adds .rtf; the status then shows
    // the path with ", zapisany" and the document is no longer modified.
    Kit::prompt().expectFile(QStringLiteral("Zapisz jako..."), path);
    trigger("FileSaveCmd");
    EXPECT_EQ(window->currentFile(), path + QStringLiteral(".rtf"));
    EXPECT_EQ(window->statusText(), path + QStringLiteral(".rtf, zapisany"));
    EXPECT_FALSE(edit()->document()->isModified());
    const auto model = Rtf::read(TextFile::readBytes(path + QStringLiteral(".rtf")).value_or(QByteArray()));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->plainText(), QString::fromUtf8("Zażółć"));

    // A second save writes the same file without asking.
    type(QStringLiteral("!"));
    // No file dialog is queued, so this save must write straight to the current file.
    trigger("FileSaveCmd");
    EXPECT_EQ(Rtf::read(TextFile::readBytes(path + QStringLiteral(".rtf")).value_or(QByteArray()))->plainText(),
              QString::fromUtf8("Zażółć!"));
}

TEST_F(PomrelWindow, fileDialogsStartInTheFolderLastUsed)
{
    const QString folder = Kit::tempDir() + QStringLiteral("/moje pliki.v2");
    QDir().mkpath(folder);
    type(QStringLiteral("x"));
    Kit::prompt().expectFile(QStringLiteral("Zapisz jako..."), folder + QStringLiteral("/dokument"));
    trigger("FileSaveAsCmd");
    exportHtml(QStringLiteral("strona.html"));
    Kit::prompt().expect(QStringLiteral("Otwórz"), ScriptedPrompt::NoAnswer {});
    trigger("FileOpenCmd");

    QStringList starts;
    for (const auto& r : Kit::prompt().records())
        starts << r.value;
    // Each record's value is the folder the dialog started in. The first save has none, export
    // starts where that save went, and open starts in tempDir, where the export went; all three
    // share one last-used folder.
    EXPECT_EQ(starts, (QStringList {QString(), folder, Kit::tempDir()}));
}

// The file dialog asked about the name typed; the one with the extension
// added is asked about here before it is replaced.
TEST_F(PomrelWindow, addedExtensionDoesNotReplaceAFileUnasked)
{
    const QString rtf = Kit::tempDir() + QStringLiteral("/dokument.rtf");
    const QString html = Kit::tempDir() + QStringLiteral("/strona.html");
    ASSERT_TRUE(TextFile::writeBytes(rtf, "stary"));
    ASSERT_TRUE(TextFile::writeBytes(html, "stara"));
    type(QStringLiteral("nowy"));

    // The name is typed without its extension, so the dialog's own overwrite question never
    // covered dokument.rtf; the window asks about the full path itself.
    Kit::prompt().expectFile(QStringLiteral("Zapisz jako..."), Kit::tempDir() + QStringLiteral("/dokument"));
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::No, rtf);
    trigger("FileSaveAsCmd");
    // After "No" the old bytes stay, and the document remains unsaved and modified.
    EXPECT_EQ(TextFile::readBytes(rtf), QByteArray("stary"));
    EXPECT_EQ(window->currentFile(), QStringLiteral("[niezapisany]"));
    EXPECT_TRUE(edit()->document()->isModified());

    Kit::prompt().expectFile(QStringLiteral("Zapisz jako"), Kit::tempDir() + QStringLiteral("/strona"));
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::No, html);
    // The same for export: "No" keeps the old page and no exported file is remembered.
    trigger("JakoHTML1");
    EXPECT_EQ(TextFile::readBytes(html), QByteArray("stara"));
    EXPECT_TRUE(window->htmlFile().isEmpty());

    Kit::prompt().expectFile(QStringLiteral("Zapisz jako..."), Kit::tempDir() + QStringLiteral("/dokument"));
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::Yes, rtf);
    // After "Yes" the file is replaced with RTF that can be read back, and it becomes the current
    // file.
    trigger("FileSaveAsCmd");
    EXPECT_EQ(window->currentFile(), rtf);
    EXPECT_TRUE(Rtf::read(TextFile::readBytes(rtf).value_or(QByteArray())));
}

TEST_F(PomrelWindow, failedSaveIsReportedAndKeepsTheDocumentModified)
{
    type(QStringLiteral("x"));
    // A missing folder makes the save fail; the message names the file, and the document keeps its
    // placeholder name and its modified flag.
    Kit::prompt().expectFile(QStringLiteral("Zapisz jako..."), Kit::tempDir() + QStringLiteral("/brak/x.rtf"));
    Kit::prompt().expect(kAppTitle, QMessageBox::Ok, QStringLiteral("x.rtf"));
    trigger("FileSaveCmd");
    EXPECT_EQ(window->currentFile(), QStringLiteral("[niezapisany]"));
    EXPECT_TRUE(edit()->document()->isModified());
}

TEST_F(PomrelWindow, everyFormatTheWindowSetsSurvivesSaveAndOpen)
{
    // Bold covers characters 0 to 3, italic 3 to 5 and underline 5 to 8, giving three runs in the
    // first paragraph.
    type(QStringLiteral("pierwszy"));
    select(0, 3);
    trigger("boldbutton");
    select(3, 5);
    trigger("italicbutton");
    select(5, 8);
    trigger("underlinebutton");
    caretAt(8);
    newParagraph();
    type(QStringLiteral("punkt"));
    // Bullets are turned on for "punkt"; the next paragraph, "drugi", keeps them and the one after
    // turns them off.
    trigger("bulletsbutton");
    newParagraph();
    type(QStringLiteral("drugi"));
    newParagraph();
    trigger("bulletsbutton"); // off again
    type(QStringLiteral("środek"));
    trigger("centeralign");
    newParagraph();
    type(QStringLiteral("prawo"));
    trigger("rightalign");
    const int sized = edit()->textCursor().position();
    type(QStringLiteral(" duży"));
    // sized is the caret position after "prawo"; sized + 1 to sized + 5 selects "duży" without the
    // space before it.
    select(sized + 1, sized + 5);
    window->findChild<QSpinBox*>("fontsize")->setValue(20);
    // The dialog offers the installed families only.
    const QString family = QStringLiteral("DejaVu Sans");
    ASSERT_TRUE(QFontDatabase::families().contains(family));
    // Runs when FontDialog1 opens; it sets the family, size, strikeout and colour for the
    // selection and then accepts.
    Modal::queue(QStringLiteral("FontDialog1"), [&](QDialog* d) {
        auto* dialog = static_cast<FontColorDialog*>(d);
        QFont f(family);
        f.setPointSize(20);
        f.setStrikeOut(true);
        dialog->setCurrentFont(f);
        dialog->setColor(QColor(200, 10, 20));
        d->accept();
    });
    trigger("EditFontCmd");

    // The model taken before saving must equal the one after New and Open, which compares every
    // run and paragraph.
    const auto before = Rtf::fromTextDocument(*edit()->document());
    const QString path = Kit::tempDir() + QStringLiteral("/wszystko.rtf");
    Kit::prompt().expectFile(QStringLiteral("Zapisz jako..."), path);
    trigger("FileSaveAsCmd");
    trigger("FileNewCmd");
    EXPECT_TRUE(edit()->toPlainText().isEmpty());
    Kit::prompt().expectFile(QStringLiteral("Otwórz"), path);
    trigger("FileOpenCmd");
    EXPECT_EQ(window->statusText(), path + QStringLiteral(", otworzony"));
    EXPECT_FALSE(edit()->document()->isModified());

    const auto after = Rtf::fromTextDocument(*edit()->document());
    EXPECT_EQ(after, before);
    ASSERT_EQ(after.paragraphs.size(), 5);
    const auto& p = after.paragraphs;
    EXPECT_TRUE(p[0].runs[0].format.bold);
    EXPECT_TRUE(p[0].runs[1].format.italic);
    EXPECT_TRUE(p[0].runs[2].format.underline);
    EXPECT_TRUE(p[1].bullet);
    EXPECT_TRUE(p[2].bullet);
    EXPECT_FALSE(p[3].bullet);
    EXPECT_EQ(p[3].align, Rtf::Align::Center);
    EXPECT_EQ(p[4].align, Rtf::Align::Right);
    const Rtf::CharFormat big = p[4].runs.last().format;
    EXPECT_EQ(big.family, family);
    EXPECT_EQ(big.pointSize, 20);
    EXPECT_TRUE(big.strike);
    EXPECT_EQ(big.color, QColor(200, 10, 20));
    // The size and font changes touched only the selected word, so "prawo" keeps 10 points.
    EXPECT_EQ(p[4].runs.first().format.pointSize, 10);
}

TEST_F(PomrelWindow, styleButtonWithoutSelectionChangesAllUnformattedText)
{
    type(QStringLiteral("jeden dwa"));
    select(6, 9);
    trigger("italicbutton");
    caretAt(2);
    // With only a caret, Bold changes the document's default font and marks the document modified.
    trigger("boldbutton");
    EXPECT_TRUE(edit()->document()->defaultFont().bold());
    EXPECT_TRUE(edit()->document()->isModified());
    const QString html = readAll(exportHtml(QStringLiteral("a.html")));
    // Both the plain and the italic word come out bold.
    EXPECT_TRUE(html.contains(QStringLiteral("font-family:Arial;\"><B>\r\n<BR>jeden ")));
    EXPECT_TRUE(html.contains(QStringLiteral("<B><I>dwa")));
    trigger("boldbutton");
    EXPECT_FALSE(edit()->document()->defaultFont().bold());

    // Without a selection the font dialog's colour becomes the default colour.
    Modal::queue(QStringLiteral("FontDialog1"), [](QDialog* d) {
        static_cast<FontColorDialog*>(d)->setColor(QColor(0, 0x80, 0));
        d->accept();
    });
    trigger("EditFontCmd");
    // The dialog's colour becomes the window's default colour, and the next export writes it in
    // its header.
    EXPECT_EQ(window->defaultColor(), QColor(0, 0x80, 0));
    EXPECT_TRUE(readAll(exportHtml(QStringLiteral("b.html"))).contains(QStringLiteral("color: #008000;")));
}

// The text of the HTML's body, and for each of its characters whether it
// stands inside more <B> than </B>.
std::pair<QString, QList<bool>> boldInHtml(const QString& html)
{
    QString text;
    QList<bool> bold;
    int depth = 0;
    // Starts at <BODY>; if there is none, indexOf gives -1 and the loop does not run. Each tag is
    // skipped whole: <B> adds one level, </B> removes one, and other tags change nothing. Line
    // ends are not counted as text. Entities are not decoded, so callers use text that needs none.
    for (qsizetype i = html.indexOf(QStringLiteral("<BODY>")); i >= 0 && i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (c == u'<') {
            const qsizetype end = html.indexOf(u'>', i);
            const QString tag = html.mid(i, end - i + 1);
            depth += tag == QStringLiteral("<B>") ? 1 : tag == QStringLiteral("</B>") ? -1
                                                                                      : 0;
            i = end;
        } else if (c != u'\r' && c != u'\n') {
            text += c;
            bold << (depth > 0);
        }
    }
    return {text, bold};
}

TEST_F(PomrelWindow, exportShowsBoldOnlyWhereTheScreenDoes)
{
    // A file opened and exported, then a new document typed with the Bold
    // button pressed and released on the toolbar, nothing selected.
    const QString file = Kit::tempDir() + QStringLiteral("/otwarty.rtf");
    // Opening a file whose text has weights of its own, and exporting it, comes before the new
    // document, so neither may leak into what is typed next.
    ASSERT_TRUE(QFile::copy(Kit::sourceDir() + QStringLiteral("/tests/pomrel/fixtures/pomrel.rtf"), file));
    Kit::prompt().expectFile(QStringLiteral("Otwórz"), file);
    trigger("FileOpenCmd");
    exportHtml(QStringLiteral("pierwszy.html"));
    trigger("FileNewCmd");
    auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    QWidget* bold = toolbar->widgetForAction(action("boldbutton"));
    ASSERT_TRUE(bold);
    Kit::click(bold);
    type(QStringLiteral("raz "));
    Kit::click(bold);
    type(QStringLiteral("dwa"));

    const QString text = QStringLiteral("raz dwa");
    ASSERT_EQ(edit()->toPlainText(), text);
    QList<bool> screen;
    for (int i = 0; i < text.size(); ++i)
        screen << (formatAt(i).fontWeight() >= QFont::DemiBold
                   || (!formatAt(i).hasProperty(QTextFormat::FontWeight) && edit()->document()->defaultFont().bold()));
    const QString rtfPath = Kit::tempDir() + QStringLiteral("/nowy.rtf");
    Kit::prompt().expectFile(QStringLiteral("Zapisz jako..."), rtfPath);
    trigger("FileSaveAsCmd");
    const auto saved = Rtf::read(*TextFile::readBytes(rtfPath));
    ASSERT_TRUE(saved);
    QList<bool> inRtf;
    // One bold flag per character of the first paragraph's runs, comparable with screen.
    for (const Rtf::Run& r : saved->paragraphs.value(0).runs)
        for (qsizetype i = 0; i < r.text.size(); ++i)
            inRtf << r.format.bold;
    EXPECT_EQ(inRtf, screen);

    // Every export of the run, not only the first after the change.
    for (const char* name : {"drugi.html", "trzeci.html"}) {
        const QString html = readAll(exportHtml(QString::fromLatin1(name)));
        const auto [body, inHtml] = boldInHtml(html);
        EXPECT_EQ(body, text);
        EXPECT_EQ(inHtml, screen) << name << "\n"
                                  << html.toStdString();
    }

    // A word made bold by a selection is bold in the HTML as on screen.
    select(4, 7);
    // With "dwa" selected, Bold gives those three characters an explicit weight; the expected list
    // is bold only at positions 4 to 6.
    Kit::click(bold);
    ASSERT_GE(formatAt(5).fontWeight(), QFont::DemiBold);
    const QString html = readAll(exportHtml(QStringLiteral("czwarty.html")));
    EXPECT_EQ(boldInHtml(html).second, (QList<bool> {false, false, false, false, true, true, true}))
        << html.toStdString();
}

TEST_F(PomrelWindow, boldWithoutSelectionTakesOnANewDocumentAfterAnOpenedFile)
{
    // The opened file's text carries a weight of its own; a new document must not.
    const QString file = Kit::tempDir() + QStringLiteral("/otwarty.rtf");
    ASSERT_TRUE(QFile::copy(Kit::sourceDir() + QStringLiteral("/tests/pomrel/fixtures/pomrel.rtf"), file));
    Kit::prompt().expectFile(QStringLiteral("Otwórz"), file);
    trigger("FileOpenCmd");
    trigger("FileNewCmd");
    auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    QWidget* bold = toolbar->widgetForAction(action("boldbutton"));
    ASSERT_TRUE(bold);
    // After New, Bold with nothing selected must still be checked after typing, and it must make
    // each typed character bold both on screen and in the export.
    Kit::click(bold);
    EXPECT_TRUE(action("boldbutton")->isChecked());
    type(QStringLiteral("raz"));
    EXPECT_TRUE(action("boldbutton")->isChecked());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(formatAt(i).fontWeight() >= QFont::DemiBold
                    || (!formatAt(i).hasProperty(QTextFormat::FontWeight) && edit()->document()->defaultFont().bold()))
            << i;
    const auto [body, inHtml] = boldInHtml(readAll(exportHtml(QStringLiteral("nowy.html"))));
    EXPECT_EQ(body, QStringLiteral("raz"));
    EXPECT_EQ(inHtml, (QList<bool> {true, true, true}));
}

TEST_F(PomrelWindow, exportLeavesTheCaretAfterTheLastCharacter)
{
    type(QStringLiteral("abc"));
    newParagraph();
    type(QStringLiteral("de"));
    select(1, 2);
    exportHtml(QStringLiteral("a.html"));
    // Export clears the selection and leaves the caret at the end. characterCount counts the final
    // paragraph separator, so the end position is one less.
    EXPECT_FALSE(edit()->textCursor().hasSelection());
    EXPECT_EQ(edit()->textCursor().position(), edit()->document()->characterCount() - 1);
    type(QStringLiteral("f"));
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("abc\ndef"));
}

TEST_F(PomrelWindow, toolbarFollowsTheSelectionWithoutWritingBack)
{
    // Positions 0 to 3 hold "mały" with no format, 4 to 7 hold "duży" at 20 points and bold, 8 is
    // the block break, and "c" sits in a centred block starting at 9.
    type(QStringLiteral("mały"));
    QTextCharFormat big;
    big.setFontPointSize(20);
    big.setFontWeight(QFont::Bold);
    QTextCursor c = edit()->textCursor();
    c.insertText(QStringLiteral("duży"), big);
    c.insertBlock();
    c.insertText(QStringLiteral("c"));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.mergeBlockFormat(centred);
    edit()->document()->setModified(false);
    auto* size = window->findChild<QSpinBox*>("fontsize");

    caretAt(6);
    EXPECT_EQ(size->value(), 20);
    EXPECT_TRUE(action("boldbutton")->isChecked());
    EXPECT_TRUE(action("leftalign")->isChecked());
    caretAt(2);
    EXPECT_EQ(size->value(), 10);
    EXPECT_FALSE(action("boldbutton")->isChecked());
    caretAt(10);
    EXPECT_TRUE(action("centeralign")->isChecked());
    EXPECT_FALSE(action("leftalign")->isChecked());
    // Following the caret changed no format.
    EXPECT_EQ(edit()->document()->defaultFont().pointSize(), 10);
    EXPECT_FALSE(edit()->document()->isModified());
    // A size of 0 means character 0 still has no size property; following the caret wrote nothing.
    EXPECT_EQ(formatAt(0).fontPointSize(), 0);

    // The size box with a selection sets only the selection.
    select(0, 2);
    // With 0 to 2 selected, only characters 0 and 1 get 14 points; the default font stays at 10.
    size->setValue(14);
    EXPECT_EQ(formatAt(0).fontPointSize(), 14);
    EXPECT_EQ(formatAt(2).fontPointSize(), 0);
    EXPECT_EQ(edit()->document()->defaultFont().pointSize(), 10);
}

TEST_F(PomrelWindow, fontNameBoxSetsTheFamily)
{
    type(QStringLiteral("abc"));
    select(0, 1);
    auto* box = window->findChild<QComboBox*>("fontname");
    // The click gives the box focus. Return then applies the typed family to the selected
    // character only and hands focus back to the editor.
    Kit::click(box->lineEdit());
    ASSERT_TRUE(box->hasFocus());
    box->setEditText(QStringLiteral("Courier New"));
    Kit::key(box, Qt::Key_Return);
    EXPECT_EQ(formatAt(0).fontFamilies().toStringList(), QStringList {QStringLiteral("Courier New")});
    EXPECT_EQ(window->focusWidget(), edit());
    EXPECT_FALSE(formatAt(1).hasProperty(QTextFormat::FontFamilies));
}

TEST_F(PomrelWindow, closingAsksToSaveThenToEnd)
{
    type(QStringLiteral("tekst"));
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::No);
    Kit::prompt().expect(QStringLiteral("Koniec:"), QMessageBox::No, QStringLiteral("Zakończyć pracę programu?"));
    // Answering No to both the save question and the end question refuses the close and keeps the
    // text and its modified flag.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("tekst"));
    EXPECT_TRUE(edit()->document()->isModified());

    // Yes, then a cancelled save dialog: nothing is lost, no second question.
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::Yes,
                         QStringLiteral("Aktualnie modyfikowany dokument został edytowany. Zapisać?"));
    Kit::prompt().expect(QStringLiteral("Zapisz jako..."), ScriptedPrompt::NoAnswer {});
    EXPECT_FALSE(window->close());
    EXPECT_EQ(edit()->toPlainText(), QStringLiteral("tekst"));
    // A cancelled save dialog stops the close before the end question, so that question was asked
    // only once, in the first attempt.
    EXPECT_EQ(Kit::prompt().captions().count(QStringLiteral("Koniec:")), 1);
}

TEST_F(PomrelWindow, newAndOpenStopWhenTheSaveTheyStartedDidNotSave)
{
    type(QStringLiteral("tekst"));
    // Both commands ask to save first; a cancelled save dialog stops them and the text stays.
    for (const char* command : {"FileNewCmd", "FileOpenCmd"}) {
        Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::Yes);
        Kit::prompt().expect(QStringLiteral("Zapisz jako..."), ScriptedPrompt::NoAnswer {});
        trigger(command);
        EXPECT_EQ(edit()->toPlainText(), QStringLiteral("tekst")) << command;
    }
    // No: the document goes.
    Kit::prompt().expect(QStringLiteral("Pytanie:"), QMessageBox::No);
    trigger("FileNewCmd");
    EXPECT_TRUE(edit()->toPlainText().isEmpty());
}

TEST_F(PomrelWindow, closingStoresThePlacementInTheUsersStore)
{
    window->resize(610, 420);
    Kit::prompt().expect(QStringLiteral("Koniec:"), QMessageBox::Yes);
    // Closing stores both geometry and layout, and a new window on the same store comes back at
    // the stored size.
    EXPECT_TRUE(window->close());
    const RegistryStore store(QStringLiteral("pomrel"), Kit::registryPath());
    EXPECT_FALSE(store.readString(QStringLiteral("Software\\pomrel"), QStringLiteral("geometry")).isEmpty());
    EXPECT_FALSE(store.readString(QStringLiteral("Software\\pomrel"), QStringLiteral("layout")).isEmpty());

    EditingWindow::Options options;
    options.registryPath = Kit::registryPath();
    options.programName = QStringLiteral("pomrel");
    options.titleIntervalMs = 0;
    EditingWindow again(options);
    again.show();
    EXPECT_EQ(again.size(), QSize(610, 420));
}

TEST_F(PomrelWindow, openReadsOtherFilesAsPlainText)
{
    const QString path = Kit::tempDir() + QStringLiteral("/notatka.txt");
    // A file that is not RTF is read as code page text: \xb3 becomes ł, the CRLF ends the first
    // paragraph, and the file keeps its own name.
    ASSERT_TRUE(TextFile::writeBytes(path, QByteArray("zwyk\xb3y tekst\r\ndruga linia")));
    Kit::prompt().expectFile(QStringLiteral("Otwórz"), path);
    trigger("FileOpenCmd");
    EXPECT_EQ(edit()->toPlainText(), QString::fromUtf8("zwykły tekst\ndruga linia"));
    EXPECT_EQ(window->currentFile(), path);
}

TEST_F(PomrelWindow, pasteKeepsOnlyWhatTheFilesHold)
{
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<p><b>gruby</b> <img src=\"x.png\"> <span style=\"color:#ff0000\">czerwony</span></p>"
                                 "<table><tr><td>komórka</td><td>druga</td></tr></table><ul><li>punkt</li></ul>"));
    mime->setText(QStringLiteral("zwykły"));
    // The clipboard takes ownership of mime.
    QApplication::clipboard()->setMimeData(mime);
    edit()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(action("EditPaste1")->isEnabled());
    trigger("EditPaste1");
    const QString text = edit()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("gruby"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("komórka")));
    // The image leaves no object character and the table leaves no table frame. Bold, the red
    // colour and the list item are kept as the model can hold them.
    EXPECT_FALSE(text.contains(QChar(QChar::ObjectReplacementCharacter)));
    bool table = false;
    for (QTextFrame* f : edit()->document()->rootFrame()->childFrames())
        table = table || qobject_cast<QTextTable*>(f);
    EXPECT_FALSE(table);
    const auto model = Rtf::fromTextDocument(*edit()->document());
    bool red = false, bold = false, bullet = false;
    for (const auto& p : model.paragraphs) {
        bullet = bullet || (p.bullet && p.text() == QStringLiteral("punkt"));
        for (const auto& r : p.runs) {
            red = red || (r.text.contains(QStringLiteral("czerwony")) && r.format.color == QColor(255, 0, 0));
            bold = bold || (r.text == QStringLiteral("gruby") && r.format.bold);
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(bold);
    EXPECT_TRUE(bullet);
}

TEST_F(PomrelWindow, authorBoxIsShownModally)
{
    bool shown = false;
    Modal::queue(QStringLiteral("Form2"), [&](QDialog* d) {
        // shown is set only when the dialog has the expected title and a child named SpeedButton1.
        shown = d->windowTitle() == QStringLiteral("O autorze:") && d->findChild<QWidget*>("SpeedButton1");
        d->accept();
    });
    trigger("Informacje1");
    EXPECT_TRUE(shown);
}

TEST(PomrelTitle, typesItselfOutAndBack)
{
    QWidget w;
    AnimatedTitle title(&w, QStringLiteral("abc"), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("abc"));
    QStringList seen;
    for (int i = 0; i < 9; ++i) {
        title.step();
        seen << w.windowTitle();
    }
    // Interval 0 starts with the full title, and each step runs the cycle by hand. The title grows
    // one letter per step up to "abc", holds for a step, shrinks one letter per step to empty,
    // holds again, and starts growing.
    EXPECT_EQ(seen, (QStringList {"a", "ab", "abc", "abc", "ab", "a", "", "", "a"}));
    title.setInterval(100);
    EXPECT_EQ(title.interval(), 100);
}

// Enter and Esc act on the whole font dialog, wherever the focus is in it:
// a click in the family or style field puts it in the list behind the field.
TEST(PomrelFontDialog, enterAcceptsAndEscCancelsTheWholeDialog)
{
    const struct {
        Qt::Key key;
        QDialog::DialogCode result;
    } cases[] = {{Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Enter, QDialog::Accepted}, {Qt::Key_Escape, QDialog::Rejected}};
    const char* const fields[] = {"family", "style", "size", "sample"};
    for (int field = 0; field < 4; ++field) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << fields[field] << " " << c.key);
            FontColorDialog dialog;
            // A result of -1 matches no dialog code, so a key that closed nothing cannot pass as
            // Rejected.
            dialog.setResult(-1);
            dialog.show();
            auto* fonts = dialog.findChild<QWidget*>(QStringLiteral("fonts"));
            ASSERT_TRUE(fonts);
            // Qt's font dialog makes its family, style, size and sample fields in this order.
            const auto edits = fonts->findChildren<QLineEdit*>();
            ASSERT_EQ(edits.size(), 4);
            Kit::click(edits[field]);
            ASSERT_TRUE(edits[field]->hasFocus());
            Kit::key(edits[field], c.key);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), c.result);
            EXPECT_FALSE(fonts->isHidden()) << "the font lists stay in the dialog";
        }
    }
}

// One unbroken word is laid out as quickly as prose of the same size, and
// it is broken at the window's edge like any line.
TEST_F(PomrelWindow, aLongWordOpensAsFastAsProseAndIsWrapped)
{
    const qsizetype size = 1024 * 1024;
    QByteArray prose;
    while (prose.size() < size)
        prose += "Ala ma kota, a kot ma Ale. ";
    prose.truncate(size);
    const QByteArray word(size, 'w');

    // The time covers opening, the whole layout, one paint of the viewport and pending events.
    // Both texts are 1 MiB, one as prose and one as a single word.
    const auto openAndLayOut = [&](const char* name, const QByteArray& text) {
        const QString path = Kit::tempDir() + QLatin1Char('/') + QLatin1String(name);
        EXPECT_TRUE(TextFile::writeBytes(path, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + text + "}"));
        QElapsedTimer clock;
        clock.start();
        Kit::prompt().expectFile(QString::fromUtf8("Otwórz"), path);
        trigger("FileOpenCmd");
        // Everything the window does before the user sees the text: the
        // whole layout and one paint.
        edit()->document()->documentLayout()->documentSize();
        edit()->viewport()->grab();
        QApplication::processEvents();
        return clock.elapsed();
    };
    const qint64 proseMs = openAndLayOut("proza.rtf", prose);
    // Prose breaks between words.
    const QTextLine first = edit()->document()->firstBlock().layout()->lineAt(0);
    // The first line ends in a space, so the prose was broken between words.
    EXPECT_EQ(edit()->toPlainText().at(first.textStart() + first.textLength() - 1), u' ');
    const qint64 wordMs = openAndLayOut("slowo.rtf", word);
    EXPECT_EQ(edit()->toPlainText().size(), size);
    // An order of magnitude, not a tight bound: a busy machine may slow either.
    EXPECT_LT(wordMs, 10 * proseMs + 2000) << "word " << wordMs << " ms, prose " << proseMs << " ms";

    // Wrapped at the edge: no horizontal scrolling, many lines.
    EXPECT_EQ(edit()->horizontalScrollBar()->maximum(), 0);
    // Zero horizontal range and more than 100 lines in the first block show the word was wrapped
    // at the edge.
    EXPECT_GT(edit()->document()->firstBlock().layout()->lineCount(), 100);

    // Once the long word is gone, lines break between words again.
    trigger("FileNewCmd");
    // Waits, up to 30 seconds, for New to bring back word-boundary wrapping.
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit()->wordWrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere; }, 30000));
}

TEST_F(PomrelWindow, aSaveOrExportStoppedByAFullDiskLeavesTheOldFileAndSaysWhy)
{
    QString text;
    // About 300 sentences make the output larger than the 4096-byte limit, so each write fails
    // partway.
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("Zdanie numer %1 w dokumencie. ").arg(i);
    type(text);
    struct Case {
        const char* command;
        const char* caption;
        const char* name;
    };
    for (const Case& c : {Case {"FileSaveCmd", "Zapisz jako...", "stary.rtf"}, Case {"JakoHTML1", "Zapisz jako", "stary.html"}}) {
        SCOPED_TRACE(c.name);
        const QString path = Kit::tempDir() + QLatin1Char('/') + QLatin1String(c.name);
        // The old file is 6000 bytes, larger than the limit, and must still be there byte for byte
        // after the failed write.
        const QByteArray old(6000, 'o');
        ASSERT_TRUE(TextFile::writeBytes(path, old));
        Kit::prompt().expectFile(QString::fromUtf8(c.caption), path);
        Kit::prompt().expect(kAppTitle, QMessageBox::Ok, path);
        {
            // The limit applies only inside this block, during the command.
            Kit::FileSizeLimit limit(4096);
            trigger(c.command);
        }
        EXPECT_TRUE(TextFile::readBytes(path) == old) << "the old file changed";
        EXPECT_FALSE(window->statusText().endsWith(QStringLiteral(", zapisany"))) << window->statusText().toStdString();
        EXPECT_TRUE(edit()->document()->isModified());
    }
    // Neither failed command took the path: the document stays unsaved and no exported file is
    // remembered.
    EXPECT_EQ(window->currentFile(), QStringLiteral("[niezapisany]"));
    EXPECT_TRUE(window->htmlFile().isEmpty());
}
