/*
 * Tests the Documents class against the fake host of DocumentsFixture: new and template documents,
 * opening, saving under final names, closing, saving all, and how tabs, highlighters, encodings
 * and status panels follow. Each test calls docs directly and answers its questions with
 * Kit::prompt() expectations queued in the order they will be asked. Results are read back from
 * the host (current editor, encoding ticks, recent list, panels, template updates, tab widget) and
 * from the bytes on disk. Two tests drop root's file-permission capabilities with
 * BoundByFileModes, so that file and folder modes apply as they do for an ordinary user.
 */
#include "fakehost.h"

#include "editor/base/filefolders.h"
#include "platform/core/datapaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <tuple>

namespace {

const QString kQuestion = QStringLiteral("Pytanie:");
// Caption shared by the save dialog and by the questions asked before a save replaces a file.
const QString kSave = QStringLiteral("Zapisz dokument:");
const QString kOpen = QStringLiteral("Otwórz dokument:");
// Caption of the single consent question CloseAll asks before any per-document question.
const QString kCloseAll = QStringLiteral("Potrzebna zgoda:");
// Caption of the question asked when a saved template has a list of linked documents.
const QString kLinks = QStringLiteral("Aktualizacja powiązań:");
const QString kTemplate = QStringLiteral("Zapisz jako szablon:");

using Documents_ = DocumentsFixture;

// Goes through replaceSelection as typing would, so the editor counts as modified and the caret
// moves past the text.
void type(DocumentEditor* e, const QString& text) { e->replaceSelection(text); }

// While it lives, root too is bound by a file's mode in this thread, as an
// ordinary user is: the capabilities that pass over it leave the effective
// set (and come back from the permitted one).
class BoundByFileModes {
public:
    // Acts only for effective uid 0 and only when capget succeeds; otherwise file modes already
    // bind the process and nothing is changed. Version 3 of the interface uses two data words.
    // Both capabilities are numbered below 32, so clearing them touches only the first word's
    // effective mask, while the permitted mask stays whole for the restore.
    BoundByFileModes()
    {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct bound[2] = {m_saved[0], m_saved[1]};
        bound[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, bound) == 0;
    }
    // Restores the saved sets only if the drop succeeded, so a failed capset is never undone with
    // stale data.
    ~BoundByFileModes()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    // Copying is deleted so that the sets are restored once, by the one object that dropped them.
    BoundByFileModes(const BoundByFileModes&) = delete;
    BoundByFileModes& operator=(const BoundByFileModes&) = delete;

private:
    // A pid of 0 selects the calling thread, which is the thread the capset calls change.
    __user_cap_header_struct m_header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] {};
    bool m_dropped = false;
};

// Another program's write: new bytes of the same length, and a time of its own.
void changeOutside(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(bytes), bytes.size());
    ASSERT_TRUE(f.flush());
    // The time is set one hour in the past, so it differs from the time the document recorded at
    // its last save without being newer.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(Documents_, aNewDocumentIsAnUntitledTabWithTheNextNumber)
{
    // The second document gets number 2 and the host counter moves to 3, the next number to hand
    // out. An untitled tab shows the same text as caption and hint, picture 0, ISO encoding and
    // the web highlighter.
    docs->NewDocument({});
    docs->NewDocument({});
    ASSERT_EQ(docs->count(), 2);
    DocumentTab* t = docs->currentTab();
    EXPECT_EQ(t, docs->tab(1));
    EXPECT_EQ(t->number(), 2);
    EXPECT_EQ(t->editor()->documentNumber(), 2);
    EXPECT_EQ(host->counter, 3);
    EXPECT_EQ(docs->currentCaption(), QStringLiteral("[bez_nazwy]"));
    EXPECT_EQ(docs->currentHint(), QStringLiteral("[bez_nazwy]"));
    EXPECT_TRUE(t->isUntitled());
    EXPECT_EQ(t->imageIndex(), 0);
    EXPECT_EQ(t->format().encoding, PageEncoding::Iso);
    EXPECT_EQ(host->hl.kindOf(t->editor()), HighlighterKind::Web);
    EXPECT_EQ(host->current, t->editor());
    EXPECT_EQ(host->controlsEnabled, true);
    EXPECT_GE(host->editPageShown, 2);
    EXPECT_TRUE(host->isoTick);
    EXPECT_TRUE(t->editor()->lineNumbersVisible());

    // Switching tabs makes that tab's editor current.
    host->lineNumbers = false;
    host->tabs->setCurrentIndex(0);
    EXPECT_EQ(host->current, docs->tab(0)->editor());
    EXPECT_FALSE(docs->tab(0)->editor()->lineNumbersVisible());
}

