/*
 * Drives the site dialogs and the projects window on their own, with a FakeEditorServices in the
 * editor's place. It records opened and new documents, saves, commands run, help pages and
 * settings, so tests check effects there and on disk. Modal dialogs are answered by callbacks
 * queued with Modal::queue under the dialog's object name. Message boxes and prompts are answered
 * by Kit::prompt().expect calls queued before the action that raises them. Controls are found by
 * object name and driven through Kit mouse and key events, so focus, selection and default-button
 * rules apply as they would for a user.
 */
#include "editor/site/newdocumentdialog.h"
#include "editor/site/projectmanager.h"
#include "editor/site/siteconfigdialog.h"
#include "editor/site/sitefiles.h"
#include "editor/site/templatedocuments.h"
#include "editor/site/templatestore.h"
#include "editor/site/templateupdatedialog.h"
#include "platform/core/datapaths.h"
#include "platform/core/launcher.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/support/fakeeditorservices.h"
#include "tests/support/kit.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// An unreadable file gives "<missing>", which never equals kPage, kUpdated or expected site-file
// bytes.
QByteArray readAll(const QString& path) { return TextFile::readBytes(path).value_or("<missing>"); }

// Folders are made first, so tests can write into template and site folders that do not exist yet.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(TextFile::writeBytes(path, bytes));
}

// Every file under a folder, so a test can tell nothing else was written.
QStringList filesUnder(const QString& root)
{
    QStringList files;
    // Hidden and system files are included and the result is sorted, so two snapshots are equal
    // only when the same files exist.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// A double click on an item as the user makes it: the press that picks
// the item, then the double click.
void doubleClick(QAbstractItemView* view, const QModelIndex& index)
{
    // Events sent before the window is exposed could miss the view, so the helper waits first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // The single press selects the item first, as a real first click does, so the double click
    // acts on a selected, current item.
    Kit::click(view->viewport(), Qt::LeftButton, {}, at);
    Kit::doubleClick(view->viewport(), Qt::LeftButton, {}, at);
}

// A press on a row, as a user picks it (with Ctrl to add it to the
// selection or take it out).
void pressRow(QListWidget* list, QListWidgetItem* item, Qt::KeyboardModifiers modifiers = {})
{
    ASSERT_TRUE(item);
    list->scrollToItem(item);
    // The click lands at the centre of the row's visible rectangle, after scrolling it into view
    // so the point is inside the viewport.
    Kit::click(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(item).center());
}

// The whole list chosen as a user does: a row picked, then Ctrl+A.
void selectAll(QListWidget* list)
{
    // Pressing row 0 gives the list focus and a current item, which Ctrl+A needs in order to
    // select every row.
    pressRow(list, list->item(0));
    Kit::key(list, Qt::Key_A, Qt::ControlModifier);
}

void click(QWidget* parent, const char* name)
{
    auto* button = parent->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_TRUE(button) << name;
    Kit::click(button);
}

// The template's header and footer blocks differ from kPage's, so an update is visible in the
// page's bytes.
const QByteArray kTemplate = "<HTML>\r\n<!--HEADER--><P>nowe menu</P><!--/HEADER-->\r\n<BODY>%%Tytuł%%\r\n"
                             "<!--FOOTER--><P>nowa stopka</P><!--/FOOTER-->\r\n</HTML>\r\n";
const QByteArray kPage = "<HTML>\r\n<!--HEADER--><P>menu</P><!--/HEADER-->\r\n<P>\xb9\x9c</P>\r\n"
                         "<!--FOOTER--><P>stopka</P><!--/FOOTER-->\r\n</HTML>\r\n";
// This is kPage with the template's header and footer blocks put in. Everything between them
// stays, including the page's own text line; the template's %%Tytuł%% line is not carried over.
const QByteArray kUpdated = "<HTML>\r\n<!--HEADER--><P>nowe menu</P><!--/HEADER-->\r\n<P>\xb9\x9c</P>\r\n"
                            "<!--FOOTER--><P>nowa stopka</P><!--/FOOTER-->\r\n</HTML>\r\n";

class SiteWindows : public testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is kept so a test can snapshot every file around it.
        root = Kit::freshProgramDir();
        site = Kit::tempDir() + "/serwis";
        QDir().mkpath(site);
        write(Templates::folder() + "/Firma.mtp", kTemplate);
    }
    // Shown as a user has it, with no site current: showing makes the site
    // stored under "last_prj" current, and this index is past the end.
    void showWithNoSiteCurrent(ProjectManagerWindow& window)
    {
        // Index 99 is past any number of sites these tests create, so showing the window leaves no
        // site current.
        services.store().writeInteger("last_prj", 99);
        window.show();
    }
    QString root;
    QString site;
    FakeEditorServices services;
};

