#pragma once

// What the features hand to the main window (help, dialogs, site, database),
// filled by their bridges before the window is made (editor/features.cpp,
// called by the program block; tests pass their own EntryPoints in
// MainOptions):
// - commands: the registrars that set the handlers of the features' rows
//   in the command table, called once each at the end of the window's
//   construction. One-shot dialogs are such handlers.
// - Make<T>: the windows the main window creates and keeps (help,
//   projects, user elements, tag editor panel, MySQL panel, link checker,
//   diagram...). Until one is registered its inert stand-in answers, so the
//   main window works whatever has been built.
// - the services the main window or the documents call (tagAttributes,
//   cssEditor, colorPalette, templateUpdate). An empty function means "not
//   built yet".
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommandTable;
class DocumentEditor;
class EditorServices;
class QWidget;
class MainWindow;

// HelpBrowser: the help window, created at start and only hidden when closed.
class HelpWindow {
public:
    virtual ~HelpWindow() = default;
    // Shows the window with ProgramDir/dane/pomoc/<page>, or nohelp.htm there
    // when the page does not exist.
    virtual void load(const QString& page) = 0;
    // Shows the window at a path or URL, as given.
    virtual void DisplayHTML(const QString& pathOrUrl) = 0;
    virtual QWidget* widget() = 0;
};

// Tfrm_projects: the projects window, created at start, docked into the left
// panel or floating.
class ProjectsWindow {
public:
    virtual ~ProjectsWindow() = default;
    // The window to dock or show; nullptr when there is none.
    virtual QWidget* widget() = 0;
    // The current project's folder; empty while no project is current.
    virtual QString ProjectPath() const = 0;
    // ComboBox1: the project names and the selected index (-1: none).
    virtual QStringList projectNames() const = 0;
    virtual int projectIndex() const = 0;
    // Selects the index in ComboBox1 and makes it current (ComboBox1Change);
    // an index past the end leaves nothing selected.
    virtual void selectProject(int index) = 0;
    // "&Zamknij" of "&Serwisy": no project is current any more.
    virtual void clearProject() = 0;
    // The add-project button (addProject).
    virtual void addProject() = 0;
};

// Tverify: the link checker, reused while visible and created anew otherwise.
class LinkChecker {
public:
    virtual ~LinkChecker() = default;
    virtual QWidget* widget() = 0;
    // Lists the current document's links.
    virtual void parse() = 0;
};

// User elements: fill the category box and list a category's elements
// (both work on the main window's elementCategoryBox on userElementsPage).
class UserElements {
public:
    virtual ~UserElements() = default;
    virtual void LoadMacroCategories() = 0;
    virtual void categoryChanged() = 0;
};

// The tag editor panel on the page tagEditorPage (tagBox, doubleClickBox, autoUpdateBox
// belong to the main window; the panel adds the rest).
class TagEditorPanel {
public:
    virtual ~TagEditorPanel() = default;
    // Double click in a document editor.
    virtual void editorDoubleClicked() = 0;
};

// The typing aids of the document editors (closing tags and quotes,
// completion, the PHP hint): told of every editor made and closed.
class EditorAids {
public:
    virtual ~EditorAids() = default;
    virtual void editorCreated(DocumentEditor* editor) = 0;
    virtual void editorClosing(DocumentEditor* editor) = 0;
};

// The MySQL panel on mysqlPage and its results page sqlResultsPage. Its stored
// controls (host, user, db, Panel8) are found by name by the main window.
class MySqlPanel {
public:
    virtual ~MySqlPanel() = default;
    // SpeedButton15 and SpeedButton19 "&HTML" follow the document commands.
    virtual void setDocumentControlsEnabled(bool enabled) = 0;
    virtual void resultsPageShown() = 0;
};

// TMainDlg: the page diagram, created on first use and docked into diagramPage.
class DiagramWindow {
public:
    virtual ~DiagramWindow() = default;
    virtual QWidget* widget() = 0;
    // Label3 := path, History emptied, GetHttpDocument(path).
    virtual void showDocument(const QString& path) = 0;
};

// Windows the program block creates after the main window and keeps until
// the end (Tzapwyb, Tdbexpf); the main window only holds them.
class LongLivedWindow {
public:
    virtual ~LongLivedWindow() = default;
};

// A feature's bridge registers the handlers of its command-table rows.
using CommandRegistrar = std::function<void(CommandTable&, EditorServices&)>;

struct EntryPoints {
    // Called once each, in order, at the end of the main window's construction.
    std::vector<CommandRegistrar> commands;

    // Only bridges see the main window itself.
    template <typename T>
    using Make = std::function<std::unique_ptr<T>(MainWindow&)>;

    // Created at start (the order is the program block's).
    Make<HelpWindow> help;
    Make<ProjectsWindow> projects;
    Make<UserElements> userElements;
    Make<TagEditorPanel> tagEditor;
    Make<EditorAids> editorAids;
    Make<MySqlPanel> mysql;
    Make<LongLivedWindow> pagedResults; // Tzapwyb
    Make<LongLivedWindow> htmlExport; // Tdbexpf
    // Created when needed.
    Make<LinkChecker> linkChecker;
    Make<DiagramWindow> diagram;

    // EditTagAttributes: the attributes dialog's " name=value..." or ""
    // (Cancel).
    std::function<QString(EditorServices&, const QString& tag)> tagAttributes;
    // EditStyle: the style edited in the CSS editor.
    std::function<QString(EditorServices&, const QString& style)> cssEditor;
    // The insert-colour command: the palette's "#RRGGBB" on OK, nothing on
    // Cancel.
    std::function<std::optional<QString>(EditorServices&)> colorPalette;
    // Taktualizacja: template file and its link list, shown modally.
    std::function<void(EditorServices&, const QString& templatePath, const QStringList& links)> templateUpdate;
};

// What the program block registers; read when a main window is created.
EntryPoints& entryPoints();

// The stand-ins, for the windows not built yet (and as bases for test fakes).
class InertHelpWindow : public HelpWindow {
public:
    void load(const QString&) override { }
    void DisplayHTML(const QString&) override { }
    QWidget* widget() override { return nullptr; }
};

class InertProjectsWindow : public ProjectsWindow {
public:
    QWidget* widget() override { return nullptr; }
    QString ProjectPath() const override { return {}; }
    QStringList projectNames() const override { return {}; }
    int projectIndex() const override { return -1; }
    void selectProject(int) override { }
    void clearProject() override { }
    void addProject() override { }
};

class InertUserElements : public UserElements {
public:
    void LoadMacroCategories() override { }
    void categoryChanged() override { }
};

class InertTagEditorPanel : public TagEditorPanel {
public:
    void editorDoubleClicked() override { }
};

class InertEditorAids : public EditorAids {
public:
    void editorCreated(DocumentEditor*) override { }
    void editorClosing(DocumentEditor*) override { }
};

class InertMySqlPanel : public MySqlPanel {
public:
    void setDocumentControlsEnabled(bool) override { }
    void resultsPageShown() override { }
};