TEST_F(Documents_, theEncodingTicksFollowTheCurrentDocumentOnceForEachChange)
{
    // tickSets counts how often the host's encoding ticks were set, so each step below checks that
    // a change sets them exactly once.
    const auto ticks = [this] { return std::tuple {host->tickSets, host->isoTick, host->winTick}; };
    docs->NewDocument({});
    EXPECT_EQ(ticks(), std::tuple(1, true, false));
    docs->NewDocument({});
    EXPECT_EQ(ticks(), std::tuple(2, true, false));
    docs->currentTab()->setEncoding(PageEncoding::Win);
    EXPECT_EQ(ticks(), std::tuple(3, false, true));
    // Another document's encoding is not the current one's.
    docs->tab(0)->setEncoding(PageEncoding::Utf8);
    EXPECT_EQ(ticks(), std::tuple(3, false, true));
    docs->selectDocument(0);
    // Selecting the UTF-8 document clears both ticks, since neither command stands for that
    // encoding.
    EXPECT_EQ(ticks(), std::tuple(4, false, false));
    // Selecting the current document again sets them again, once.
    docs->selectDocument(0);
    EXPECT_EQ(ticks(), std::tuple(5, false, false));
    host->tabs->setCurrentIndex(1);
    EXPECT_EQ(ticks(), std::tuple(6, false, true));
}

TEST_F(Documents_, theDefaultTemplateAsksForEachFieldAndLeavesTheCaretAtItsMark)
{
    // Opens the default template shipped under the program's data folder; the backslash path is
    // resolved by DataPaths::under.
    docs->NewDocument(DataPaths::under(QStringLiteral("\\dane\\szablony\\Standard Kestrune.mtp")));
    // Answers are queued in the order the fields appear in the template. An answer containing %%
    // is inserted as is and is not taken as a new field.
    Kit::prompt().expect(QStringLiteral("Podaj tytuł strony"), QStringLiteral("Moja %%strona%%"));
    // A cancelled field box fills the field with nothing, leaving CONTENT="".
    Kit::prompt().expect(QStringLiteral("Podaj autora strony"), ScriptedPrompt::NoAnswer {});
    Kit::prompt().expect(QStringLiteral("Podaj słowa kluczowe oddzielone przecinkami"), QStringLiteral("a, b"));
    Kit::prompt().expect(QStringLiteral("Podaj nagłówek strony"), QStringLiteral("Witaj"));
    docs->FillTemplateFields();
    const QString text = editor()->text();
    EXPECT_TRUE(text.contains(QStringLiteral("<TITLE>Moja %%strona%%</TITLE>")));
    EXPECT_TRUE(text.contains(QStringLiteral("CONTENT=\"\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("CONTENT=\"a, b\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("<H1>Witaj</H1>")));
    // The cursor marker is removed and the caret is left on its now empty line, two lines above
    // the footer. Filling the fields does not change the tab's unmodified picture.
    EXPECT_FALSE(text.contains(QStringLiteral("CursorPleaseHere")));
    EXPECT_EQ(editor()->line(editor()->caret().line), QString());
    EXPECT_EQ(editor()->line(editor()->caret().line + 2), QStringLiteral("<!--FOOTER-->"));
    EXPECT_EQ(docs->currentTab()->imageIndex(), 0);
    // The input box shows the prompt as caption and label, with no default.
    const auto& r = Kit::prompt().records().first();
    EXPECT_EQ(r.text, QStringLiteral("Podaj tytuł strony"));
    EXPECT_EQ(r.value, QString());
}

TEST_F(Documents_, aFieldRunsToTheNextMarksAndMarksWithoutAPartnerAreAFieldAlone)
{
    // In "a %%b\r\nc%% d %%", the first field runs from the first mark to the next one, across the
    // line break, so its prompt is "b\nc". The last mark has no partner and is a field alone, with
    // an empty prompt. With the answers 1 and 2, the text becomes "a 1 d 2".
    docs->NewDocument(file(QStringLiteral("t.mtp"), "a %%b\r\nc%% d %%"));
    Kit::prompt().expect(QStringLiteral("b\nc"), QStringLiteral("1"));
    Kit::prompt().expect(QString(), QStringLiteral("2"));
    docs->FillTemplateFields();
    EXPECT_EQ(editor()->text(), QStringLiteral("a 1 d 2"));
}

TEST_F(Documents_, aMissingTemplateLeavesAnEmptyUntitledTabAndThrows)
{
    // The tab is created before the template is read, so the throw leaves one empty untitled tab
    // behind.
    EXPECT_THROW(docs->NewDocument(dir + QStringLiteral("/brak.mtp")), FileError);
    ASSERT_EQ(docs->count(), 1);
    EXPECT_TRUE(editor()->isEmpty());
    EXPECT_TRUE(docs->currentTab()->isUntitled());
}

TEST_F(Documents_, openingShowsTheFileInANewTabNamedAfterIt)
{
    // With a project set, the open dialog starts in the project folder, given with a trailing
    // slash.
    host->project = dir + QStringLiteral("/projekt");
    const QString path = file(QStringLiteral("a&b.html"), "<p>x</p>\r\n");
    Kit::prompt().expectFile(kOpen, path);
    docs->OpenDocument({});
    ASSERT_EQ(docs->count(), 1);
    EXPECT_EQ(docs->currentCaption(), QStringLiteral("a&b.html"));
    // The tab text doubles the & so that QTabWidget does not take it as a mnemonic; the caption
    // keeps a single one.
    EXPECT_EQ(host->tabs->tabText(0), QStringLiteral("a&&b.html"));
    EXPECT_EQ(docs->currentHint(), path);
    EXPECT_EQ(host->recent, QStringList {path});
    EXPECT_FALSE(editor()->isModified());
    // The trailing CRLF is not shown in the editor; saving writes the final line end back, as the
    // save tests show.
    EXPECT_EQ(editor()->text(), QStringLiteral("<p>x</p>"));
    // The dialog starts in the project's folder and lists the editor's file types.
    const auto& r = Kit::prompt().records().first();
    EXPECT_EQ(r.value, dir + QStringLiteral("/projekt/"));
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("Dokumenty HTML (*.html *.htm *.php);;Skrypty PHP")));

    // Cancel opens nothing; a path that is not there warns and opens nothing.
    Kit::prompt().expect(kOpen, ScriptedPrompt::NoAnswer {});
    docs->OpenDocument({});
    Kit::prompt().expect(QStringLiteral("Brak pliku:"), QMessageBox::Ok, QStringLiteral("Nie mogę zlokalizować"));
    docs->OpenDocument(dir + QStringLiteral("/nie_ma.html"));
    Kit::prompt().expect(QStringLiteral("Brak pliku:"), QMessageBox::Ok);
    // A folder path gets the same missing-file warning as a path that does not exist, and opens no
    // tab.
    docs->OpenDocument(dir);
    EXPECT_EQ(docs->count(), 1);
}

TEST_F(Documents_, theExtensionChoosesTheHighlighter)
{
    // The extension is matched regardless of letter case, php3 counts as PHP, and an unknown or
    // missing extension falls back to the web highlighter.
    const std::pair<const char*, HighlighterKind> cases[] = {
        {"a.xml", HighlighterKind::Xml},
        {"a.JS", HighlighterKind::JavaScript},
        {"a.css", HighlighterKind::Css},
        {"a.php3", HighlighterKind::Php},
        {"a.PHP", HighlighterKind::Php},
        {"a.html", HighlighterKind::Web},
        {"a.txt", HighlighterKind::Web},
        {"bez", HighlighterKind::Web},
    };
    for (const auto& [name, kind] : cases) {
        docs->OpenDocument(file(QString::fromLatin1(name), "x"));
        EXPECT_EQ(host->hl.kindOf(editor()), kind) << name;
    }
}

TEST_F(Documents_, saveAsAddsTheTypesExtensionUnlessOneWasTyped)
{
    // Each case is a name typed, a file-type index from the dialog, and the final name. Index 2
    // adds .php and index 1 adds .html, unless a known extension was typed. "a.b" is not one, so
    // it becomes a.b.html. Index 10 adds nothing, and a dot in a folder name does not count as an
    // extension.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"/d/strona", 2, "/d/strona.php"},
        {"/d/strona.htm", 1, "/d/strona.htm"},
        {"/d/strona", 10, "/d/strona"},
        {"/d/a.html", 2, "/d/a.html"},
        {"/d/a.js", 1, "/d/a.js"},
        {"/d/a.b", 1, "/d/a.b.html"},
        {"/d/kat.alog/plik", 1, "/d/kat.alog/plik.html"},
        {"/d/s", 8, "/d/s.mtp"},
        {"/d/s", 9, "/d/s.xml"},
        {"/d/s", 7, "/d/s.txt"},
    };
    for (const auto& [chosen, type, final] : cases)
        EXPECT_EQ(DocumentText::finalSaveName(QString::fromLatin1(chosen), type), QString::fromLatin1(final))
            << chosen << " " << type;
}

