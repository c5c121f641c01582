// The documents and the insertion as the main window offers them: its
// commands, its fields and settings, the command line.
#include "editor/documents/documents.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "editor/window/recentfiles.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace {

// Caption of the question asked before a modified document is closed; the tests queue it as the
// first argument of Kit::prompt().expect, followed by the answer to give.
const QString kQuestion = QStringLiteral("Pytanie:");
const QString kSave = QStringLiteral("Zapisz dokument:");

// Fixture for the whole main window. It gives each test a fresh program folder and a temporary
// folder. make() builds the window, action() and run() reach its commands by object name, and
// captions() reads a menu back as text.
class Window : public testing::Test {
protected:
    // A fresh program folder per test keeps settings, templates and recent files written by one
    // test out of the next; dir is where file() writes.
    void SetUp() override
    {
        Kit::freshProgramDir();
        dir = Kit::tempDir();
    }

    // Builds a MainWindow from MainOptions. A test may pass EntryPoints callbacks that stand in
    // for dialogs, such as colorPalette and templateUpdate. Arguments are laid out like a command
    // line, with the program name first and then the files to open.
    std::unique_ptr<MainWindow> make(EntryPoints ep = {}, QStringList arguments = {})
    {
        MainOptions o;
        o.registryPath = Kit::registryPath();
        // A zero splash time keeps the window from holding the test up before it opens.
        o.splashMs = 0;
        o.arguments = std::move(arguments);
        o.entryPoints = std::move(ep);
        return std::make_unique<MainWindow>(std::move(o));
    }

