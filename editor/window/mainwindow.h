#pragma once

#include "editor/base/completionwords.h"
#include "editor/services/editorservices.h"
#include "editor/services/settings.h"
#include "editor/text/documenteditor.h"
#include "editor/window/entrypoints.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

class Actions;
class CommandTable;
class DockHost;
class DocumentHost;
class Documents;
class Highlighters;
class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QTreeView;
class RecentFiles;
class RegistryStore;
class SplashScreen;

// How a main window is made: the program block passes the real values,
// tests their own registry file, no splash and fake windows.
struct MainOptions {
    // The registry file; empty for the per-user default.
    QString registryPath;
    // How long the splash stays; 0 shows none.
    int splashMs = 5000;
    // The command line; the first argument after the program is opened when
    // the window is first shown.
    QStringList arguments;
    EntryPoints entryPoints = ::entryPoints();
};

// Main window of kestrune: menus, toolbars and pages, the documents'
// tabs, start-up and shutdown. Windows and dialogs reach it through
// services(); the commands come from the command table, whose handlers the
// window, the documents and the features' registrars set.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainOptions options = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    static QString ProgramTitle();

    // What windows and dialogs may ask of the editor.
    EditorServices& services() { return *m_services; }
    // The PHP functions, read at start.
    const CompletionWords& completionWords() const { return m_completionWords; }

    // The program settings in memory: read at start, written at the close.
    ProgramSettings& settings() { return m_settings; }
    const ProgramSettings& settings() const { return m_settings; }
    // The current document's editor; nullptr while no document is open.
    DocumentEditor* CurrentEditor() const { return m_currentEditor; }
    // The number the next new document is named with.
    int documentCounter() const { return m_documentCounter; }

    // The pages and boxes the features' bridges fill (named as on the form).
    QTabWidget* leftPages() const { return m_leftPages; }
    QWidget* tagEditorPage() const { return m_tagEditorPage; }
    QWidget* tagBoxPanel() const { return m_tagBoxPanel; }
    QComboBox* tagBox() const { return m_tagBox; }
    QCheckBox* doubleClickBox() const { return m_doubleClickBox; }
    QCheckBox* autoUpdateBox() const { return m_autoUpdateBox; }
    QWidget* userElementsPage() const { return m_userElementsPage; }
    QComboBox* elementCategoryBox() const { return m_elementCategoryBox; }
    QWidget* mysqlPage() const { return m_mysqlPage; }
    QTabWidget* mainPages() const { return m_mainPages; }
    QWidget* codePage() const { return m_codePage; }
    QTabWidget* documentTabs() const { return m_documentTabs; }
    QWidget* previewPage() const { return m_previewPage; }
    QWidget* diagramPage() const { return m_diagramPage; }
    QWidget* sqlResultsPage() const { return m_sqlResultsPage; }
    // The popup of the document editors.
    QMenu* editorPopup() const { return m_editorPopup; }

    QToolBar* toolbar(const QString& name) const;
    QList<QToolBar*> toolbars() const;
    QLabel* statusPanel(int index) const;
    CommandTable& commands() { return *m_commands; }
    Actions& actions() { return *m_actions; }
    SettingsStore& settingsStore() { return *m_store; }
    RegistryStore& registry() { return *m_registry; }
    RecentFiles& recentFiles() { return *m_recentFiles; }
    // The highlighters whose colours the user sets (SynHTMLSyn1 ... SynCssSyn1).
    Highlighters& highlighters() { return *m_highlighters; }

    // The later windows behind their entry points.
    HelpWindow& help() { return *m_help; }
    ProjectsWindow& projects() { return *m_projects; }
    LinkChecker* linkChecker() const { return m_linkChecker.get(); }
    UserElements& userElements() { return *m_userElements; }
    TagEditorPanel& tagEditorPanel() { return *m_tagEditor; }
    EditorAids& editorAids() { return *m_editorAids; }
    MySqlPanel& mysqlPanel() { return *m_mysql; }
    DiagramWindow* diagram() const { return m_diagram.get(); }
    const EntryPoints& entryPointsInUse() const { return m_options.entryPoints; }

    // Document commands.
    void DisableDocumentControls();
    void EnableDocumentControls();
    bool documentControlsEnabled() const { return m_documentControls; }
    void setToolbarEnabled(QToolBar* toolbar, bool enabled);
    // Whether a document is open and the code page is shown (the rule of
    // the commands that work on the current document).
    bool documentOnEditPage() const;

    // Docking of the projects window, the help window and the link checker.
    // toFront makes its page the current one of the left panel (the user
    // docking it: its tab may lie beyond the tab bar's scroll arrow).
    bool projectsDocked() const;
    void dockProjects(bool toFront = false);
    // Floating again with these flags, shown when asked.
    void undockProjects(Qt::WindowFlags flags = Qt::Window, bool show = true);
    // The help window as a page of the left panel; toFront makes it the
    // current page. Undocked, it floats above the other windows again.
    bool helpDocked() const;
    void dockHelp(bool toFront);
    void undockHelp(bool show);
    void createLinkChecker(bool docked);
    int linkCheckerHeight() const;
    DockHost& leftDock() { return *m_leftDock; }
    DockHost& linkCheckerDock() { return *m_linkCheckerDock; }

    Documents& documents() { return *m_documents; }

    // Evaluates every enabling rule and tick now (tests; normally at idle).
    void updateActions();
    // The error box with the message (the application-wide handler).
    void showError(const QString& message);