TEST_F(Documents_, saveAsWritesUnderTheFinalNameAndTakesItsHighlighter)
{
    docs->NewDocument({});
    type(editor(), QStringLiteral("<?php echo 1; ?>"));
    // The tab shows the picture of its state.
    const auto shown = [this] { return host->tabs->tabIcon(host->tabs->currentIndex()).cacheKey(); };
    // The tab icon is compared by cache key with Documents::image: picture 1 while modified,
    // picture 0 once saved.
    EXPECT_EQ(shown(), Documents::image(1).cacheKey());
    // The third argument is the file-type index chosen in the dialog; index 2 turns "skrypt" into
    // skrypt.php, which also switches to the PHP highlighter.
    Kit::prompt().expectFile(kSave, dir + QStringLiteral("/skrypt"), 2);
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_EQ(shown(), Documents::image(0).cacheKey());
    const QString path = dir + QStringLiteral("/skrypt.php");
    EXPECT_EQ(bytesOf(path), QByteArray("<?php echo 1; ?>\r\n"));
    EXPECT_EQ(docs->currentHint(), path);
    EXPECT_EQ(docs->currentCaption(), QStringLiteral("skrypt.php"));
    EXPECT_EQ(host->recent, QStringList {path});
    EXPECT_EQ(host->hl.kindOf(editor()), HighlighterKind::Php);
    EXPECT_FALSE(editor()->isModified());
    EXPECT_EQ(docs->currentTab()->imageIndex(), 0);
    // Start folder without a project: the home folder; the editor's file types.
    const auto& r = Kit::prompt().records().first();
    EXPECT_EQ(r.value, QDir::homePath());
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("Dokumenty HTML (*.html *.htm);;Skrypty PHP (*.php *.php3 *.php4)")));
    EXPECT_TRUE(r.text.endsWith(QStringLiteral("Dokumenty XML (*.xml);;Wszystkie pliki (*.*)")));

    // An unknown extension keeps the highlighter.
    Kit::prompt().expectFile(kSave, dir + QStringLiteral("/kopia"), 10);
    EXPECT_TRUE(docs->SaveDocumentAs());
    EXPECT_EQ(host->hl.kindOf(editor()), HighlighterKind::Php);
}

