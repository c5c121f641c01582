// The site windows in the real main window: the projects window and its
// menu items, the templates dialog of "Sza&blony" and the update that
// saving a template starts.
#include "editor/documents/documents.h"
#include "editor/services/settings.h"
#include "editor/site/projectmanager.h"
#include "editor/site/sitebridge.h"
#include "editor/site/sitefiles.h"
#include "editor/site/templatedocuments.h"
#include "editor/site/templatestore.h"
#include "editor/site/templateupdatedialog.h"
#include "editor/site/templateupdater.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/core/registrystore.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/support/kit.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

namespace {

QByteArray readAll(const QString& path) { return TextFile::readBytes(path).value_or("<missing>"); }

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(TextFile::writeBytes(path, bytes));
}

// A press on a row, as a user picks it.
void pressRow(QListWidget* list, QListWidgetItem* item)
{
    ASSERT_TRUE(item);
    list->scrollToItem(item);
    Kit::click(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void click(QWidget* parent, const char* name)
{
    auto* button = parent->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_TRUE(button) << name;
    Kit::click(button);
}

// Windows-1250 letters outside the blocks (ł, ó, ś) and in the header.
const QByteArray kTemplate = "<HTML>\r\n<HEAD><TITLE>%%Tytu\xb3%%</TITLE></HEAD>\r\n<BODY>\r\n<!--HEADER-->\r\n"
                             "<P>Menu: g\xb3\xf3wna</P>\r\n<!--/HEADER-->\r\n<P>Tre\x9c\xe6</P>\r\n"
                             "<!--CursorPleaseHere-->\r\n<!--FOOTER--><P>Stopka</P><!--/FOOTER-->\r\n</BODY>\r\n</HTML>\r\n";

class SiteInTheMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        Kit::freshProgramDir();
        site = Kit::tempDir() + "/serwis";
        QDir().mkpath(site);
        write(Templates::templatePath("Firma"), kTemplate);
    }
    std::unique_ptr<MainWindow> make()
    {
        MainOptions o;
        o.registryPath = Kit::registryPath();
        o.splashMs = 0;
        InstallSite(o.entryPoints);
        return std::make_unique<MainWindow>(std::move(o));
    }
    static ProjectManagerWindow* projects(MainWindow& w)
    {
        return qobject_cast<ProjectManagerWindow*>(w.projects().widget());
    }
    static bool run(MainWindow& w, const char* name)
    {
        w.updateActions();
        QAction* a = w.commands().action(QString::fromLatin1(name));
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    QString site;
};

TEST_F(SiteInTheMainWindow, aNewUsersSiteGetsThreePagesAndTheirHeaderFollowsTheTemplate)
{
    auto w = make();
    ProjectManagerWindow* window = projects(*w);
    ASSERT_TRUE(window);

    // Define the site.
    Kit::prompt().expect(ProjectManagerWindow::AddCaption, QString("Moja strona"));
    Modal::queue("serw_konfig", [&](QDialog* d) {
        d->findChild<QLineEdit*>("DirectoryEdit1")->setText(site);
        auto* templates = d->findChild<QComboBox*>("ComboBox1");
        templates->setCurrentIndex(templates->findText("Firma.mtp"));
        d->findChild<QLineEdit*>("Edit971")->setText("Jan");
        click(d, "SpeedButton1");
    });
    w->projects().addProject();
    w->projects().selectProject(w->projects().projectNames().indexOf("Moja strona"));
    EXPECT_EQ(w->projects().ProjectPath(), site);
    // Shown, as the user has it to click in it; the site stays current.
    ASSERT_TRUE(run(*w, "ToolbarButton9727"));
    ASSERT_EQ(w->projects().ProjectPath(), site);

    // Three pages from the site's template, each added to the link list.
    const QString bystander = site + "/inna.html";
    write(bystander, "<!--HEADER-->obca<!--/HEADER--><!--FOOTER--><!--/FOOTER-->\r\n");
    QStringList pages;
    for (int i = 1; i <= 3; ++i) {
        pages << site + QStringLiteral("/strona%1.html").arg(i);
        Kit::prompt().expect(TemplateDocuments::AddToLinksCaption, QMessageBox::Yes);
        Kit::prompt().expectFile("Zapisz dokument:", pages.last());
        Kit::prompt().expect("Tytuł", QStringLiteral("Strona %1").arg(i));
        click(window, "SpeedButton4");
        ASSERT_EQ(w->documents().currentHint(), pages.last());
        // The file holds the template as it was; the filled text waits to be saved.
        EXPECT_EQ(w->documents().currentTab()->imageIndex(), 1);
        ASSERT_TRUE(run(*w, "Zapisz1"));
    }
    EXPECT_EQ(Templates::links(Templates::linkListPath("Firma")), pages);
    QList<QByteArray> before;
    for (const QString& p : pages) {
        before << readAll(p);
        EXPECT_TRUE(before.last().contains("<TITLE>Strona ")) << p.toStdString();
    }

    // The template's header changes; saving it offers the update.
    w->documents().OpenDocument(Templates::templatePath("Firma"));
    DocumentEditor* e = w->CurrentEditor();
    e->setText(e->text().replace("Menu: główna", "Menu: główna | Kontakt"));
    Kit::prompt().expect("Aktualizacja powiązań:", QMessageBox::Yes);
    Modal::queue("aktualizacja", [&](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("ListBox1");
        ASSERT_EQ(list->count(), 3);
        pressRow(list, list->item(0));
        Kit::key(list, Qt::Key_A, Qt::ControlModifier);
        Kit::prompt().expect(MainWindow::ProgramTitle(), QMessageBox::Ok, TemplateUpdateDialog::SuccessMessage);
        click(d, "SpeedButton1");
    });
    ASSERT_TRUE(run(*w, "Zapisz1"));

    const QByteArray saved = readAll(Templates::templatePath("Firma"));
    for (int i = 0; i < 3; ++i) {
        const QByteArray after = readAll(pages[i]);
        EXPECT_EQ(after, TemplateUpdater::apply(saved, before[i]).bytes);
        EXPECT_TRUE(after.contains("Kontakt")) << i;
        // Only the header differs.
        QByteArray back = after;
        back.replace(" | Kontakt", "");
        EXPECT_EQ(back, before[i]) << i;
    }
    EXPECT_EQ(readAll(bystander), "<!--HEADER-->obca<!--/HEADER--><!--FOOTER--><!--/FOOTER-->\r\n");

    // A page made from the template and not saved again asks when it closes.
    Kit::prompt().expect(TemplateDocuments::AddToLinksCaption, QMessageBox::Yes);
    Kit::prompt().expectFile("Zapisz dokument:", site + "/czwarta.html");
    Kit::prompt().expect("Tytuł", QString("Czwarta"));
    click(window, "SpeedButton4");
    Kit::prompt().expect("Pytanie:", QMessageBox::Cancel, "czwarta.html");
    ASSERT_TRUE(run(*w, "Zamknijplik1"));
    EXPECT_EQ(w->documents().currentHint(), site + "/czwarta.html");
}

TEST_F(SiteInTheMainWindow, theSitesMenuItemsMakeTheirSiteCurrentAndShowTheWindow)
{
    write(SiteFiles::filePath("A&B"), "[prj]\r\npath=" + site.toUtf8() + "\r\n");
    write(SiteFiles::filePath("Drugi"), "[prj]\r\npath=/drugi\r\n");
    {
        // The last session ended on "Drugi".
        RegistryStore registry(QStringLiteral("kestrune"), Kit::registryPath());
        SettingsStore store(registry);
        store.writeInteger(QStringLiteral("last_prj"), 1);
        ASSERT_TRUE(store.flush());
    }
    auto w = make();
    w->show();
    auto* leftPages = w->findChild<QTabWidget*>("pgcntrl_left");
    ASSERT_NE(leftPages, nullptr);
    EXPECT_EQ(w->projects().ProjectPath(), "/drugi");
    QMenu* open = w->commands().menu("&Serwisy/&Otwórz");
    QStringList captions;
    for (QAction* a : open->actions())
        captions << a->text();
    EXPECT_EQ(captions, QStringList({"A&&B", "Drugi"}));

    QWidget* window = w->projects().widget();
    ASSERT_FALSE(window->isVisible());
    EXPECT_TRUE(open->actions()[1]->isChecked());
    // The hidden window comes up and its showing makes the stored site
    // current again; the chosen item keeps its tick.
    open->actions()[0]->trigger();
    EXPECT_EQ(w->projects().ProjectPath(), "/drugi");
    EXPECT_TRUE(open->actions()[0]->isChecked());
    EXPECT_TRUE(window->isVisible());
    // Chosen while the window shows, the site stays current until it shows again.
    open->actions()[0]->trigger();
    EXPECT_EQ(w->projects().ProjectPath(), site);
    window->hide();
    window->show();
    EXPECT_EQ(w->projects().ProjectPath(), "/drugi");
    open->actions()[0]->trigger();
    EXPECT_EQ(w->projects().ProjectPath(), site);

    // Docked, the item brings its page forward; the dock button then closes the window.
    w->dockProjects();
    leftPages->setCurrentIndex(0);
    open->actions()[1]->trigger();
    EXPECT_EQ(w->projects().ProjectPath(), "/drugi");
    EXPECT_TRUE(open->actions()[1]->isChecked());
    EXPECT_FALSE(open->actions()[0]->isChecked());
    EXPECT_EQ(leftPages->currentWidget(), window);
    const int pages = leftPages->count();
    click(window, "SpeedButton5");
    EXPECT_FALSE(w->projectsDocked());
    EXPECT_EQ(leftPages->count(), pages - 1);
    EXPECT_FALSE(window->isVisible());
    // Docked again, its page is the one the left panel shows, not a tab
    // beyond the tab bar's scroll arrow.
    leftPages->setCurrentIndex(0);
    ASSERT_TRUE(run(*w, "ToolbarButton9727"));
    ASSERT_TRUE(window->isVisible());
    click(window, "SpeedButton5");
    EXPECT_TRUE(w->projectsDocked());
    EXPECT_EQ(leftPages->currentWidget(), window);
    EXPECT_FALSE(window->isHidden());

    // "&Zamknij": no site is current, so no item keeps its tick.
    ASSERT_TRUE(run(*w, "Zamknij1"));
    EXPECT_TRUE(w->projects().ProjectPath().isEmpty());
    for (QAction* a : open->actions())
        EXPECT_FALSE(a->isChecked()) << a->text().toStdString();

    // A site added now is listed but gets no menu item until the next start.
    Kit::prompt().expect(ProjectManagerWindow::AddCaption, QString("Trzeci"));
    Modal::queue("serw_konfig", [](QDialog* d) { click(d, "SpeedButton1"); });
    w->projects().addProject();
    EXPECT_EQ(w->projects().projectNames(), QStringList({"A&B", "Drugi", "Trzeci"}));
    EXPECT_EQ(open->actions().size(), 2);
}

TEST_F(SiteInTheMainWindow, aNewUsersFirstSiteIsCurrentOnceTheProjectsWindowShows)
{
    auto w = make();
    EXPECT_TRUE(w->projects().ProjectPath().isEmpty());
    Kit::prompt().expect(ProjectManagerWindow::AddCaption, QString("Pierwszy"));
    Modal::queue("serw_konfig", [&](QDialog* d) {
        d->findChild<QLineEdit*>("DirectoryEdit1")->setText(site);
        click(d, "SpeedButton1");
    });
    ASSERT_TRUE(run(*w, "NowyserwisWEB1"));
    ASSERT_EQ(w->projects().projectNames(), QStringList {"Pierwszy"});

    // Index 0, the stored default, is the new site: showing the window makes it current.
    ASSERT_TRUE(run(*w, "ToolbarButton9727"));
    EXPECT_TRUE(w->projects().widget()->isVisible());
    EXPECT_EQ(w->projects().ProjectPath(), site);
    EXPECT_EQ(projects(*w)->shownFolder(), site);

    // "&Nowy" makes a page of the site, which is saved into the site's folder.
    click(projects(*w), "SpeedButton4");
    ASSERT_EQ(w->documents().count(), 1);
    w->CurrentEditor()->setText("<P>Witaj</P>");
    Kit::prompt().expectFile("Zapisz dokument:", site + "/strona.html");
    ASSERT_TRUE(run(*w, "Zapisz1"));
    const auto& asked = Kit::prompt().records();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().value.startsWith(site)) << asked.last().value.toStdString();
    EXPECT_TRUE(QFileInfo::exists(site + "/strona.html"));
}