// --- the update dialog -------------------------------------------------

TEST_F(SiteWindows, updateDialogWritesTheChosenEntriesAndStaysOpenOnAStop)
{
    QStringList pages;
    for (int i = 1; i <= 3; ++i) {
        pages << site + QStringLiteral("/p%1.html").arg(i);
        write(pages.last(), kPage);
    }
    const QString missing = site + "/usunięta.html";
    // Five paths are passed, and the empty one yields no row. The rows are pages[0], the missing
    // file, pages[1] and pages[2].
    TemplateUpdateDialog dialog(Templates::templatePath("Firma"), {pages[0], missing, "", pages[1], pages[2]});
    auto* list = dialog.findChild<QListWidget*>("ListBox1");
    ASSERT_EQ(list->count(), 4);
    dialog.show();
    // Rows 0, 1 and 3 are chosen, which are pages[0], the missing file and pages[2]; pages[1]
    // stays unchosen.
    pressRow(list, list->item(0));
    pressRow(list, list->item(1), Qt::ControlModifier);
    pressRow(list, list->item(3), Qt::ControlModifier);

    // The missing file stops the run: the first page is written, the last untouched.
    Kit::prompt().expect("Brak pliku:", QMessageBox::Ok, "Plik o nazwie: " + missing + " nie istnieje!");
    // Entries are handled in list order. pages[0] is written, the missing file stops the run with
    // a warning, and pages[2] is never reached.
    click(&dialog, "SpeedButton1");
    EXPECT_EQ(Kit::prompt().records().last().icon, Prompt::Icon::Warning);
    EXPECT_EQ(readAll(pages[0]), kUpdated);
    EXPECT_EQ(readAll(pages[2]), kPage);
    // After the stop the dialog stays open with its three rows still selected, so the user can
    // change the choice and press OK again.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(list->selectedItems().size(), 3);

    // The user leaves the missing entry out and tries again.
    pressRow(list, list->item(1), Qt::ControlModifier);
    ASSERT_FALSE(list->item(1)->isSelected());
    Kit::prompt().expect("", QMessageBox::Ok, TemplateUpdateDialog::SuccessMessage);
    click(&dialog, "SpeedButton1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // pages[1] was never chosen, so it keeps kPage even though the second run succeeds.
    EXPECT_EQ(readAll(pages[1]), kPage);
    EXPECT_EQ(readAll(pages[2]), kUpdated);
}

TEST_F(SiteWindows, updateDialogWithNothingChosenReportsSuccessAtOnce)
{
    // The only entry is never selected, so Return runs OK over nothing and reports success without
    // looking for the absent file.
    TemplateUpdateDialog dialog(Templates::templatePath("Firma"), {site + "/brak.html"});
    dialog.show();
    Kit::prompt().expect("", QMessageBox::Ok, TemplateUpdateDialog::SuccessMessage);
    Kit::key(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A keyboard user tabs to a control and presses Return, with a page or a
// template chosen so that OK has work to do. On "&Anuluj" or "&Zamknij" the
// dialog closes and nothing is written or made; anywhere else, other buttons
// included, Enter is the dialog's OK as before.
TEST_F(SiteWindows, returnOnTheCancelButtonClosesAndAnywhereElseIsOk)
{
    const struct {
        const char* dialog;
        const char* focus;
        bool ok;
    } cases[] = {
        {"aktualizacja", "SpeedButton2", false}, // "&Anuluj"
        {"aktualizacja", "ListBox1", true},
        {"szablony_generatoryfrm", "SpeedButton1", false}, // "&Zamknij"
        {"szablony_generatoryfrm", "SpeedButton8", true}, // "&Edytuj"
        {"szablony_generatoryfrm", "lv_szabl", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.focus);
        // The page is rewritten in each case, so an earlier OK case's update cannot carry into the
        // next check.
        const QString page = site + "/p1.html";
        write(page, kPage);
        // Each case has its own services, so the document count starts at zero.
        FakeEditorServices s;
        std::unique_ptr<QDialog> dialog;
        if (QByteArray(c.dialog) == "aktualizacja") {
            dialog = std::make_unique<TemplateUpdateDialog>(Templates::templatePath("Firma"), QStringList {page});
            dialog->show();
            auto* list = dialog->findChild<QListWidget*>("ListBox1");
            pressRow(list, list->item(0));
        } else {
            // From here on the unique_ptr owns the dialog, and it is destroyed at the end of the
            // case.
            auto* d = new NewDocumentDialog(s);
            dialog.reset(d);
            dialog->show();
            pressRow(d->templateList(), d->templateList()->findItems("Firma", Qt::MatchExactly).value(0));
        }
        auto* target = dialog->findChild<QWidget*>(c.focus);
        ASSERT_TRUE(target);
        // Tab is pressed up to 40 times to reach the control. The ASSERT after the loop fails if
        // the focus chain never reaches it.
        for (int i = 0; i < 40 && dialog->focusWidget() != target; ++i)
            Kit::key(dialog.get(), Qt::Key_Tab);
        ASSERT_EQ(dialog->focusWidget(), target);

        // Only the OK cases raise a message. The update dialog reports success, and the templates
        // dialog asks about links; No there makes the document without a save.
        if (c.ok && QByteArray(c.dialog) == "aktualizacja")
            Kit::prompt().expect("", QMessageBox::Ok, TemplateUpdateDialog::SuccessMessage);
        if (c.ok && QByteArray(c.dialog) == "szablony_generatoryfrm")
            Kit::prompt().expect(TemplateDocuments::AddToLinksCaption, QMessageBox::No);
        Kit::key(target, Qt::Key_Return);

        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
        // The page changes only when the update dialog's OK ran, and a document exists only when
        // the templates dialog's OK ran.
        EXPECT_EQ(readAll(page), c.ok && QByteArray(c.dialog) == "aktualizacja" ? kUpdated : kPage);
        EXPECT_EQ(s.documents.size(), c.ok && QByteArray(c.dialog) == "szablony_generatoryfrm" ? 1 : 0);
    }
}

// --- the projects window -----------------------------------------------

TEST_F(SiteWindows, unusableSiteNamesAreRefusedAndNothingIsWritten)
{
    ProjectManagerWindow window(services);
    window.show();
    // A snapshot of every file under the program folder's parent, so any file the refused names
    // write shows up in the comparison.
    const QStringList before = filesUnder(QFileInfo(root).absolutePath());
    // Each name has a parent step, a colon, or a leading blank with a trailing dot, and each must
    // be refused.
    for (const char* name : {"../x", "a:b", " x."}) {
        // The first answer is the name typed into the add prompt. The second dismisses the
        // refusal, whose text must contain "nie może" and whose icon must be a warning.
        Kit::prompt().expect(ProjectManagerWindow::AddCaption, QString::fromUtf8(name));
        Kit::prompt().expect(ProjectManagerWindow::AddCaption, QMessageBox::Ok, "nie może");
        click(&window, "SpeedButton1");
        EXPECT_EQ(Kit::prompt().records().last().icon, Prompt::Icon::Warning) << name;
    }
    EXPECT_EQ(window.projectNames(), QStringList());
    EXPECT_EQ(filesUnder(QFileInfo(root).absolutePath()), before);
}

// The projects window stands at the screen's left edge; the configuration
// dialog it opens stands in the middle of the screen, not beside it.
TEST_F(SiteWindows, theSiteConfigurationIsCentredOnTheScreen)
{
    write(SiteFiles::filePath("Alfa"), "[prj]\r\npath=/tmp\r\n");
    ProjectManagerWindow window(services);
    const QRect area = window.screen()->availableGeometry();
    // A 220-pixel-wide window at the top left of the available area, half its height. A dialog
    // placed beside it would land far from the centre.
    window.setGeometry(area.left(), area.top(), 220, area.height() / 2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Choosing Alfa gives SpeedButton3 a site whose configuration it opens.
    window.findChild<QComboBox*>("ComboBox1")->setCurrentText("Alfa");
    QPoint centre;
    Modal::queue("serw_konfig", [&](QDialog* d) {
        // The centre is taken while the dialog is up, and reject then closes it without writing.
        centre = d->geometry().center();
        d->reject();
    });
    click(&window, "SpeedButton3");
    // Up to four pixels of difference in all are allowed, for example two across and two down.
    EXPECT_LE((centre - area.center()).manhattanLength(), 4)
        << centre.x() << "," << centre.y() << " on " << area.width() << "x" << area.height();
}

TEST_F(SiteWindows, aNewSiteIsConfiguredAndANameThatExistsEditsThatSite)
{
    write(SiteFiles::filePath("Alfa"), "[prj]\r\npath=/tmp\r\n");
    ProjectManagerWindow window(services);
    // With no site current, the new site's later state can be checked against an empty path.
    showWithNoSiteCurrent(window);
    ASSERT_EQ(window.projectNames(), QStringList({"Alfa"}));

    Kit::prompt().expect(ProjectManagerWindow::AddCaption, QString("Moja strona"));
    Modal::queue("serw_konfig", [&](QDialog* d) {
        EXPECT_EQ(d->findChild<QLabel*>("Label2")->text(), "Moja strona");
        auto* templates = d->findChild<QComboBox*>("ComboBox1");
        // Every template and the empty entry; a new site has none chosen.
        EXPECT_EQ(templates->count(), Templates::fileNames().size() + 1);
        EXPECT_EQ(templates->currentIndex(), -1);
        // The folder browser starts at the folder typed.
        d->findChild<QLineEdit*>("DirectoryEdit1")->setText(site);
        // The folder browser is expected with the typed folder plus a backslash. The recorded
        // value then shows it started from the folder typed.
        Kit::prompt().expect(SiteConfigDialog::FolderQuestion, site + "\\");
        click(d, "DirectoryEdit1Button");
        EXPECT_EQ(Kit::prompt().records().last().value, site);
        templates->setCurrentIndex(templates->findText("Firma.mtp"));
        d->findChild<QLineEdit*>("Edit971")->setText("Jan Kowalski");
        click(d, "SpeedButton1");
    });
    // SpeedButton1 starts the add: the name prompt, then the configuration dialog queued above.
    click(&window, "SpeedButton1");
    // Added at the end, not selected, not current.
    EXPECT_EQ(window.projectNames(), QStringList({"Alfa", "Moja strona"}));
    EXPECT_TRUE(window.ProjectPath().isEmpty());
    // The stored path gains a trailing backslash, so site is saved as site followed by a
    // backslash.
    EXPECT_EQ(readAll(SiteFiles::filePath("Moja strona")),
              "[prj]\r\npath=" + site.toUtf8() + "\\\r\ntemplate=Firma.mtp\r\nauthor=Jan Kowalski\r\n");

    // The same name in other letters edits the existing site, with no second entry.
    Kit::prompt().expect(ProjectManagerWindow::AddCaption, QString("moja STRONA"));
    Modal::queue("serw_konfig", [&](QDialog* d) {
        EXPECT_EQ(d->findChild<QLabel*>("Label2")->text(), "Moja strona");
        EXPECT_EQ(d->findChild<QLineEdit*>("DirectoryEdit1")->text(), site + "\\");
        EXPECT_EQ(d->findChild<QComboBox*>("ComboBox1")->currentText(), "Firma.mtp");
        d->reject();
    });
    click(&window, "SpeedButton1");
    EXPECT_EQ(window.projectNames(), QStringList({"Alfa", "Moja strona"}));
}

TEST_F(SiteWindows, configurationWritesAMissingTemplateBackEmptyAndKeepsATrailingBackslash)
{
    write(SiteFiles::filePath("Stary"), "[prj]\r\npath=C:\\strony\\\r\ntemplate=Usunięty.mtp\r\nauthor=Ala\r\n");
    Modal::queue("serw_konfig", [&](QDialog* d) {
        // Usunięty.mtp is not among the templates, so no entry is chosen, and OK writes the
        // template key back empty.
        EXPECT_EQ(d->findChild<QComboBox*>("ComboBox1")->currentIndex(), -1);
        Kit::key(d, Qt::Key_Return);
    });
    // The dialog runs with no parent; its answers come from the callback queued above.
    SiteConfigDialog::run("Stary", nullptr);
    EXPECT_EQ(readAll(SiteFiles::filePath("Stary")), "[prj]\r\npath=C:\\strony\\\r\ntemplate=\r\nauthor=Ala\r\n");

    // Esc writes nothing; the sub-folders go into the folder typed, saved or not.
    Modal::queue("serw_konfig", [&](QDialog* d) {
        d->findChild<QLineEdit*>("DirectoryEdit1")->setText(site);
        // SpeedButton2 makes the typical subfolders in the typed folder at once. Escape then
        // closes the dialog, leaving the site file as it was.
        click(d, "SpeedButton2");
        Kit::key(d, Qt::Key_Escape);
    });
    SiteConfigDialog::run("Stary", nullptr);
    EXPECT_TRUE(QFileInfo(site + "/notatki").isDir());
    EXPECT_EQ(readAll(SiteFiles::filePath("Stary")), "[prj]\r\npath=C:\\strony\\\r\ntemplate=\r\nauthor=Ala\r\n");
}

TEST_F(SiteWindows, configurationsUpdateButtonClosesItUnwrittenAndRunsTheUpdate)
{
    write(SiteFiles::filePath("S"), "[prj]\r\npath=/x\r\ntemplate=Firma.mtp\r\n");
    const QByteArray before = readAll(SiteFiles::filePath("S"));
    // Without a link list: the message, and the dialog stays.
    Modal::queue("serw_konfig", [&](QDialog* d) {
        // A changed author that must not be written, because the update button closes the dialog
        // without saving.
        d->findChild<QLineEdit*>("Edit971")->setText("zmieniony");
        Kit::prompt().expect("", QMessageBox::Ok, TemplateDocuments::NoLinksMessage);
        // With no link list for Firma, the button only shows the no-links message and the dialog
        // stays open.
        click(d, "SpeedButton3");
        EXPECT_TRUE(d->isVisible());
        Kit::key(d, Qt::Key_Escape);
    });
    SiteConfigDialog::run("S", nullptr);

    write(site + "/p.html", kPage);
    // One line in Firma's link list makes the update dialog list that single page.
    write(Templates::linkListPath("Firma"), site.toUtf8() + "/p.html\r\n");
    Modal::queue("serw_konfig", [&](QDialog* d) { click(d, "SpeedButton3"); });
    Modal::queue("aktualizacja", [&](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("ListBox1");
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), site + "/p.html");
        pressRow(list, list->item(0));
        Kit::prompt().expect("", QMessageBox::Ok, TemplateUpdateDialog::SuccessMessage);
        click(d, "SpeedButton1");
    });
    SiteConfigDialog::run("S", nullptr);
    EXPECT_EQ(readAll(site + "/p.html"), kUpdated);
    // The site file is byte for byte as before both runs, though the author was edited in the
    // first.
    EXPECT_EQ(readAll(SiteFiles::filePath("S")), before);
}

TEST_F(SiteWindows, choosingASiteMakesItCurrentAndAnIndexPastTheEndMakesNoneCurrent)
{
    write(SiteFiles::filePath("Beta"), "[prj]\r\npath=" + site.toUtf8() + "\r\nauthor=Ola\r\n");
    write(SiteFiles::filePath("alfa"), "[prj]\r\npath=/nie/ma/takiego\r\n");
    ProjectManagerWindow window(services);
    // Names sort ignoring case, so "alfa" comes before "Beta".
    EXPECT_EQ(window.projectNames(), QStringList({"alfa", "Beta"}));
    window.selectProject(1);
    EXPECT_EQ(window.ProjectPath(), site);
    EXPECT_EQ(window.ProjectName(), "Beta");
    EXPECT_EQ(window.ProjectAuthor(), "Ola");
    EXPECT_EQ(window.shownFolder(), site);
    // A missing folder becomes current but leaves the views where they were.
    EXPECT_TRUE(window.selectProject(QStringLiteral("alfa")));
    EXPECT_EQ(window.ProjectPath(), "/nie/ma/takiego");
    EXPECT_EQ(window.shownFolder(), site);
    // Index 7 is past the end, so no site is current and projectIndex reports -1.
    window.selectProject(7);
    EXPECT_EQ(window.projectIndex(), -1);
    EXPECT_TRUE(window.ProjectPath().isEmpty());

    // Deleting the current site keeps its folder current.
    window.selectProject(1);
    // deleteSite removes the ini file and the list entry, but ProjectPath still gives the deleted
    // site's folder.
    window.deleteSite();
    EXPECT_FALSE(QFileInfo::exists(SiteFiles::filePath("Beta")));
    EXPECT_EQ(window.projectNames(), QStringList({"alfa"}));
    EXPECT_EQ(window.ProjectPath(), site);

    // Closing the shown window stores the remaining names in "serwisy" as comma text; one name
    // gives just "alfa".
    window.show();
    window.close();
    EXPECT_EQ(services.store().readString("serwisy"), "alfa");
}

TEST_F(SiteWindows, theFileListOpensDocumentsAndAsksForInformationOnTheSelectedFile)
{
    write(site + "/index.html", "<P>");
    write(site + "/logo.gif", "GIF89a");
    // Both spellings of the picture exist. By opensInEditor's rule only LOGO.GIF should open on a
    // double click.
    write(site + "/LOGO.GIF", "GIF89a");
    write(SiteFiles::filePath("S"), "[prj]\r\npath=" + site.toUtf8() + "\r\n");
    ProjectManagerWindow window(services);
    window.show();
    window.selectProject(0);
    auto* model = qobject_cast<QFileSystemModel*>(window.fileList()->model());
    // The file system model fills its rows in the background, so the test waits up to ten seconds
    // for all three.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(window.fileList()->rootIndex()), 3, 10000);

    QSignalSpy info(&window, &ProjectManagerWindow::documentInfoRequested);
    // With no file selected, the information button emits nothing.
    click(&window, "ToolbarButton9728");
    EXPECT_EQ(info.count(), 0);
    for (const char* name : {"index.html", "logo.gif", "LOGO.GIF"}) {
        const QModelIndex index = model->index(site + "/" + name);
        doubleClick(window.fileList(), index);
    }
    // logo.gif is not opened, so only index.html and LOGO.GIF reach the editor, in that order.
    EXPECT_EQ(services.openedDocuments, QStringList({site + "/index.html", site + "/LOGO.GIF"}));
    // The last file double-clicked stays selected, so the one request carries LOGO.GIF.
    click(&window, "ToolbarButton9728");
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), site + "/LOGO.GIF");
}