TEST_F(Documents_, saveAsAsksBeforeReplacingTheFileItsExtensionNames)
{
    const QString existing = file(QStringLiteral("strona.html"), "stara\r\n");
    docs->NewDocument({});
    type(editor(), QStringLiteral("nowa"));

    // "strona" with index 1 becomes strona.html, a file that already exists, so the replace
    // question follows the dialog. No leaves the old bytes, the untitled tab and the modified
    // state as they were.
    Kit::prompt().expectFile(kSave, dir + QStringLiteral("/strona"), 1);
    Kit::prompt().expect(kSave, QMessageBox::No, QStringLiteral("już istnieje"));
    EXPECT_FALSE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(existing), QByteArray("stara\r\n"));
    EXPECT_TRUE(docs->currentTab()->isUntitled());
    EXPECT_TRUE(editor()->isModified());

    Kit::prompt().expectFile(kSave, dir + QStringLiteral("/strona"), 1);
    Kit::prompt().expect(kSave, QMessageBox::Yes, QStringLiteral("już istnieje"));
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(existing), QByteArray("nowa\r\n"));

    // Cancel in the dialog: nothing changes.
    Kit::prompt().expect(kSave, ScriptedPrompt::NoAnswer {});
    EXPECT_FALSE(docs->SaveDocumentAs());
    EXPECT_EQ(docs->currentHint(), existing);
}

TEST_F(Documents_, closingAModifiedDocumentAsksAndFollowsTheAnswer)
{
    docs->NewDocument({});
    docs->NewDocument({});
    type(editor(), QStringLiteral("x"));
    ASSERT_EQ(docs->currentTab()->imageIndex(), 1);
    const QString ask = QStringLiteral("Dokument: \"[bez_nazwy]\" był modyfikowany i nie został zapisany. Zapisać?");

    // Cancel: it stays open and active.
    Kit::prompt().expect(kQuestion, QMessageBox::Cancel, ask);
    // Cancel returns false and leaves both tabs, with the modified one still current.
    EXPECT_FALSE(docs->CloseDocument());
    EXPECT_EQ(docs->count(), 2);
    EXPECT_EQ(host->tabs->currentIndex(), 1);

    // Yes, then the save dialog cancelled: the text is not thrown away.
    Kit::prompt().expect(kQuestion, QMessageBox::Yes, ask);
    Kit::prompt().expect(kSave, ScriptedPrompt::NoAnswer {});
    // Answering Yes opens the save dialog; when that is cancelled, the close fails and the text is
    // kept.
    EXPECT_FALSE(docs->CloseDocument());
    EXPECT_EQ(docs->count(), 2);

    // No: discarded; the first tab becomes active after the last one went.
    Kit::prompt().expect(kQuestion, QMessageBox::No, ask);
    EXPECT_TRUE(docs->CloseDocument());
    EXPECT_EQ(docs->count(), 1);
    // Closing the last tab makes the first tab the current one.
    EXPECT_EQ(host->current, docs->tab(0)->editor());

    // Unmodified: no question; the last one disables the document commands.
    EXPECT_TRUE(docs->CloseDocument());
    EXPECT_EQ(docs->count(), 0);
    EXPECT_EQ(host->current, nullptr);
    EXPECT_EQ(host->controlsEnabled, false);
    EXPECT_EQ(docs->currentEditor(), nullptr);
    // With no tabs left, CloseDocument returns false.
    EXPECT_FALSE(docs->CloseDocument());
}