signals:
    // The window closed for good (the program ends).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildLeftPanel();
    void buildMainPages();
    void buildStatusBar();
    void buildCommands();
    void startUp();
    void firstShown();
    void openCommandLineFile();
    bool mayClose();
    void writeSettings();
    void saveLayout();
    void restoreLayout();
    void toggleToolbar(QToolBar* toolbar);
    void updateTicks();
    QWidget* makePage(QTabWidget* tabs, const QString& name, const QString& caption);
    void restoreStoredProps();
    void saveStoredProps();
    bool ruleFor(const CommandTable& table, int item) const;
    void buildDocuments();
    void registerCommands();
    void registerDocumentCommands();
    void setDocumentControls(bool on);
    std::unique_ptr<EditorServices> makeServices();
    void pageChanged(int index);
    void diagramEntered();
    void openFromFilePanel();
    // The file panel: the tree, the list and the folder box on one folder.
    void showFolder(const QString& path);
    void nameFolder(const QString& path);
    void insertColour();
    void checkLinks();
    void flipInsertionOption(bool& option, const char* item);
    friend class MainDocumentHost;
    friend class MainWindowServices;

    ProgramSettings m_settings;
    DocumentEditor* m_currentEditor = nullptr;
    // The last text InsertText put in, with its caret marker.
    QString m_lastInserted;
    int m_documentCounter = 1;

    QToolBar* m_mainToolbar = nullptr;
    QToolBar* m_htmlBasicsToolbar = nullptr;
    QToolBar* m_textToolbar = nullptr;
    QToolBar* m_toolsToolbar = nullptr;
    QToolBar* m_tablesToolbar = nullptr;
    QToolBar* m_formsToolbar = nullptr;
    QToolBar* m_scriptsToolbar = nullptr;
    QToolBar* m_mediaToolbar = nullptr;
    QToolBar* m_phpToolbar = nullptr;
    QTabWidget* m_leftPages = nullptr;
    QWidget* m_myComputerPage = nullptr;
    QTreeView* m_folderTree = nullptr;
    QComboBox* m_folderBox = nullptr;
    QListView* m_fileList = nullptr;
    QWidget* m_tagEditorPage = nullptr;
    QWidget* m_tagBoxPanel = nullptr;
    QComboBox* m_tagBox = nullptr;
    QCheckBox* m_doubleClickBox = nullptr;
    QCheckBox* m_autoUpdateBox = nullptr;
    QWidget* m_userElementsPage = nullptr;
    QComboBox* m_elementCategoryBox = nullptr;
    QWidget* m_mysqlPage = nullptr;
    QSplitter* m_mainSplitter = nullptr;
    QTabWidget* m_mainPages = nullptr;
    QWidget* m_codePage = nullptr;
    QTabWidget* m_documentTabs = nullptr;
    QWidget* m_previewPage = nullptr;
    QWidget* m_diagramPage = nullptr;
    QWidget* m_sqlResultsPage = nullptr;
    QWidget* m_linkCheckerPanel = nullptr;
    QMenu* m_recentFilesMenu = nullptr; // "Otwórz po&nownie"
    QMenu* m_editorPopup = nullptr;
    QMenu* m_documentTabsPopup = nullptr; // popup of the document tabs

    MainOptions m_options;
    std::unique_ptr<EditorServices> m_services;
    CompletionWords m_completionWords;
    std::unique_ptr<RegistryStore> m_registry;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<RecentFiles> m_recentFiles;
    std::unique_ptr<CommandTable> m_commands;
    Actions* m_actions = nullptr;
    Highlighters* m_highlighters = nullptr;
    DockHost* m_leftDock = nullptr;
    DockHost* m_linkCheckerDock = nullptr;
    std::unique_ptr<HelpWindow> m_help;
    std::unique_ptr<ProjectsWindow> m_projects;
    std::unique_ptr<LinkChecker> m_linkChecker;
    std::unique_ptr<UserElements> m_userElements;
    std::unique_ptr<TagEditorPanel> m_tagEditor;
    std::unique_ptr<EditorAids> m_editorAids;
    std::unique_ptr<MySqlPanel> m_mysql;
    std::unique_ptr<DiagramWindow> m_diagram;
    // The documents go before their host.
    std::unique_ptr<DocumentHost> m_documentHost;
    std::unique_ptr<Documents> m_documents;
    std::unique_ptr<LongLivedWindow> m_pagedResults;
    std::unique_ptr<LongLivedWindow> m_htmlExport;
    QPointer<SplashScreen> m_splash;
    QList<QLabel*> m_statusPanels;
    bool m_documentControls = true;
    QList<const QToolBar*> m_disabledToolbars;
    std::shared_ptr<QString> m_errorAddress;
    bool m_shownOnce = false;
};