// --- new documents from templates --------------------------------------

TEST_F(SiteWindows, newDocumentOfASiteWithoutTemplateIsEmptyAndAsksNothing)
{
    write(SiteFiles::filePath("S"), "[prj]\r\npath=/x\r\n");
    ProjectManagerWindow window(services);
    showWithNoSiteCurrent(window);
    // With no site current the button makes nothing.
    click(&window, "SpeedButton4");
    EXPECT_EQ(services.newDocuments, 0);
    window.selectProject(0);
    // A current site with no template gives one empty new document and no template document, with
    // no prompt queued.
    click(&window, "SpeedButton4");
    EXPECT_EQ(services.newDocuments, 1);
    EXPECT_TRUE(services.documents.isEmpty());
}

TEST_F(SiteWindows, newDocumentFromTheSitesTemplateAddsALinkOnlyForASaveThatHappened)
{
    write(SiteFiles::filePath("S"), "[prj]\r\npath=/x\r\ntemplate=Firma.mtp\r\n");
    ProjectManagerWindow window(services);
    window.show();
    window.selectProject(0);
    const QString links = Templates::linkListPath("Firma");

    // No: no save, no link; the fields are filled.
    Kit::prompt().expect(TemplateDocuments::AddToLinksCaption, QMessageBox::No, "MUSISZ TERAZ zapisać");
    // Answering No gives one document filled once from the template, and no link list. The message
    // must contain "MUSISZ TERAZ zapisać".
    click(&window, "SpeedButton4");
    ASSERT_EQ(services.documents.size(), 1);
    EXPECT_EQ(services.documents[0].templatePath, Templates::templatePath("Firma"));
    EXPECT_EQ(services.documents[0].fills, 1);
    EXPECT_FALSE(QFileInfo::exists(links));

    // Yes, then the save is cancelled: still no link.
    Kit::prompt().expect(TemplateDocuments::AddToLinksCaption, QMessageBox::Yes);
    // An empty path from the save answer counts as a cancelled save, so no link is written.
    services.saveAnswer = [] { return QString(); };
    click(&window, "SpeedButton4");
    EXPECT_FALSE(QFileInfo::exists(links));

    // Yes and saved: one line; the filled text is not on disk yet, so the tab shows modified.
    Kit::prompt().expect(TemplateDocuments::AddToLinksCaption, QMessageBox::Yes);
    // This save succeeds, so one link line is written. The document stays modified because the
    // filled text has not been written to disk.
    services.saveAnswer = [this] { return site + "/nowa.html"; };
    click(&window, "SpeedButton4");
    EXPECT_EQ(services.documents.last().saves, 1);
    EXPECT_EQ(services.documents.last().fills, 1);
    EXPECT_TRUE(services.documents.last().modified);
    EXPECT_EQ(readAll(links), site.toUtf8() + "/nowa.html\r\n");
    // The links question is asked with the question icon.
    EXPECT_EQ(Kit::prompt().records().last().icon, Prompt::Icon::Question);
}