TEST_F(Documents_, closingAMiddleTabActivatesTheNextAndLeavesAFileNamedLikeAPreviewCopy)
{
    const QString a = file(QStringLiteral("a.html"), "a");
    // The user's own page: the preview's copies have names of their own.
    const QString page = file(QStringLiteral("kestrune_temp.html"), "<p>moja</p>\r\n");
    docs->OpenDocument(a);
    docs->NewDocument({});
    docs->NewDocument({});
    host->tabs->setCurrentIndex(0);
    // Tab 0 of three is closed. Tab index 0 then holds the document numbered 2, and the file named
    // like a preview copy keeps its bytes.
    EXPECT_TRUE(docs->CloseDocument());
    EXPECT_EQ(bytesOf(page), QByteArray("<p>moja</p>\r\n"));
    EXPECT_EQ(host->tabs->currentIndex(), 0);
    EXPECT_EQ(docs->currentTab()->number(), 2);
}

TEST_F(Documents_, closingAPageNamedLikeThePreviewFileLeavesThePageOnDisk)
{
    const QString page = file(QStringLiteral("kestrune_temp.html"), "<p>moja strona</p>\r\n");
    docs->OpenDocument(page);
    EXPECT_TRUE(docs->CloseDocument());
    EXPECT_EQ(bytesOf(page), QByteArray("<p>moja strona</p>\r\n"));
}

TEST_F(Documents_, closeAllAsksOnceAndCancelEndsIt)
{
    Kit::prompt().clearRecords();
    // With no documents, CloseAll succeeds without asking anything.
    EXPECT_TRUE(docs->CloseAll());
    EXPECT_TRUE(Kit::prompt().records().isEmpty());

    for (int i = 0; i < 3; ++i) {
        docs->NewDocument({});
        type(editor(), QStringLiteral("x"));
    }
    Kit::prompt().expect(kCloseAll, QMessageBox::No, QStringLiteral("Czy chcesz zamknąć wszystkie otwarte dokumenty?"));
    EXPECT_FALSE(docs->CloseAll());
    EXPECT_EQ(docs->count(), 3);

    Kit::prompt().expect(kCloseAll, QMessageBox::Yes);
    // After Yes to the consent question, the first document is discarded and Cancel on the second
    // stops the rest, so two of the three stay open.
    Kit::prompt().expect(kQuestion, QMessageBox::No);
    Kit::prompt().expect(kQuestion, QMessageBox::Cancel);
    EXPECT_FALSE(docs->CloseAll());
    EXPECT_EQ(docs->count(), 2);

    Kit::prompt().expect(kCloseAll, QMessageBox::Yes);
    Kit::prompt().expect(kQuestion, QMessageBox::No);
    Kit::prompt().expect(kQuestion, QMessageBox::No);
    EXPECT_TRUE(docs->CloseAll());
    EXPECT_EQ(host->controlsEnabled, false);
}

TEST_F(Documents_, saveAllSavesEveryTabAndComesBackToTheActiveOne)
{
    const QString a = file(QStringLiteral("a.html"), "a");
    docs->OpenDocument(a);
    type(editor(), QStringLiteral("1"));
    docs->NewDocument({});
    type(editor(), QStringLiteral("2"));
    docs->NewDocument({});
    // SaveAll starts from tab 1 and makes it current again at the end. The modified file is saved
    // in place, giving "1a". The untitled documents each get the save dialog in turn.
    host->tabs->setCurrentIndex(1);
    Kit::prompt().expectFile(kSave, dir + QStringLiteral("/b"), 1);
    // The third, untitled too, gets its dialog in turn; cancelled here.
    Kit::prompt().expect(kSave, ScriptedPrompt::NoAnswer {});
    docs->SaveAll();
    EXPECT_EQ(bytesOf(a), QByteArray("1a\r\n"));
    EXPECT_EQ(bytesOf(dir + QStringLiteral("/b.html")), QByteArray("2\r\n"));
    EXPECT_EQ(host->tabs->currentIndex(), 1);
    EXPECT_EQ(host->current, docs->tab(1)->editor());
}