    // Writes the raw bytes under dir and returns the full path, so a test controls exact line ends
    // and character codes. EXPECT rather than ASSERT lets the caller go on; the file is flushed
    // and closed when f leaves scope.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Looks a command up by its object name in the command table. On a miss it records a failure
    // naming the command and returns null, which callers that go on must check.
    static QAction* action(MainWindow& w, const char* name)
    {
        QAction* a = w.commands().action(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Runs a command as its menu item does, once the enabling rules have run.
    static bool run(MainWindow& w, const char* name)
    {
        // The enabling rules are only applied by updateActions, so without this call isEnabled
        // would reflect the state before the test's last change.
        w.updateActions();
        QAction* a = action(w, name);
        // Both a missing command and a disabled one give false, so EXPECT_FALSE(run(...)) checks
        // that a command is currently unavailable.
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    // Separators become "-" and captions keep their & accelerator marks, so the lists below
    // compare exactly with the menus as built.
    static QStringList captions(const QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

    QString dir;
};

} // namespace

TEST_F(Window, theDocumentCommandsSitInTheirMenusWithTheirShortcuts)
{
    auto w = make();
    EXPECT_EQ(captions(w->commands().menu(QStringLiteral("&Plik"))),
              (QStringList {"&Nowy", "&Otwórz", "Otwórz po&nownie", "-", "Zapi&sz", "Zapisz &jako",
                            "Zapisz jako szab&lon", "Zapisz wszystkie &dokumenty", "-", "&Zamknij plik",
                            "Zamknij wsz&ystkie", "-", "&Import/Eksport dokumentu", "F&TP", "-", "&Drukuj",
                            "&Ustawienia drukarki", "-",
                            "&Koniec programu"}));
    // A slash of a caption is no step of the menu path.
    EXPECT_EQ(captions(w->commands().menu(QStringLiteral("&Plik/&Import//Eksport dokumentu/&Import"))),
              (QStringList {"&RichText RTF", "Tabele C&SV"}));
    // Menu paths are steps joined by a single slash, each step written with its accelerator mark.
    EXPECT_EQ(captions(w->commands().menu(QStringLiteral("&Plik/&Nowy"))),
              (QStringList {"P&usty dokument", "Nowy wg &domyślnego", "Sza&blony", "Tekst formatowny we &WYSIWYG"}));
    EXPECT_EQ(captions(w->commands().menu(QStringLiteral("&Ogonki"))),
              (QStringList {"kodowanie &ISO", "kodowanie &Windows CP"}));
    // The document popup is found by its object name; the same object must be the one handed to
    // editors, as checked below.
    QMenu* popup = w->findChild<QMenu*>("menu_doc");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(captions(popup).contains(QStringLiteral("&Otwórz plik pod kursorem")));
    EXPECT_TRUE(captions(popup).contains(QStringLiteral("Wstaw kolor z &palety")));
    EXPECT_TRUE(captions(popup).contains(QStringLiteral("We wstawianiu zmień: \" na \\\"")));
    EXPECT_TRUE(captions(popup).contains(QStringLiteral("We wstawianiu zmień ' na \\'")));
    EXPECT_TRUE(captions(popup).contains(QStringLiteral("Tagi małymi literami (zgodne z XHTML) - beta")));
    // The second popup, "menu_docs", holds only the two closing commands.
    EXPECT_EQ(captions(w->findChild<QMenu*>("menu_docs")), (QStringList {"&Zamknij plik", "Zamknij &wszystkie"}));
    // The popup the editors are given.
    EXPECT_EQ(w->editorPopup(), popup);

    // Pairs of object name and expected shortcut, written in the portable text form that
    // QKeySequence parses.
    const std::pair<const char*, const char*> shortcuts[] = {
        {"Pusty1", "Ctrl+N"},
        {"Nowyzdomy1", "Ctrl+Shift+N"},
        {"Otwrz1", "Ctrl+O"},
        {"Zapisz1", "Ctrl+S"},
        {"Zapiszjako1", "Ctrl+Shift+S"},
        {"Zamknijplik1", "Ctrl+F4"},
        {"Koniecprogramu1", "Alt+F4"},
        {"insertcolor", "Ctrl+Shift+C"},
        {"Wewstawianiuna1", "F4"},
        {"Wewstawianiuzamiena1", "F6"},
    };
    // A missing action has already been reported by action(), so the loop only compares the ones
    // it finds.
    for (const auto& [name, keys] : shortcuts) {
        if (QAction* a = action(*w, name)) {
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(keys))) << name;
        }
    }
    // The popup's shortcuts reach their commands from anywhere in the window.
    EXPECT_TRUE(w->QWidget::actions().contains(action(*w, "Wewstawianiuna1")));
}

TEST_F(Window, newDocumentsAndTheCommandsThatFollowTheirState)
{
    auto w = make();
    // With no document open, both the save-as command and the encoding command "naiso" are
    // disabled.
    EXPECT_FALSE(run(*w, "Zapiszjako1"));
    EXPECT_FALSE(run(*w, "naiso"));

    ASSERT_TRUE(run(*w, "Pusty1"));
    ASSERT_EQ(w->documents().count(), 1);
    ASSERT_NE(w->CurrentEditor(), nullptr);
    EXPECT_EQ(w->CurrentEditor(), w->documents().currentEditor());
    EXPECT_EQ(w->documents().currentHint(), QStringLiteral("[bez_nazwy]"));
    EXPECT_EQ(w->documents().currentCaption(), QStringLiteral("[bez_nazwy]"));
    // After one new document the counter reads 2: it holds the number the next document will get.
    EXPECT_EQ(w->documentCounter(), 2);
    // Status panel 0 shows the caret, panel 1 the modified state and panel 2 the insert or
    // overwrite mode.
    EXPECT_EQ(w->statusPanel(1)->text(), QStringLiteral("bez zmian"));
    EXPECT_EQ(w->statusPanel(2)->text(), QStringLiteral("wstawianie"));
    EXPECT_TRUE(w->CurrentEditor()->lineNumbersVisible());

    // "Zapi&sz" only while the document is modified; the encodings on the code page.
    w->updateActions();
    EXPECT_FALSE(action(*w, "Zapisz1")->isEnabled());
    EXPECT_TRUE(action(*w, "Zapiszjako1")->isEnabled());
    EXPECT_TRUE(action(*w, "naiso")->isEnabled());
    EXPECT_TRUE(action(*w, "naiso")->isChecked());
    EXPECT_FALSE(action(*w, "nacp")->isChecked());
    w->services().InsertText(QStringLiteral("x"));
    w->updateActions();
    EXPECT_TRUE(action(*w, "Zapisz1")->isEnabled());
    EXPECT_EQ(w->statusPanel(0)->text(), QStringLiteral("ln 1:zn 2"));
    EXPECT_EQ(w->statusPanel(1)->text(), QStringLiteral("modyfikowany"));

    // Choosing "nacp" sets the current document to PageEncoding::Win and moves the single tick off
    // "naiso".
    ASSERT_TRUE(run(*w, "nacp"));
    EXPECT_TRUE(action(*w, "nacp")->isChecked());
    EXPECT_FALSE(action(*w, "naiso")->isChecked());
    EXPECT_EQ(w->documents().currentEncoding(), PageEncoding::Win);
    // Run again, it keeps its tick: the click flips the tick before the command runs.
    ASSERT_TRUE(run(*w, "nacp"));
    EXPECT_TRUE(action(*w, "nacp")->isChecked());
    EXPECT_FALSE(action(*w, "naiso")->isChecked());
    // On the preview page the encoding and colour commands are disabled; the edit page is restored
    // afterwards so the later commands are enabled again.
    w->findChild<QTabWidget*>("pgcntrl_main")->setCurrentWidget(w->findChild<QWidget*>("tbs_preview"));
    w->updateActions();
    EXPECT_FALSE(action(*w, "naiso")->isEnabled());
    EXPECT_FALSE(action(*w, "insertcolor")->isEnabled());
    w->findChild<QTabWidget*>("pgcntrl_main")->setCurrentWidget(w->findChild<QWidget*>("tbs_edit"));

    // The default template, then its fields.
    Kit::prompt().expect(QStringLiteral("Podaj tytuł strony"), QStringLiteral("Tytuł"));
    Kit::prompt().expect(QStringLiteral("Podaj autora strony"), QStringLiteral("Ja"));
    Kit::prompt().expect(QStringLiteral("Podaj słowa kluczowe oddzielone przecinkami"), QStringLiteral("k"));
    Kit::prompt().expect(QStringLiteral("Podaj nagłówek strony"), QStringLiteral("N"));
    ASSERT_TRUE(run(*w, "Nowyzdomy1"));
    EXPECT_EQ(w->documents().count(), 2);
    EXPECT_TRUE(w->CurrentEditor()->text().contains(QStringLiteral("<TITLE>Tytuł</TITLE>")));

    // Switching back: the first one's marker ticks its command.
    w->findChild<QTabWidget*>("pgcntrl_docs")->setCurrentIndex(0);
    EXPECT_TRUE(action(*w, "nacp")->isChecked());

    // Closing the last document takes CurrentEditor away and disables the commands.
    Kit::prompt().expect(kQuestion, QMessageBox::No);
    Kit::prompt().expect(kQuestion, QMessageBox::No);
    ASSERT_TRUE(run(*w, "Zamknijplik1"));
    ASSERT_TRUE(run(*w, "Zamknijplik1"));
    EXPECT_EQ(w->documents().count(), 0);
    EXPECT_EQ(w->CurrentEditor(), nullptr);
    EXPECT_FALSE(w->documentControlsEnabled());
    // With no document left, "Zamknijplik1" is disabled and run() reports false.
    EXPECT_FALSE(run(*w, "Zamknijplik1"));
}

TEST_F(Window, aDefaultTemplateThatIsMissingGivesAnEmptyTabAndTheErrorBox)
{
    auto w = make();
    // Pointing the default template at a file that is not there makes the command still open a
    // tab. The window then reports the failure in a box whose text names the file.
    w->settings().DefaultTemplate = dir + QStringLiteral("/brak.mtp");
    Kit::prompt().expect(QStringLiteral("Nabroiło się:"), QMessageBox::Ok, QStringLiteral("brak.mtp"));
    ASSERT_TRUE(run(*w, "Nowyzdomy1"));
    EXPECT_EQ(w->documents().count(), 1);
    EXPECT_TRUE(w->CurrentEditor()->isEmpty());
}

TEST_F(Window, theCommandLinePageShowsItsLettersAndCtrlSWritesThemAsTheMarkerSays)
{
    // The page is written as raw bytes in a legacy code page, with CRLF line ends.
    const QByteArray page("<p>Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \x8C\xA5\x8F</p>\r\n");
    const QString path = file(QStringLiteral("strona.html"), page);
    // The file comes in on the command line and is opened only after the window is shown, so the
    // test polls for the tab instead of checking at once.
    auto w = make({}, {QStringLiteral("kestrune"), path});
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->documents().count() == 1; }, 10000));
    DocumentEditor* e = w->CurrentEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->line(1), QStringLiteral("<p>Zażółć gęślą jaźń ŚĄŹ</p>"));
    EXPECT_EQ(w->documents().currentHint(), path);
    EXPECT_EQ(w->documents().currentCaption(), QStringLiteral("strona.html"));
    // Opening from the command line puts the path first in the recent-files list.
    EXPECT_EQ(w->recentFiles().items().value(0), path);

    // A key typed and undone; Ctrl+S then writes the page in the marker's code.
    e->setCaret(1, 4);
    // Keys go to the editor's focus proxy when it has one, since that widget is the one that
    // handles typing.
    QWidget* keys = e->focusProxy() ? e->focusProxy() : e;
    QTest::keyClick(keys, Qt::Key_A);
    EXPECT_EQ(e->line(1), QStringLiteral("<p>aZażółć gęślą jaźń ŚĄŹ</p>"));
    // Undo restores the text but the document stays counted as modified, which keeps "Zapisz1"
    // enabled for run(). The saved bytes then differ from the file's bytes in several positions,
    // because the save writes the letters in the document's page encoding.
    e->undo();
    ASSERT_TRUE(run(*w, "Zapisz1"));
    EXPECT_EQ(TextFile::readBytes(path),
              QByteArray("<p>Za\xBF\xF3\xB3\xE6 g\xEA\xB6l\xB1 ja\xBC\xF1 \xA6\xA1\xAC</p>\r\n"));
    // A successful save clears the modified state shown in panel 1.
    EXPECT_EQ(w->statusPanel(1)->text(), QStringLiteral("bez zmian"));
}

