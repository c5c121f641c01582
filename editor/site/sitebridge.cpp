#include "editor/site/sitebridge.h"

#include "editor/services/editorservices.h"
#include "editor/site/documentinfodialog.h"
#include "editor/site/newdocumentdialog.h"
#include "editor/site/projectmanager.h"
#include "editor/site/templateupdatedialog.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"
#include "editor/window/mainwindow.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>

#include <memory>

namespace {

// The projects commands: ToolbarButton9727 and "&Projekty" show the window,
// "&Nowy serwis WEB" adds a site, "&Pliki serwisu" shows the window and
// "&Zamknij" leaves no site current.
const char* const kCommandKeys[] = {"ToolbarButton9727Click", "NowyserwisWEB1Click", "Plikiserwisu1Click",
                                    "Zamknij1Click"};

// Tfrm_projects behind the main window's interface, with its radio items
// under "&Serwisy › &Otwórz" and the commands that show it, add a site and
// close the current one.
class ProjectsEntry : public ProjectsWindow {
public:
    explicit ProjectsEntry(MainWindow& main)
        : m_main(main)
    {
        // Owned by the main window, so it floats above it and carries its title to plain boxes.
        m_window = new ProjectManagerWindow(main.services(), &main);
        QObject::connect(m_window, &ProjectManagerWindow::dockRequested, m_window,
                         [this] { runGuarded([this] { toggleDock(); }); });
        QObject::connect(m_window, &ProjectManagerWindow::documentInfoRequested, m_window,
                         [&main](const QString& path) { DocumentInfoDialog::showFile(main.services(), path); });
        makeMenuItems();
        m_main.commands().setHandlers(this, {
                                                {kCommandKeys[0], &ProjectsEntry::bringForward},
                                                {kCommandKeys[1], &ProjectsEntry::addProject},
                                                {kCommandKeys[2], &ProjectsEntry::bringForward},
                                                {kCommandKeys[3], &ProjectsEntry::clearProject},
                                            });
    }
    ~ProjectsEntry() override
    {
        // The command table outlives this entry by a little while the main window goes.
        for (const char* key : kCommandKeys)
            m_main.commands().setHandler(QString::fromLatin1(key), [] {});
        delete m_window.data();
    }

    QWidget* widget() override { return m_window; }
    QString ProjectPath() const override { return m_window ? m_window->ProjectPath() : QString(); }
    QStringList projectNames() const override { return m_window ? m_window->projectNames() : QStringList(); }
    int projectIndex() const override { return m_window ? m_window->projectIndex() : -1; }
    void selectProject(int index) override
    {
        if (!m_window)
            return;
        m_window->selectProject(index);
        tick(m_window->ProjectPath().isEmpty() ? QString() : m_window->ProjectName());
    }
    void clearProject() override
    {
        if (!m_window)
            return;
        m_window->clearProject();
        tick({});
    }
    void addProject() override
    {
        if (m_window)
            m_window->addSite();
    }

private:
    void makeMenuItems()
    {
        QMenu* menu = m_main.commands().menu(QStringLiteral("&Serwisy/&Otwórz"));
        m_group = new QActionGroup(menu);
        m_group->setExclusive(true);
        // Sites added later get no item; deleted ones keep theirs until the next start.
        for (const QString& name : m_window->projectNames()) {
            // The caption shows "&" as written; the name itself finds the site.
            auto* item = new QAction(QString(name).replace(u'&', QStringLiteral("&&")), m_group);
            item->setCheckable(true);
            item->setData(name);
            menu->addAction(item);
            QObject::connect(item, &QAction::triggered, m_window,
                             [this, name] { runGuarded([&] { ProjectMenuClick(name); }); });
        }
    }

    // The site of a menu item becomes current and its window comes up.
    void ProjectMenuClick(const QString& name)
    {
        if (!m_window || !m_window->selectProject(name))
            return;
        bringForward();
        tick(name);
    }

    // Docked, its page of the left panel becomes the active one; floating, the window is shown.
    void bringForward()
    {
        if (!m_window)
            return;
        if (m_main.projectsDocked()) {
            m_main.leftPages()->setCurrentWidget(m_window);
        } else {
            m_window->show();
            m_window->raise();
            m_window->activateWindow();
        }
    }

    void tick(const QString& name)
    {
        for (QAction* item : m_group->actions())
            item->setChecked(!name.isEmpty() && item->data().toString() == name);
    }

    // SpeedButton5: docked, the window closes; floating, it docks.
    void toggleDock()
    {
        if (m_main.projectsDocked()) {
            // It closes as a window closes (recording its sites), then floats hidden.
            m_window->close();
            m_main.undockProjects(Qt::Tool | Qt::WindowStaysOnTopHint, false);
        } else {
            m_main.dockProjects(true);
        }
    }

    MainWindow& m_main;
    QPointer<ProjectManagerWindow> m_window;
    QActionGroup* m_group = nullptr;
};

} // namespace

void InstallSite(EntryPoints& entryPoints)
{
    entryPoints.projects = [](MainWindow& main) -> std::unique_ptr<ProjectsWindow> {
        return std::make_unique<ProjectsEntry>(main);
    };
    entryPoints.templateUpdate = [](EditorServices& services, const QString& templatePath, const QStringList& links) {
        TemplateUpdateDialog dialog(templatePath, links, services.dialogParent());
        Modal::exec(&dialog);
    };
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandlers(&services, {{"Szablon1Click", [](EditorServices& s) { NewDocumentDialog::run(s); }}});
    });
}