TEST_F(Documents_, aSaveOntoAFileChangedSinceTheDocumentReadItAsksFirst)
{
    const QString path = file(QStringLiteral("a.html"), "stary\r\n");
    const QString ask
        = QStringLiteral("Plik \"") + path + QStringLiteral("\" został zmieniony poza edytorem. Zapisać mimo to?");
    // One file in two tabs; the first saves an edit.
    docs->OpenDocument(path);
    docs->OpenDocument(path);
    ASSERT_EQ(docs->count(), 2);
    host->tabs->setCurrentIndex(0);
    type(editor(), QStringLiteral("nowy "));
    Kit::prompt().clearRecords();
    // This tab read the file and is the one writing it, so no question is asked.
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_TRUE(Kit::prompt().records().isEmpty());
    EXPECT_EQ(bytesOf(path), QByteArray("nowy stary\r\n"));

    // Saving all: the first tab wrote the file itself and is not asked; the
    // second, unmodified, holds the older text: No keeps the newer file.
    Kit::prompt().expect(kSave, QMessageBox::No, ask);
    docs->SaveAll();
    EXPECT_EQ(bytesOf(path), QByteArray("nowy stary\r\n"));
    ASSERT_EQ(Kit::prompt().records().size(), 1);
    EXPECT_EQ(Kit::prompt().records().at(0).buttons, Prompt::Buttons(QMessageBox::Yes | QMessageBox::No));
    EXPECT_FALSE(docs->tab(1)->editor()->isModified());
    EXPECT_EQ(docs->tab(1)->imageIndex(), 0);
    EXPECT_EQ(host->tabs->currentIndex(), 0);

    // Edited and saved in the second tab: No leaves it modified, and closing
    // with Yes to saving keeps it open.
    host->tabs->setCurrentIndex(1);
    type(editor(), QStringLiteral("drugi "));
    Kit::prompt().expect(kSave, QMessageBox::No, ask);
    // No after an edit fails the save, and the tab stays modified with picture 1. Closing with Yes
    // to saving then meets the same question, and No keeps the tab open.
    EXPECT_FALSE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(path), QByteArray("nowy stary\r\n"));
    EXPECT_TRUE(editor()->isModified());
    EXPECT_EQ(docs->currentTab()->imageIndex(), 1);
    Kit::prompt().expect(kQuestion, QMessageBox::Yes, QStringLiteral("był modyfikowany"));
    Kit::prompt().expect(kSave, QMessageBox::No, ask);
    EXPECT_FALSE(docs->CloseDocument());
    EXPECT_EQ(docs->count(), 2);

    // Yes writes it; the file is then this tab's own again.
    Kit::prompt().expect(kSave, QMessageBox::Yes, ask);
    // Yes writes the file, which then matches this tab again; the next save asks nothing.
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(path), QByteArray("drugi stary\r\n"));
    EXPECT_FALSE(editor()->isModified());
    Kit::prompt().clearRecords();
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_TRUE(Kit::prompt().records().isEmpty());

    // Another program's change of the same length is noticed too.
    changeOutside(path, "cudzy stary\r\n");
    Kit::prompt().expect(kSave, QMessageBox::No, ask);
    EXPECT_FALSE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(path), QByteArray("cudzy stary\r\n"));
}

TEST_F(Documents_, aFileGoneOrANewNameIsWrittenWithoutTheQuestion)
{
    const QString path = file(QStringLiteral("a.html"), "a\r\n");
    docs->OpenDocument(path);
    type(editor(), QStringLiteral("b"));
    // Removed since: nothing there to lose.
    ASSERT_TRUE(QFile::remove(path));
    Kit::prompt().clearRecords();
    // A file removed since the read has nothing to lose, so it is written back without the
    // question.
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_EQ(bytesOf(path), QByteArray("ba\r\n"));
    // Save As onto another file asks its own question, not this one.
    const QString other = file(QStringLiteral("b.html"), "inny\r\n");
    changeOutside(path, "zz\r\n");
    // Save As onto another file asks only that file's replace question, even though the document's
    // own file was changed outside meanwhile.
    Kit::prompt().expectFile(kSave, other, 1);
    EXPECT_TRUE(docs->SaveDocumentAs());
    EXPECT_EQ(bytesOf(other), QByteArray("ba\r\n"));
    EXPECT_EQ(Kit::prompt().records().size(), 1);
}

TEST_F(Documents_, aFileThatCannotBeReadOpensNoTabSoNoSaveWritesOverIt)
{
    // 69 bytes made write-only for the owner: a later save onto this path would be visible as a
    // change in its contents.
    const QByteArray secret(69, 'x');
    const QString path = file(QStringLiteral("tajny.html"), secret);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    {
        const BoundByFileModes asAUser;
        QFile probe(path);
        // If the file can still be read, its mode does not bind the process. That fails the test
        // in CI and only skips it elsewhere.
        if (probe.open(QIODevice::ReadOnly)) {
            if (Kit::inCi())
                FAIL() << "the file's mode does not bind this process";
            GTEST_SKIP() << "the file's mode does not bind this process";
        }
        EXPECT_THROW(docs->OpenDocument(path), FileError);
    }
    EXPECT_EQ(docs->count(), 0);
    EXPECT_TRUE(host->recent.isEmpty());
    // One that opens and then fails to read (memory not mapped at its start)
    // gives no tab with part of it either.
    EXPECT_THROW(docs->OpenDocument(QStringLiteral("/proc/self/mem")), FileError);
    EXPECT_EQ(docs->count(), 0);
    docs->OpenDocument(file(QStringLiteral("inny.html"), "inny\r\n"));
    // SaveAll runs over the one tab that did open; the unreadable file keeps its exact bytes
    // afterwards.
    docs->SaveAll();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(bytesOf(path), secret);
}

