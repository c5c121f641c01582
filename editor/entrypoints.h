#pragma once

// Windows of the editor that the main window opens but that live in other
// folders (help, dialogs, site, database). The main window holds each one
// through the interface below; until a window is registered its inert
// stand-in answers, so the main window works whatever has been built.
//
// Registering: the program block (editor/main.cpp) fills entryPoints()
// before it creates the main window; tests pass their own EntryPoints in
// MainOptions. An empty function means "use the stand-in".

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommandTable;
class EditorServices;
class QWidget;
class Tfrm_mainfrm;

// Thelp: the help window, created at start and only hidden when closed.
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
    // The add-project button (SpeedButton1Click).
    virtual void SpeedButton1Click() = 0;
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
// (both work on the main window's macros_category on TabSheet1).
class UserElements {
public:
    virtual ~UserElements() = default;
    virtual void LoadMacroCategories() = 0;
    virtual void macros_categoryChange() = 0;
};

// The tag editor panel on the page tbs_editor (cmb_tags, CheckBox1, CheckBox2
// belong to the main window; the panel adds the rest).
class TagEditorPanel {
public:
    virtual ~TagEditorPanel() = default;
    // Double click in a document editor.
    virtual void EditorDblClick() = 0;
};

// The MySQL panel on tbs_mysql and its results page tbs_results. Its stored
// controls (host, user, db, Panel8) are found by name by the main window.
class MySqlPanel {
public:
    virtual ~MySqlPanel() = default;
    // SpeedButton15 and SpeedButton19 "&HTML" follow the document commands.
    virtual void setDocumentControlsEnabled(bool enabled) = 0;
    virtual void tbs_resultsEnter() = 0;
};

// TMainDlg: the page diagram, created on first use and docked into tbs_diagram.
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

    template <typename T>
    using Make = std::function<std::unique_ptr<T>(Tfrm_mainfrm&)>;

    // Created at start (the order is the program block's).
    Make<HelpWindow> help;
    Make<ProjectsWindow> projects;
    Make<UserElements> userElements;
    Make<TagEditorPanel> tagEditor;
    Make<MySqlPanel> mysql;
    Make<LongLivedWindow> pagedResults; // Tzapwyb
    Make<LongLivedWindow> htmlExport; // Tdbexpf
    // Created when needed.
    Make<LinkChecker> linkChecker;
    Make<DiagramWindow> diagram;

    // Dialogs that live for one command.
    // Tevents_frm.attr_getattr: " name=value..." or "" (Cancel).
    std::function<QString(Tfrm_mainfrm&, const QString& tag)> tagAttributes;
    // Tcss_editor.css_getofrotag: the edited style, or the given one.
    std::function<QString(Tfrm_mainfrm&, const QString& style)> cssEditor;
    // Tcolorfrm: Label2's text ("#RRGGBB") on OK, nothing on Cancel.
    std::function<std::optional<QString>(Tfrm_mainfrm&)> colorPalette;
    // Tfdocinfo.LoadFileInfo(path), shown modally.
    std::function<void(Tfrm_mainfrm&, const QString& path)> documentInfo;
    // Timport_csv, shown modally.
    std::function<void(Tfrm_mainfrm&)> csvImport;
    // Tszablony_generatoryfrm, shown modally.
    std::function<void(Tfrm_mainfrm&)> newFromTemplate;
    // Taktualizacja: template file and its link list, shown modally.
    std::function<void(Tfrm_mainfrm&, const QString& templatePath, const QStringList& links)> templateUpdate;
    // Tfrm_setfrm, shown modally.
    std::function<void(Tfrm_mainfrm&)> settingsDialog;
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
    void SpeedButton1Click() override { }
};

class InertUserElements : public UserElements {
public:
    void LoadMacroCategories() override { }
    void macros_categoryChange() override { }
};

class InertTagEditorPanel : public TagEditorPanel {
public:
    void EditorDblClick() override { }
};

class InertMySqlPanel : public MySqlPanel {
public:
    void setDocumentControlsEnabled(bool) override { }
    void tbs_resultsEnter() override { }
};