TEST_F(Window, aMissingCommandLineFileWarnsAndLeavesNoTab)
{
    auto w = make({}, {QStringLiteral("kestrune"), dir + QStringLiteral("/nie ma.html")});
    Kit::prompt().expect(QStringLiteral("Brak pliku:"), QMessageBox::Ok);
    w->show();
    // The question waits until the window is on screen, not over an empty one.
    EXPECT_TRUE(Kit::prompt().records().isEmpty());
    // The warning comes only once the window is exposed, so the test polls for the record instead
    // of expecting it at once.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Kit::prompt().records().isEmpty(); }, 10000));
    EXPECT_TRUE(w->windowHandle()->isExposed());
    // Exactly one question is recorded, and a missing file never gets a tab.
    EXPECT_EQ(Kit::prompt().records().size(), 1);
    EXPECT_EQ(w->documents().count(), 0);
}

TEST_F(Window, insertionUsesTheWindowsOptionsAndShowsTheCodePage)
{
    EntryPoints ep;
    // The palette callback stands in for the colour dialog and always answers with the same
    // colour.
    ep.colorPalette = [](EditorServices&) -> std::optional<QString> { return QStringLiteral("#FF8000"); };
    auto w = make(std::move(ep));
    w->documents().NewDocument({});
    w->findChild<QTabWidget*>("pgcntrl_main")->setCurrentWidget(w->findChild<QWidget*>("tbs_preview"));
    // The "|" in inserted text marks where the caret is left; it is removed from the editor text,
    // while LastInserted keeps the string as passed. Inserting while the preview is shown also
    // switches back to the edit page.
    w->services().InsertText(QStringLiteral("<FONT COLOR=\"|\">"));
    EXPECT_EQ(w->findChild<QTabWidget*>("pgcntrl_main")->currentWidget(), w->findChild<QWidget*>("tbs_edit"));
    EXPECT_EQ(w->CurrentEditor()->text(), QStringLiteral("<FONT COLOR=\"\">"));
    EXPECT_EQ(w->services().LastInserted(), QStringLiteral("<FONT COLOR=\"|\">"));

    // The palette's colour lands at the caret, inside the quotes.
    ASSERT_TRUE(run(*w, "insertcolor"));
    EXPECT_EQ(w->CurrentEditor()->text(), QStringLiteral("<FONT COLOR=\"#FF8000\">"));

    // The option commands flip their option and its tick.
    ASSERT_TRUE(run(*w, "Wewstawianiuna1"));
    EXPECT_TRUE(w->settings().EscapeDoubleQuotes);
    EXPECT_TRUE(action(*w, "Wewstawianiuna1")->isChecked());
    ASSERT_TRUE(run(*w, "agimaymiliteramizgodnezXHTMLbeta1"));
    EXPECT_TRUE(w->settings().LowercaseTags);
    w->CurrentEditor()->loadText({});
    w->services().InsertText(QStringLiteral("<A HREF=\"X\">|</A>"));
    // With lowercase tags and double-quote escaping both on, `<A HREF="X">|</A>` comes out as `<a
    // href=\"x\"></a>`, with the caret mark removed.
    EXPECT_EQ(w->CurrentEditor()->text(), QStringLiteral("<a href=\\\"x\\\"></a>"));
    ASSERT_TRUE(run(*w, "Wewstawianiuna1"));
    EXPECT_FALSE(w->settings().EscapeDoubleQuotes);
    EXPECT_FALSE(action(*w, "Wewstawianiuna1")->isChecked());
    ASSERT_TRUE(run(*w, "Wewstawianiuzamiena1"));
    EXPECT_TRUE(w->settings().EscapeSingleQuotes);

    // The selection wrapped intact, and resource paths from the document's place.
    w->CurrentEditor()->loadText(QStringLiteral("a||b"));
    w->CurrentEditor()->setSelection({1, 2}, {1, 4});
    w->services().WrapSelection(QStringLiteral("B"), {});
    EXPECT_EQ(w->CurrentEditor()->text(), QStringLiteral("a<b>||</b>b"));
    EXPECT_FALSE(w->services().IsCaretInsideTag());
    // For an untitled document, ResourcePath first raises this box, then returns the given path
    // unchanged.
    Kit::prompt().expect(QStringLiteral("Nie zapisany"), QMessageBox::Ok);
    EXPECT_EQ(w->services().ResourcePath(dir + QStringLiteral("/x.gif")), dir + QStringLiteral("/x.gif"));
}