TEST_F(Documents_, saveAsTemplateWritesIntoTheTemplateFolderOnly)
{
    docs->NewDocument({});
    type(editor(), QStringLiteral("<p>ś</p>"));
    // A name that climbs out of the template folder is refused with a message, and the tab stays
    // untitled.
    Kit::prompt().expect(kTemplate, QStringLiteral("../../poza"), QStringLiteral("Wprowadź nazwę nowego szablonu:"));
    Kit::prompt().expect(kTemplate, QMessageBox::Ok, QStringLiteral("nie może"));
    docs->SaveAsTemplate();
    EXPECT_TRUE(docs->currentTab()->isUntitled());

    // An empty name saves nothing.
    Kit::prompt().expect(kTemplate, QString());
    docs->SaveAsTemplate();
    EXPECT_TRUE(docs->currentTab()->isUntitled());

    Kit::prompt().expect(kTemplate, QStringLiteral("Mój"));
    docs->SaveAsTemplate();
    const QString path = DataPaths::data(QStringLiteral("szablony/Mój.mtp"));
    // The bytes are written in the document's encoding with CRLF. The tab takes the template path,
    // but the modified state is left as it was.
    EXPECT_EQ(bytesOf(path), QByteArray("<p>\xB6</p>\r\n"));
    EXPECT_EQ(docs->currentHint(), path);
    EXPECT_EQ(docs->currentCaption(), QStringLiteral("Mój.mtp"));
    // The modified state stays as it was.
    EXPECT_TRUE(editor()->isModified());
}

