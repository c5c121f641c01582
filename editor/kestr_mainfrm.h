#pragma once

#include "editor/entrypoints.h"
#include "editor/services/settings.h"
#include "editor/text/documenteditor.h"

#include <QColor>
#include <QIcon>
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
class Tsplash;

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

// Main window of kestrune. Other windows reach it through frm_mainfrm and
// use the fields and services below as documented.
class Tfrm_mainfrm : public QMainWindow, public ProgramSettings {
    Q_OBJECT
public:
    explicit Tfrm_mainfrm(MainOptions options = {}, QWidget* parent = nullptr);
    ~Tfrm_mainfrm() override;

    static QString ProgramTitle();

    // Fields other windows read and write.
    QStringList PhpFunctions;
    DocumentEditor* CurrentEditor = nullptr;
    QString ScratchText;
    QString LastInserted;
    QStringList TmpLines;
    TextPos SavedBlockBegin;
    TextPos SavedBlockEnd;
    int SearchOptions = 0;
    QString LastSearchText;
    QString PhpHintWord;
    // Next document number.
    int DocCounter = 1;

    // Components other windows use (named as on the form).
    QToolBar* tlb_main = nullptr;
    QToolBar* tlb_czeste = nullptr;
    QToolBar* tlb_tekst = nullptr;
    QToolBar* tlb_tools = nullptr;
    QToolBar* tlb_tabele = nullptr;
    QToolBar* tlb_forms = nullptr;
    QToolBar* tlb_script = nullptr;
    QToolBar* tlb_mm = nullptr;
    QToolBar* tlb_php = nullptr;
    QTabWidget* pgcntrl_left = nullptr;
    QWidget* tbs_mycomp = nullptr;
    QTreeView* trv_dir = nullptr;
    QComboBox* cmb_dir = nullptr;
    QListView* lst_file = nullptr;
    QWidget* tbs_editor = nullptr;
    QWidget* Panel2 = nullptr;
    QComboBox* cmb_tags = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QComboBox* macros_category = nullptr;
    QWidget* tbs_mysql = nullptr;
    QSplitter* splitter_main = nullptr;
    QTabWidget* pgcntrl_main = nullptr;
    QWidget* tbs_edit = nullptr;
    QTabWidget* pgcntrl_docs = nullptr;
    QWidget* tbs_preview = nullptr;
    QWidget* tbs_diagram = nullptr;
    QWidget* tbs_results = nullptr;
    QWidget* Panel6 = nullptr;
    QMenu* mruMenu = nullptr; // "Otwórz po&nownie"
    QMenu* menu_doc = nullptr; // popup of the document editors
    QMenu* menu_docs = nullptr; // popup of the document tabs

    QToolBar* toolbar(const QString& name) const;
    QList<QToolBar*> toolbars() const;
    QLabel* statusPanel(int index) const;
    CommandTable& commands() { return *m_commands; }
    Actions& actions() { return *m_actions; }
    SettingsStore& str_config() { return *m_store; }
    RegistryStore& registry() { return *m_registry; }
    RecentFiles& MRUManager1() { return *m_mru; }
    // The highlighters whose colours the user sets (SynHTMLSyn1 ... SynCssSyn1).
    Highlighters& highlighters() { return *m_highlighters; }

    // The later windows behind their entry points.
    HelpWindow& help() { return *m_help; }
    ProjectsWindow& frm_projects() { return *m_projects; }
    LinkChecker* verify() const { return m_verify.get(); }
    UserElements& userElements() { return *m_userElements; }
    TagEditorPanel& tagEditorPanel() { return *m_tagEditor; }
    MySqlPanel& mysqlPanel() { return *m_mysql; }
    DiagramWindow* MainDlg() const { return m_diagram.get(); }
    const EntryPoints& entryPointsInUse() const { return m_options.entryPoints; }

    // Dialog glyphs: 1 OK or insert, 2 cancel, 3 attributes, 4 help (32 x 32).
    static QIcon ImageList6(int index);

    // Document commands.
    void DisableDocumentControls();
    void EnableDocumentControls();
    bool documentControlsEnabled() const { return m_documentControls; }
    void SetToolbarEnabled(QToolBar* toolbar, bool enabled);
    // Whether a document is open and the code page is shown (the rule of
    // the commands that work on the current document).
    bool documentOnEditPage() const;

    // Docking of the projects window and the link checker.
    bool projectsDocked() const;
    void dockProjects();
    void undockProjects();
    void createLinkChecker(bool docked);
    int panel6Height() const;
    DockHost& leftDock() { return *m_leftDock; }
    DockHost& Panel6Dock() { return *m_panel6Dock; }

