#include "editor/site/sitebridge.h"

#include "editor/commandtable.h"
#include "editor/documents.h"
#include "editor/entrypoints.h"
#include "editor/kestr_mainfrm.h"
#include "editor/services/editorservices.h"
#include "editor/site/newdocumentdialog.h"
#include "editor/site/projectmanager.h"
#include "editor/site/templateupdatedialog.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>

#include <memory>

namespace {

// The main window's services as the site windows need them.
class MainServices : public EditorServices {
public:
    explicit MainServices(Tfrm_mainfrm& main)
        : m(main)
    {
    }
    void InsertText(const QString& text) override { m.InsertText(text); }
    void WrapSelection(const QString& tag, const QString& attributes) override { m.WrapSelection(tag, attributes); }
    DocumentEditor* CurrentEditor() override { return m.CurrentEditor; }
    QString documentPath() const override
    {
        const QString hint = m.documentCount() > 0 ? m.documentPath() : QString();
        return hint == QLatin1String("[bez_nazwy]") ? QString() : hint;
    }
    QString ResourcePath(const QString& filePath) override { return m.ResourcePath(filePath); }
    bool IsCaretInsideTag() override { return m.IsCaretInsideTag(); }
    QString EditTagAttributes(const QString& tag) override { return m.EditTagAttributes(tag); }
    QString EditStyle(const QString& style) override { return m.EditStyle(style); }
    void ShowHelp(const QString& page) override { m.ShowHelp(page); }
    QWidget* dialogParent() override { return &m; }
    bool runCommand(const QString& key) override { return m.commands().run(key); }
    void newDocument() override { m.NewDocument({}); }
    void openDocument(const QString& path) override { m.OpenDocument(path); }
    ProgramSettings& settings() override { return m; }
    SettingsStore& store() override { return m.str_config(); }
    QString ProjectPath() const override { return m.frm_projects().ProjectPath(); }
    void newDocumentFrom(const QString& templatePath) override { m.NewDocument(templatePath); }
    bool saveDocument() override { return m.SaveDocument(); }
    void fillTemplateFields() override { m.FillTemplateFields(); }
    void markDocumentModified() override { m.documents().markModified(); }

private:
    Tfrm_mainfrm& m;
};

// Tfrm_projects behind the main window's interface, with its radio items
// under "&Serwisy › &Otwórz".
class ProjectsEntry : public ProjectsWindow {
public:
    explicit ProjectsEntry(Tfrm_mainfrm& main)
        : m_main(main)
        , m_services(main)
    {
        m_window = new ProjectManagerWindow(m_services, &main);
        QObject::connect(m_window, &ProjectManagerWindow::dockRequested, m_window, [this] { toggleDock(); });
        QObject::connect(m_window, &ProjectManagerWindow::documentInfoRequested, m_window,
                         [this](const QString& path) {
                             if (const auto& info = m_main.entryPointsInUse().documentInfo)
                                 runGuarded([&] { info(m_main, path); });
                         });
        makeMenuItems();
    }
    ~ProjectsEntry() override { delete m_window.data(); }

    QWidget* widget() override { return m_window; }
    QString ProjectPath() const override { return m_window ? m_window->ProjectPath() : QString(); }
    QStringList projectNames() const override { return m_window ? m_window->projectNames() : QStringList(); }
    int projectIndex() const override { return m_window ? m_window->projectIndex() : -1; }
    void selectProject(int index) override
    {
        if (!m_window)
            return;
        m_window->selectProject(index);
        tick(m_window->ProjectName());
    }
    void clearProject() override
    {
        if (m_window)
            m_window->clearProject();
    }
    void SpeedButton1Click() override
    {
        if (m_window)
            m_window->addSite();
    }

private:
    void makeMenuItems()
    {
        QMenu* menu = m_main.commands().menu(QStringLiteral("&Serwisy/&Otwórz"));
        if (menu->menuAction()->objectName().isEmpty())
            menu->menuAction()->setObjectName(QStringLiteral("Otwrz2"));
        m_group = new QActionGroup(menu);
        m_group->setExclusive(true);
        // Sites added later get no item; deleted ones keep theirs until the next start.
        for (const QString& name : m_window->projectNames()) {
            auto* item = new QAction(QString(name).replace(u'&', QStringLiteral("&&")), m_group);
            item->setCheckable(true);
            item->setData(name);
            menu->addAction(item);
            QObject::connect(item, &QAction::triggered, m_window, [this, name] { runGuarded([&] { ProjectMenuClick(name); }); });
        }
    }

    // The site of a menu item becomes current and its window comes up.
    void ProjectMenuClick(const QString& name)
    {
        if (!m_window || !m_window->selectProject(name))
            return;
        if (m_main.projectsDocked()) {
            m_main.pgcntrl_left->setCurrentWidget(m_window);
        } else {
            m_window->show();
            m_window->raise();
        }
        tick(name);
    }

    void tick(const QString& name)
    {
        for (QAction* item : m_group->actions())
            item->setChecked(item->data().toString() == name);
    }

    // SpeedButton5: docked, the window closes; floating, it docks.
    void toggleDock()
    {
        if (m_main.projectsDocked()) {
            m_main.undockProjects();
            m_window->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
            m_window->hide();
        } else {
            m_main.dockProjects();
        }
    }

    Tfrm_mainfrm& m_main;
    MainServices m_services;
    QPointer<ProjectManagerWindow> m_window;
    QActionGroup* m_group = nullptr;
};

} // namespace

void InstallSite(EntryPoints& entryPoints)
{
    entryPoints.projects = [](Tfrm_mainfrm& main) -> std::unique_ptr<ProjectsWindow> {
        return std::make_unique<ProjectsEntry>(main);
    };
    entryPoints.newFromTemplate = [](Tfrm_mainfrm& main) {
        MainServices services(main);
        NewDocumentDialog::run(services);
    };
    entryPoints.templateUpdate = [](Tfrm_mainfrm& main, const QString& templatePath, const QStringList& links) {
        TemplateUpdateDialog dialog(templatePath, links, &main);
        Modal::exec(&dialog);
    };
}