TEST_F(Documents_, saveAsTemplateAsksBeforeReplacingATemplateOfTheSameNameInAnyLetterCase)
{
    const QString folder = DataPaths::data(QStringLiteral("szablony"));
    const QString standard = folder + QStringLiteral("/Standard Kestrune.mtp");
    const QByteArray before = bytesOf(standard);
    ASSERT_NE(before, QByteArray("<brak pliku>"));
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    const QString question = QStringLiteral("Szablon \"Standard Kestrune\" już istnieje.\rCzy chcesz go zastąpić?");

    docs->NewDocument({});
    type(editor(), QStringLiteral("<p>nowy</p>"));
    // Both spellings differ from the stored file only in letter case, and each gets the same
    // Yes/No replace question; No writes nothing and leaves the tab untitled.
    for (const QString& typed : {QStringLiteral("Standard Kestrune"), QStringLiteral("standard KESTRUNE")}) {
        Kit::prompt().clearRecords();
        Kit::prompt().expect(kTemplate, typed);
        Kit::prompt().expect(kTemplate, QMessageBox::No);
        docs->SaveAsTemplate();
        ASSERT_EQ(Kit::prompt().records().size(), 2) << typed.toStdString();
        const auto& asked = Kit::prompt().records().at(1);
        EXPECT_EQ(asked.text, question) << typed.toStdString();
        EXPECT_EQ(asked.buttons, Prompt::Buttons(QMessageBox::Yes | QMessageBox::No));
        // No: nothing written, the tab as it was.
        EXPECT_EQ(bytesOf(standard), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), files);
        EXPECT_TRUE(docs->currentTab()->isUntitled());
        EXPECT_EQ(docs->currentCaption(), QStringLiteral("[bez_nazwy]"));
    }

    // Yes replaces the one template under its own name.
    Kit::prompt().expect(kTemplate, QStringLiteral("standard kestrune"));
    Kit::prompt().expect(kTemplate, QMessageBox::Yes, question);
    docs->SaveAsTemplate();
    EXPECT_EQ(bytesOf(standard), QByteArray("<p>nowy</p>\r\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), files);
    EXPECT_EQ(docs->currentHint(), standard);
    EXPECT_EQ(docs->currentCaption(), QStringLiteral("Standard Kestrune.mtp"));
}

TEST_F(Documents_, savingATemplateWithLinkedDocumentsOffersTheUpdate)
{
    const QString tpl = DataPaths::data(QStringLiteral("szablony/Firmowy.mtp"));
    {
        QFile f(tpl);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<!--HEADER-->\r\n");
    }
    // Edited elsewhere: the template folder is looked up by the caption.
    const QString copy = file(QStringLiteral("Firmowy.mtp"), "x");
    docs->OpenDocument(copy);
    Kit::prompt().clearRecords();
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_TRUE(Kit::prompt().records().isEmpty());

    // SaveTextFile writes the two links separated by \n; they come back as two entries.
    SaveTextFile(DataPaths::data(QStringLiteral("szablony/Firmowy.inf")), QStringLiteral("/s/a.html\n/s/b.html"));
    Kit::prompt().expect(kLinks, QMessageBox::No, QStringLiteral("posiada powiązania"));
    // No saves the document and sends no update to the host.
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_TRUE(host->updates.isEmpty());

    Kit::prompt().expect(kLinks, QMessageBox::Yes);
    EXPECT_TRUE(docs->SaveDocument());
    ASSERT_EQ(host->updates.size(), 1);
    // The update names the template in the template folder, not the copy that was saved.
    EXPECT_EQ(host->updates[0].templatePath, tpl);
    EXPECT_EQ(host->updates[0].links, (QStringList {QStringLiteral("/s/a.html"), QStringLiteral("/s/b.html")}));

    // ".MTP" is not ".mtp".
    docs->OpenDocument(file(QStringLiteral("Firmowy.MTP"), "x"));
    EXPECT_TRUE(docs->SaveDocument());
}

TEST_F(Documents_, theWordAtTheCaretOpensEachFileItNamesInTheDocumentsFolder)
{
    file(QStringLiteral("inc.php"), "<?php ?>");
    file(QStringLiteral("inc.html"), "<p>");
    file(QStringLiteral("inc.css"), "p{}");
    docs->OpenDocument(file(QStringLiteral("index.php"), "<?php include 'inc.php'; ?>"));
    // Column 17 of `<?php include 'inc.php'; ?>` lies inside inc. The test expects inc.php and
    // then inc.html to open from the document's folder, and inc.css to stay closed.
    editor()->setCaret(1, 17);
    docs->OpenFileUnderCaret();
    ASSERT_EQ(docs->count(), 3);
    EXPECT_EQ(docs->tab(1)->hint(), dir + QStringLiteral("/inc.php"));
    EXPECT_EQ(docs->tab(2)->hint(), dir + QStringLiteral("/inc.html"));

    // Untitled: nothing to resolve against.
    docs->NewDocument({});
    type(editor(), QStringLiteral("inc"));
    // An untitled document has no folder, so the word opens nothing and the count stays at the
    // four tabs.
    docs->OpenFileUnderCaret();
    EXPECT_EQ(docs->count(), 4);
}

TEST_F(Documents_, theFilePanelOpensTextFilesButNotPicturesOrPrograms)
{
    const std::pair<const char*, bool> cases[] = {
        {"a.html", true},
        {"a.png", false},
        {"a.zip", false},
        {"bez", false},
        {"a.PNG", true},
        {"a.tiff", false},
        // A dot in the folder's name is not the file's extension.
        {"strony.v2/bez", false},
    };
    QDir(dir).mkpath(QStringLiteral("strony.v2"));
    int expected = 0;
    // The expected count grows by one for each case marked true, so each step checks that exactly
    // that file did or did not get a tab.
    for (const auto& [name, opens] : cases) {
        docs->OpenFromFilePanel(file(QString::fromLatin1(name), "x"));
        expected += opens ? 1 : 0;
        EXPECT_EQ(docs->count(), expected) << name;
    }
}

TEST_F(Documents_, theStatusBarShowsCaretStateAndModeAndTheTabItsImage)
{
    docs->NewDocument({});
    type(editor(), QStringLiteral("ab\ncdę"));
    EXPECT_EQ(host->panels[0].text(), QStringLiteral("ln 2:zn 4"));
    EXPECT_EQ(host->panels[1].text(), QStringLiteral("modyfikowany"));
    EXPECT_EQ(host->panels[2].text(), QStringLiteral("wstawianie"));
    EXPECT_EQ(docs->currentTab()->imageIndex(), 1);
    editor()->setOverwriteMode(true);
    EXPECT_EQ(host->panels[2].text(), QStringLiteral("nadpisywanie"));
    // Undone, the document still counts as edited; a save clears it.
    editor()->undo();
    EXPECT_EQ(editor()->text(), QString());
    EXPECT_EQ(host->panels[1].text(), QStringLiteral("modyfikowany"));
    Kit::prompt().expectFile(kSave, dir + QStringLiteral("/pusty"), 7);
    EXPECT_TRUE(docs->SaveDocument());
    EXPECT_EQ(host->panels[1].text(), QStringLiteral("bez zmian"));
    EXPECT_EQ(docs->currentTab()->imageIndex(), 0);
}

TEST_F(Documents_, aPageTheUserMayWriteInAFolderTheUserMayNotIsSavedInPlace)
{
    // A shared web root: the folder closed to the user, the page open to them.
    const QString folder = dir + QStringLiteral("/wspolny");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString page = folder + QStringLiteral("/strona.html");
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stara\r\n");
    }
    // The page is readable and writable by everyone, while the folder is read-and-enter only.
    // Saving in place must therefore write the page itself, without creating any file next to it.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(page, everyone));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // On scope exit this gives the owner full rights on the folder again, even after a failed
    // assertion, so the temporary folder can be removed.
    struct Reopen {
        QString folder;
        ~Reopen() { QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
    } reopen {folder};
    docs->OpenDocument(page);
    type(editor(), QStringLiteral("nowa "));
    {
        const BoundByFileModes asAUser;
        QFile probe(folder + QStringLiteral("/probe"));
        // If a file can still be created in the folder, its mode does not bind the process. The
        // probe is removed, then the test fails in CI or is skipped elsewhere.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            if (Kit::inCi())
                FAIL() << "the folder's mode does not bind this process";
            GTEST_SKIP() << "the folder's mode does not bind this process";
        }
        EXPECT_TRUE(docs->SaveDocument());
    }
    EXPECT_EQ(bytesOf(page), QByteArray("nowa stara\r\n"));
    EXPECT_FALSE(editor()->isModified());
    // The folder holds only the page afterwards, so the save left no extra file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList {QStringLiteral("strona.html")});
}