TEST_F(SiteInTheMainWindow, dockedAtTheDefaultWidthTheDockButtonShowsAndClosingWithItRecordsTheSites)
{
    write(SiteFiles::filePath("Jeden"), "[prj]\r\npath=" + site.toUtf8() + "\r\n");
    write(SiteFiles::filePath("Serwis o bardzo długiej nazwie, której nie skracam"), "[prj]\r\npath=/x\r\n");
    auto w = make();
    auto* leftPages = w->findChild<QTabWidget*>("pgcntrl_left");
    ASSERT_NE(leftPages, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->dockProjects();
    QWidget* window = w->projects().widget();
    leftPages->setCurrentWidget(window);
    auto* dock = window->findChild<QAbstractButton*>("SpeedButton5");
    ASSERT_TRUE(dock);
    QTRY_VERIFY(dock->isVisible());
    EXPECT_EQ(leftPages->width(), leftPages->minimumWidth());

    // The whole button lies inside the page area the left panel shows.
    QWidget* area = window->parentWidget();
    ASSERT_TRUE(area);
    const QRect button(dock->mapTo(area, QPoint(0, 0)), dock->size());
    EXPECT_TRUE(area->rect().contains(button)) << button.x() << "+" << button.width() << " of " << area->width();

    EXPECT_FALSE(w->services().store().valueExists("serwisy"));
    Kit::click(dock);
    QTRY_VERIFY(!w->projectsDocked());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(w->services().store().readString("serwisy"), SiteFiles::commaText(w->projects().projectNames()));
    EXPECT_EQ(w->projects().projectNames().size(), 2);
}

TEST_F(SiteInTheMainWindow, theTemplatesCommandMakesADocumentFromTheChosenTemplate)
{
    auto w = make();
    Modal::queue("szablony_generatoryfrm", [&](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("lv_szabl");
        pressRow(list, list->findItems("Firma", Qt::MatchExactly).value(0));
        Kit::prompt().expect(TemplateDocuments::AddToLinksCaption, QMessageBox::No);
        Kit::prompt().expect("Tytuł", QString("Witaj"));
        Kit::key(d, Qt::Key_Return);
    });
    ASSERT_TRUE(run(*w, "Szablon1"));
    ASSERT_EQ(w->documents().count(), 1);
    EXPECT_TRUE(w->CurrentEditor()->text().contains("<TITLE>Witaj</TITLE>"));
    EXPECT_FALSE(w->CurrentEditor()->text().contains("CursorPleaseHere"));
    EXPECT_FALSE(QFileInfo::exists(Templates::linkListPath("Firma")));
}

} // namespace