TEST_F(Window, closingTheWindowAsksAboutAModifiedDocumentAndCancelKeepsItRunning)
{
    auto w = make();
    w->documents().NewDocument({});
    w->services().InsertText(QStringLiteral("tekst"));
    // Closing the window asks for consent first, then asks about each modified document; Cancel
    // there makes close() return false and keeps the document.
    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda:"), QMessageBox::Yes);
    Kit::prompt().expect(kQuestion, QMessageBox::Cancel, QStringLiteral("[bez_nazwy]"));
    EXPECT_FALSE(w->close());
    EXPECT_EQ(w->documents().count(), 1);

    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda:"), QMessageBox::Yes);
    Kit::prompt().expect(kQuestion, QMessageBox::No);
    // When the document question is answered No, a further consent question follows; Yes to it
    // lets the window close with no documents left.
    Kit::prompt().expect(QStringLiteral("Potrzebna zgoda kierownika:"), QMessageBox::Yes);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(w->documents().count(), 0);
}

TEST_F(Window, savingATemplateWithLinksOpensTheUpdateDialogWithTheTemplateAndItsList)
{
    QString gotTemplate;
    QStringList gotLinks;
    EntryPoints ep;
    // Stands in for the template update dialog and records the template path and the link list it
    // is given.
    ep.templateUpdate = [&](EditorServices&, const QString& t, const QStringList& links) {
        gotTemplate = t;
        gotLinks = links;
    };
    auto w = make(std::move(ep));
    w->documents().NewDocument({});
    w->services().InsertText(QStringLiteral("<!--HEADER-->"));
    // The name answered in the save-as-template box becomes Firma.mtp in the template folder, and
    // that file becomes the tab's path.
    Kit::prompt().expect(QStringLiteral("Zapisz jako szablon:"), QStringLiteral("Firma"));
    ASSERT_TRUE(run(*w, "Zapiszjakoszablon1"));
    const QString tpl = DataPaths::data(QStringLiteral("szablony/Firma.mtp"));
    EXPECT_EQ(w->documents().currentHint(), tpl);
    // The .inf file next to the template lists linked pages, one per line; once it exists, saving
    // the template asks about the links and then calls templateUpdate.
    QFile inf(DataPaths::data(QStringLiteral("szablony/Firma.inf")));
    ASSERT_TRUE(inf.open(QIODevice::WriteOnly));
    inf.write("/strony/a.html\r\n");
    inf.close();

    Kit::prompt().expect(QStringLiteral("Aktualizacja powiązań:"), QMessageBox::Yes);
    ASSERT_TRUE(run(*w, "Zapisz1"));
    EXPECT_EQ(gotTemplate, tpl);
    EXPECT_EQ(gotLinks, QStringList {QStringLiteral("/strony/a.html")});
}