TEST_F(SiteWindows, templatesDialogMakesADocumentAndKeepsTheDefaultTypedIn)
{
    write(Templates::folder() + "/Alfa.mtp", "x");
    services.programSettings.DefaultTemplate = "/stary/domyślny.mtp";
    Modal::queue("szablony_generatoryfrm", [&](QDialog* d) {
        auto* dialog = static_cast<NewDocumentDialog*>(d);
        QStringList captions;
        for (int i = 0; i < dialog->templateList()->count(); ++i)
            captions << dialog->templateList()->item(i)->text();
        // The dialog lists the same captions as the template store, in the same order.
        EXPECT_EQ(captions, Templates::captions());
        EXPECT_TRUE(captions.contains("Firma") && captions.contains("Standard Kestrune"));
        EXPECT_EQ(dialog->defaultTemplateEdit()->text(), "/stary/domyślny.mtp");
        // Enter with nothing selected does nothing.
        Kit::key(d, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        pressRow(dialog->templateList(), dialog->templateList()->findItems("Firma", Qt::MatchExactly).value(0));
        // SpeedButton7 makes the selected template the default at once, both in settings and in
        // the edit.
        click(d, "SpeedButton7");
        EXPECT_EQ(services.programSettings.DefaultTemplate, Templates::templatePath("Firma"));
        EXPECT_EQ(dialog->defaultTemplateEdit()->text(), Templates::templatePath("Firma"));
        // The typed path is what settings keep after Return, although the document itself comes
        // from the selected Firma.
        dialog->defaultTemplateEdit()->setText("/wpisany.mtp");
        Kit::prompt().expect(TemplateDocuments::AddToLinksCaption, QMessageBox::No);
        Kit::key(d, Qt::Key_Return);
    });
    NewDocumentDialog::run(services);
    ASSERT_EQ(services.documents.size(), 1);
    EXPECT_EQ(services.documents[0].templatePath, Templates::templatePath("Firma"));
    EXPECT_EQ(services.programSettings.DefaultTemplate, "/wpisany.mtp");
}

TEST_F(SiteWindows, templatesDialogRunsEachGeneratorAfterClosing)
{
    QList<Launcher::Start> started;
    // Each program start is recorded and answered true, so the test can see what would be
    // launched.
    Launcher::setRecorder([&](const Launcher::Start& s) {
        started << s;
        return true;
    });
    // Each generator lists the commands it must run, the new documents and inserted text it must
    // make, and whether it starts gifweave.
    const struct {
        const char* caption;
        QStringList commands;
        int newDocuments;
        QStringList inserted;
        bool gif;
    } cases[] = {
        {"Szybki start", {"ToolbarButton9711Click"}, 0, {}, false},
        {"Styl CSS", {"ToolbarButton9711Click", "ToolbarButton9715Click"}, 0, {}, false},
        {"Ramki", {"ToolbarButton9738Click"}, 1, {"<HTML>|</HTML>"}, false},
        {"Animowany obrazek GIF", {}, 0, {}, true},
    };
    for (const auto& c : cases) {
        FakeEditorServices s;
        started.clear();
        Modal::queue("szablony_generatoryfrm", [&](QDialog* d) {
            auto* list = static_cast<NewDocumentDialog*>(d)->generatorList();
            const auto items = list->findItems(QString::fromUtf8(c.caption), Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            // Generators are on the second page, so a click on tab 1 brings that page forward.
            QTabBar* pages = d->findChild<QTabWidget*>("PageControl1")->tabBar();
            Kit::click(pages, Qt::LeftButton, {}, pages->tabRect(1).center());
            doubleClick(list, list->indexFromItem(items[0]));
            // The dialog is closed and no command has run yet; the commands run only after run
            // returns.
            EXPECT_FALSE(d->isVisible());
            EXPECT_TRUE(s.commandsRun.isEmpty());
        });
        NewDocumentDialog::run(s);
        EXPECT_EQ(s.commandsRun, c.commands) << c.caption;
        EXPECT_EQ(s.newDocuments, c.newDocuments) << c.caption;
        EXPECT_EQ(s.inserted, c.inserted) << c.caption;
        ASSERT_EQ(started.size(), c.gif ? 1 : 0) << c.caption;
        if (c.gif) {
            // gifweave is started from the program folder with no arguments.
            EXPECT_EQ(started[0].program, ProgramDir::get() + "/gifweave");
            EXPECT_TRUE(started[0].arguments.isEmpty());
        }
    }
    // A gifweave that cannot start is reported.
    Launcher::setRecorder([](const Launcher::Start&) { return false; });
    Modal::queue("szablony_generatoryfrm", [&](QDialog* d) {
        auto* list = static_cast<NewDocumentDialog*>(d)->generatorList();
        list->setCurrentItem(list->findItems("Animowany obrazek GIF", Qt::MatchExactly)[0]);
        // runGenerator is called directly on the current item, without a double click.
        static_cast<NewDocumentDialog*>(d)->runGenerator();
    });
    Kit::prompt().expect("Uruchamianie programu:", QMessageBox::Ok, "gifweave");
    NewDocumentDialog::run(services);
}

TEST_F(SiteWindows, templatesDialogUpdatesLinksAndManagesTheFolder)
{
    write(site + "/p.html", kPage);
    write(Templates::linkListPath("Firma"), site.toUtf8() + "/p.html\r\n");
    const QString added = Kit::tempDir() + "/nowy.html";
    write(added, "<P>nowy</P>");
    Modal::queue("szablony_generatoryfrm", [&](QDialog* d) {
        auto* dialog = static_cast<NewDocumentDialog*>(d);
        auto* list = dialog->templateList();
        // Adding a page makes it a template and lists it.
        Kit::prompt().expectFile("Wybierz domyslny szablon:", added);
        // SpeedButton4 adds the chosen page as a template named after the file, so nowy.html
        // becomes nowy with its bytes unchanged.
        click(d, "SpeedButton4");
        ASSERT_EQ(list->findItems("nowy", Qt::MatchExactly).size(), 1);
        EXPECT_EQ(readAll(Templates::templatePath("nowy")), "<P>nowy</P>");
        // A template without links says so and the dialog stays.
        pressRow(list, list->findItems("nowy", Qt::MatchExactly).value(0));
        Kit::prompt().expect("", QMessageBox::Ok, TemplateDocuments::NoLinksMessage);
        // SpeedButton2 starts the update. nowy has no link list, so only the message appears and
        // the dialog stays.
        click(d, "SpeedButton2");
        EXPECT_TRUE(d->isVisible());
        // SpeedButton5 deletes the selected template and takes its row out of the list.
        click(d, "SpeedButton5");
        EXPECT_TRUE(list->findItems("nowy", Qt::MatchExactly).isEmpty());
        pressRow(list, list->findItems("Firma", Qt::MatchExactly).value(0));
        // The "ua" action starts the update for Firma, which opens the update dialog queued next.
        dialog->findChild<QAction*>("ua")->trigger();
    });
    Modal::queue("aktualizacja", [&](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("ListBox1");
        selectAll(list);
        Kit::prompt().expect("", QMessageBox::Ok, TemplateUpdateDialog::SuccessMessage);
        click(d, "SpeedButton1");
    });
    NewDocumentDialog::run(services);
    // The page from Firma's link list now carries the new header and footer.
    EXPECT_EQ(readAll(site + "/p.html"), kUpdated);

    // Delete all: the files go, the list on screen stays until the next opening.
    Modal::queue("szablony_generatoryfrm", [&](QDialog* d) {
        auto* list = static_cast<NewDocumentDialog*>(d)->templateList();
        const int shown = list->count();
        Kit::prompt().expect("Napewno ?", QMessageBox::Yes, "Czy napewno usunąc wszystkie szablony ?");
        // After confirmation SpeedButton6 deletes every template file, but the rows on screen stay
        // until the dialog opens again.
        click(d, "SpeedButton6");
        EXPECT_EQ(list->count(), shown);
        EXPECT_TRUE(Templates::captions().isEmpty());
        // SpeedButton9 asks for the help page "szablony.html", and SpeedButton1 then closes the
        // dialog.
        click(d, "SpeedButton9");
        click(d, "SpeedButton1");
    });
    NewDocumentDialog::run(services);
    EXPECT_EQ(services.helpPages, QStringList({"szablony.html"}));
    // Deleting all templates leaves Firma's link list in place.
    EXPECT_TRUE(QFileInfo::exists(Templates::linkListPath("Firma")));
}

} // namespace
