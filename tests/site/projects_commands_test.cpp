// The projects commands of the program's main window: "&Projekty", its
// toolbar button and "&Pliki serwisu" show the projects window or bring its
// docked page forward, "&Nowy serwis WEB" adds a site, "&Zamknij" leaves no
// site current.
#include "editor/site/projectmanager.h"
#include "editor/site/sitefiles.h"
#include "editor/window/commandtable.h"
#include "platform/core/textfile.h"
#include "platform/ui/modal.h"
#include "tests/support/programwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

namespace {

// Each test gets its own program window, released in TearDown, so projects and menu state do not
// carry over from one test to the next.
class ProjectsCommands : public testing::Test {
protected:
    void SetUp() override { main = Kit::programWindow(); }
    void TearDown() override { main.reset(); }

    // The item of a menu by its caption, so the test also finds where it stands.
    QAction* item(const QString& menu, const QString& caption)
    {
        // Captions are compared exactly, ampersand included; a missing one is reported and gives
        // nullptr, which the callers that assert on it then stop at.
        for (QAction* a : main->commands().menu(menu)->actions())
            if (a->text() == caption)
                return a;
        ADD_FAILURE() << caption.toStdString() << " is not in " << menu.toStdString();
        return nullptr;
    }
    QStringList captions(const QString& menu)
    {
        QStringList list;
        for (QAction* a : main->commands().menu(menu)->actions())
            list << a->text();
        return list;
    }
    // Read again on every call from the projects manager.
    QWidget* window() { return main->projects().widget(); }

    std::unique_ptr<MainWindow> main;
};

TEST_F(ProjectsCommands, showTheFloatingWindowOrMakeItsDockedPageTheActiveOne)
{
    // The exact captions, in menu order.
    EXPECT_EQ(captions("&Serwisy"), QStringList({"&Nowy serwis WEB", "&Pliki serwisu", "&Otwórz", "&Zamknij"}));
    EXPECT_EQ(item("&Serwisy", "&Otwórz")->menu()->objectName(), QStringLiteral("Otwrz2"));

    // The toolbar button is found by action name, the other two by menu caption.
    QAction* const commands[] = {
        main->commands().action(QStringLiteral("ToolbarButton9727")),
        item("&Narzędzia", "&Projekty"),
        item("&Serwisy", "&Pliki serwisu"),
    };
    ASSERT_TRUE(window());
    ASSERT_FALSE(main->projectsDocked());
    for (QAction* command : commands) {
        ASSERT_TRUE(command);
        // Hiding first means each command on its own must make the window visible again, and it
        // must still be a top-level window.
        window()->hide();
        command->trigger();
        EXPECT_TRUE(window()->isVisible()) << command->objectName().toStdString();
        EXPECT_TRUE(window()->isWindow());
    }

    // Once docked, the window becomes a page of the left tab widget rather than a window of its
    // own.
    main->dockProjects();
    for (QAction* command : commands) {
        // The tab widget is reset to its first page before each command, which must then make the
        // projects page the current one.
        main->findChild<QTabWidget*>("pgcntrl_left")->setCurrentIndex(0);
        command->trigger();
        EXPECT_EQ(main->findChild<QTabWidget*>("pgcntrl_left")->currentWidget(), window()) << command->objectName().toStdString();
        EXPECT_TRUE(main->projectsDocked());
        EXPECT_FALSE(window()->isWindow());
    }
}

TEST_F(ProjectsCommands, aNewSiteIsNamedAndConfiguredAndClosingLeavesNoSiteCurrent)
{
    // Cancelled: no site and no configuration.
    Kit::prompt().expect(ProjectManagerWindow::AddCaption, ScriptedPrompt::NoAnswer {});
    item("&Serwisy", "&Nowy serwis WEB")->trigger();
    EXPECT_TRUE(main->projects().projectNames().isEmpty());

    // A folder name with a space in it, under the kit's temporary folder.
    const QString folder = Kit::tempDir() + QStringLiteral("/moja strona");
    Kit::prompt().expect(ProjectManagerWindow::AddCaption, QStringLiteral("Moja strona"));
    // When the configuration dialog opens, the queued handler fills in the folder and presses its
    // button.
    Modal::queue("serw_konfig", [&](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("DirectoryEdit1"))->setText(folder);
        d->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1"))->click();
    });
    item("&Serwisy", "&Nowy serwis WEB")->trigger();
    EXPECT_EQ(main->projects().projectNames(), QStringList({"Moja strona"}));
    // value_or gives an empty array when the file can't be read, so the contains check fails
    // instead of throwing.
    EXPECT_TRUE(TextFile::readBytes(SiteFiles::filePath(QStringLiteral("Moja strona")))
                    .value_or(QByteArray())
                    .contains("path=" + folder.toUtf8()));

    // Selecting the site makes it current, so the services report its folder.
    main->projects().selectProject(0);
    ASSERT_EQ(main->services().projectPath(), folder);
    // Closing clears the current path on both the manager and the services.
    item("&Serwisy", "&Zamknij")->trigger();
    EXPECT_TRUE(main->projects().ProjectPath().isEmpty());
    EXPECT_TRUE(main->services().projectPath().isEmpty());
    // The site itself stays, and can be made current again.
    EXPECT_EQ(main->projects().projectNames(), QStringList({"Moja strona"}));
    main->projects().selectProject(0);
    EXPECT_EQ(main->projects().ProjectPath(), folder);
}

} // namespace