TEST_F(Window, theFilePanelAndTheWordAtTheCaretOpenDocuments)
{
    file(QStringLiteral("menu.php"), "<?php ?>");
    const QString index = file(QStringLiteral("index.php"), "<?php include 'menu'; ?>");
    auto w = make();
    auto* model = qobject_cast<QFileSystemModel*>(w->findChild<QListView*>("lst_file")->model());
    ASSERT_NE(model, nullptr);
    // The file panel's model is a QFileSystemModel, so rooting it at dir and emitting
    // doubleClicked opens a file just as a user's double click would.
    w->findChild<QListView*>("lst_file")->setRootIndex(model->setRootPath(dir));
    w->findChild<QListView*>("lst_file")->setCurrentIndex(model->index(index));
    emit w->findChild<QListView*>("lst_file")->doubleClicked(model->index(index));
    ASSERT_EQ(w->documents().count(), 1);
    EXPECT_EQ(w->documents().currentHint(), index);

    // Column 17 of `<?php include 'menu'; ?>` falls inside menu. The command opens menu.php from
    // the document's folder even though the word has no extension.
    w->CurrentEditor()->setCaret(1, 17);
    ASSERT_TRUE(run(*w, "Otwrzplikpodkursorem1"));
    ASSERT_EQ(w->documents().count(), 2);
    EXPECT_EQ(w->documents().currentHint(), dir + QStringLiteral("/menu.php"));
}

