#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/pickers/pickerdata.h"

#include <QDialog>
#include <QWidget>

class EditorServices;
class QComboBox;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Tskrypty: the tree of script snippets, a tool window that stays on top and
// frees itself when closed.
class ScriptElementsWindow : public QWidget {
    Q_OBJECT
public:
    // Throws when the snippet file cannot be read. The parent only bounds its
    // life: it is a window of its own.
    explicit ScriptElementsWindow(EditorServices& services, QWidget* parent = nullptr);
    QTreeWidget* tree() const { return m_tree; }

private:
    void insertSelected();
    EditorServices& m_services;
    TabTree m_data;
    QTreeWidget* m_tree = nullptr;
};

// Tchars: the special characters; a click inserts and the window stays.
class SpecialCharactersWindow : public QWidget {
    Q_OBJECT
public:
    explicit SpecialCharactersWindow(EditorServices& services, QWidget* parent = nullptr);

private:
    EditorServices& m_services;
    QList<SpecialCharacter> m_rows;
};

// Tfastscripts: the fast scripts; a double click inserts one and closes.
class FastScriptsDialog : public QDialog {
    Q_OBJECT
public:
    explicit FastScriptsDialog(EditorServices& services, QWidget* parent = nullptr);

private:
    void insertSelected();
    EditorServices& m_services;
    QList<FastScripts::Entry> m_entries;
    QListWidget* m_list = nullptr;
};

// Taddfunct: categories of a function library and their signatures. Enter
// and "&Wstaw" insert the selected one and close, Esc closes.
class FunctionLibraryDialog : public MarkupDialog {
    Q_OBJECT
public:
    struct Setup {
        bool hasDescriptions = true;
        QString helpPage;
        QString libraryFile;
        QString caption;
    };
    FunctionLibraryDialog(EditorServices& services, Setup setup, QWidget* parent = nullptr);
    void accept() override;

private:
    void LoadCategoryFunctions();
    Setup m_setup;
    QStringList m_lines;
    QComboBox* m_categories = nullptr;
    QListWidget* m_functions = nullptr;
};

// The launchers of the toolbar buttons and the menu item.
namespace Pickers {
// The script-elements window: the open one again, else a new one.
ScriptElementsWindow* showScriptElements(EditorServices& services);
// A new special-characters window each time.
SpecialCharactersWindow* showSpecialCharacters(EditorServices& services);
void runFastScripts(EditorServices& services);
void runPhpFunctions(EditorServices& services);
} // namespace Pickers