    // Documents. These become the document tabs; until then a page of
    // pgcntrl_docs stands for a document.
    int documentCount() const;
    void AddDocumentTab();
    void SelectCurrentEditor();
    void NewDocument(const QString& templatePath);
    void OpenDocument(const QString& path);
    // True when the document was written (or closed).
    bool SaveDocument();
    bool SaveDocumentAs();
    bool SaveEditorTextTo(const QString& path);
    bool CloseDocument();
    // Asks "Czy chcesz zamknąć wszystkie otwarte dokumenty?" when documents
    // are open and closes each on Yes; true when none is left open.
    bool CloseAllDocuments();
    void FillTemplateFields();
    void UpdateStatusBar();
    // The document tabs: the active tab's Hint (path) and Caption (file name).
    Documents& documents() { return *m_documents; }
    QString documentPath() const;
    QString documentCaption() const;

    // Services of the dialogs.
    void InsertText(const QString& text);
    bool IsCaretInsideTag();
    void WrapSelection(const QString& tag, const QString& attributes);
    QString ResourcePath(const QString& filePath);
    static QString ReplaceChar(const QString& pattern, const QString& replacement, const QString& source);
    static QString ReplaceText(const QString& pattern, const QString& replacement, const QString& source);
    static QString FileExtension(const QString& name);
    static QString ColorToHtml(const QColor& color);
    QString EditTagAttributes(const QString& tag);
    QString EditStyle(const QString& style);
    void ShowHelp(const QString& page);

    // Evaluates every enabling rule and tick now (tests; normally at idle).
    void updateActions();

signals:
    // The window closed for good (the program ends).
    void closed();

public slots:
    void Konfiguracjaprogramu1Click();
    void AppException(const QString& message);
    void pgcntrl_mainChange(int index);
    void MRUManager1Click(const QString& path);
    void Wyczy1Click();
    void ShellTreeView1DblClick();
    void Pusty1Click();
    void Nowyzdomy1Click();
    void Szablon1Click();
    void Otwrz1Click();
    void Zapisz1Click();
    void Zapiszjako1Click();
    void Zapiszjakoszablon1Click();
    void Zapiszwszystkiedokumenty1Click();
    void Zamknijplik1Click();
    void Zamknijwszytskie1Click();
    void Koniecprogramu1Click();
    void naisoExecute();
    void nacpExecute();
    void Otwrzplikpodkursorem1Click();
    void insertcolorExecute();
    void Wewstawianiuna1Click();
    void Wewstawianiuzamiena1Click();
    void agimaymiliteramizgodnezXHTMLbeta1Click();
    void tbs_editEnter();
    void tbs_previewEnter();
    void tbs_diagramEnter();

    void tlbmain_chExecute();
    void czeste_chExecute();
    void tekst_chExecute();
    void tools_chExecute();
    void tabele_chExecute();
    void forms_chExecute();
    void scripts_chExecute();
    void media_chExecute();
    void php_chExecute();
    void zasoby_chExecute();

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
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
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
    friend class MainDocumentHost;

    MainOptions m_options;
    std::unique_ptr<RegistryStore> m_registry;
    std::unique_ptr<SettingsStore> m_store;
    std::unique_ptr<RecentFiles> m_mru;
    std::unique_ptr<CommandTable> m_commands;
    Actions* m_actions = nullptr;
    Highlighters* m_highlighters = nullptr;
    DockHost* m_leftDock = nullptr;
    DockHost* m_panel6Dock = nullptr;
    std::unique_ptr<HelpWindow> m_help;
    std::unique_ptr<ProjectsWindow> m_projects;
    std::unique_ptr<LinkChecker> m_verify;
    std::unique_ptr<UserElements> m_userElements;
    std::unique_ptr<TagEditorPanel> m_tagEditor;
    std::unique_ptr<MySqlPanel> m_mysql;
    std::unique_ptr<DiagramWindow> m_diagram;
    // The documents go before their host.
    std::unique_ptr<DocumentHost> m_documentHost;
    std::unique_ptr<Documents> m_documents;
    std::unique_ptr<LongLivedWindow> m_pagedResults;
    std::unique_ptr<LongLivedWindow> m_htmlExport;
    QPointer<Tsplash> m_splash;
    QList<QLabel*> m_statusPanels;
    bool m_documentControls = true;
    QList<const QToolBar*> m_disabledToolbars;
    std::shared_ptr<QString> m_errorAddress;
    bool m_shownOnce = false;
};

// The one main window (set while it exists).
extern Tfrm_mainfrm* frm_mainfrm;