TEST_F(Window, theKeysOfTheDocumentCommandsReachThemFromTheEditor)
{
    const QString path = file(QStringLiteral("k.html"), "<p>\x9C</p>\r\n");
    auto w = make({}, {QStringLiteral("kestrune"), path});
    w->show();
    w->activateWindow();
    // Shortcut keys need an active window, so the test is skipped where the platform cannot give
    // it one, for example with no display.
    if (!QTest::qWaitForWindowActive(w.get()))
        GTEST_SKIP() << "no active window on this platform";
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->documents().count() == 1; }, 10000));
    DocumentEditor* e = w->CurrentEditor();
    ASSERT_NE(e, nullptr);
    e->setFocus();
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    QTest::keyClick(keys, Qt::Key_X);
    // The typed key marks the document modified, but "Zapisz1" only becomes enabled once the rules
    // run again; a disabled action would not take Ctrl+S.
    w->updateActions();
    Kit::key(keys, Qt::Key_S, Qt::ControlModifier);
    // The typed x lands at the start, where opening left the caret. The saved bytes differ from
    // the file's in the one letter, as the save writes the document's encoding.
    EXPECT_EQ(TextFile::readBytes(path), QByteArray("x<p>\xB6</p>\r\n"));

    // F4 flips the quote option from inside the editor.
    Kit::key(keys, Qt::Key_F4);
    EXPECT_TRUE(w->settings().EscapeDoubleQuotes);
    Kit::key(keys, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w->documents().count(), 2);
}

TEST_F(Window, theEditorKeepsItsUndoAndClipboardKeysAndLeavesTheCommandsKeysToThem)
{
    auto w = make();
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        GTEST_SKIP() << "no active window on this platform";
    w->documents().NewDocument({});
    DocumentEditor* e = w->CurrentEditor();
    ASSERT_NE(e, nullptr);
    e->setFocus();
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);

    QTest::keyClicks(keys, QStringLiteral("ab"));
    Kit::key(keys, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e->text(), QString()) << "Ctrl+Z did not undo the typing";
    QTest::keyClicks(keys, QStringLiteral("cd"));
    Kit::key(keys, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(e->selectedText(), QStringLiteral("cd")) << "Ctrl+A did not select the text";
    Kit::key(keys, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_End);
    Kit::key(keys, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), QStringLiteral("cdcd")) << "Ctrl+C and Ctrl+V did not copy and paste";
    Kit::key(keys, Qt::Key_A, Qt::ControlModifier);
    Kit::key(keys, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(e->text(), QString()) << "Ctrl+X did not cut";

    // Every key a command of the window has is left to that command, but
    // for the edit commands' keys, which the editor does itself.
    for (const CommandTable::Item& item : w->commands().items()) {
        if (item.row->editorKey)
            continue;
        for (const QKeySequence& key : item.action->shortcuts()) {
            // Only the first key combination of each sequence is checked.
            const QKeyCombination k = key[0];
            QKeyEvent override(QEvent::ShortcutOverride, k.key(), k.keyboardModifiers());
            // A key event starts out accepted, so it is ignored first; it can then only come back
            // accepted if the editor claims the key for itself.
            override.ignore();
            QApplication::sendEvent(keys, &override);
            EXPECT_FALSE(override.isAccepted())
                << key.toString().toStdString() << " of " << item.action->objectName().toStdString()
                << " is claimed by the editor";
        }
    }
}
