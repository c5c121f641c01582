#pragma once

#include "editor/services/commandhandler.h"
#include "editor/services/glyphs.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

// When a command may run, besides the document commands' switch.
enum class Enabling {
    Always,
    // A document is open and the code page is shown.
    EditPage,
    // The current document is modified.
    Modified,
    // EditPage, and the current editor can undo, redo, has a selection, can paste.
    CanUndo,
    CanRedo,
    Selection,
    CanPaste,
};

// One row of the command table: a menu item, a toolbar button, or both.
struct Command {
    const char* name; // objectName of the menu item (or of the only button)
    const char* menu = nullptr; // "&Widok/&Paski narzędzi"; nullptr: toolbar only
    const char* caption = nullptr;
    const char* shortcut = nullptr;
    const char* toolbar = nullptr; // "tlb_main"; nullptr: menu only
    const char* hint = nullptr;
    std::optional<Glyphs::Glyph> glyph = std::nullopt;
    const char* handler = nullptr; // "ToolbarButton9711Click"
    Enabling enabling = Enabling::Always;
    // A document command: off while no document is open
    // (DisableDocumentControls), whatever its enabling.
    bool document = false;
    bool checkable = false;
    const char* button = nullptr; // objectName of the toolbar button when the row has both
    // The editor with the focus does this command's key itself (undo, the
    // clipboard, select all), so the key works before the idle enabling has
    // caught up with the typing.
    bool editorKey = false;
    // The menu's default item, drawn in bold.
    bool defaultItem = false;
};

// A menu or a toolbar that is switched off as a whole while no document is
// open (one of the two is set).
struct DocumentSwitched {
    const char* menu = nullptr; // caption of a main menu: "&Ogonki"
    const char* toolbar = nullptr; // objectName: "tlb_mm"
};

// Every menu item and toolbar button of the main window comes from this one
// table. A handler is looked up when the command runs, among the functions
// registered for its key (by the window and the features' registrars); a
// row nobody registered does nothing (it stands on the not-built list,
// editor/notbuilt.h).
class CommandTable : public QObject {
    Q_OBJECT
public:
    // The ten menus, left to right.
    static const QStringList MenuCaptions;
    static std::span<const Command> rows();
    // The menus and toolbars that follow the document commands as a whole.
    static std::span<const DocumentSwitched> documentSwitched();

    struct Item {
        QAction* action;
        const Command* row;
        bool onToolbar;
    };

    CommandTable(QMainWindow* window, QMenuBar* bar, const QHash<QString, QToolBar*>& toolbars);

    // The menu at a path of captions ("&Plik/Otwórz po&nownie"), made when
    // missing. A path that starts with "menu_" is a popup menu of that name
    // ("menu_doc"), on no menu bar.
    QMenu* menu(const QString& path);
    const QList<Item>& items() const { return m_items; }
    QAction* action(const QString& objectName) const;

    // One row's handler without an owner object: a row emptied when its
    // owner goes, a test's stand-in. Features register with setHandlers.
    void setHandler(const QString& handler, std::function<void()> fn);

    // A feature's rows at once: row key, what runs on its object and what
    // the row needs besides its enabling, the object outliving the table.
    template <typename T>
    using Handler = CommandHandler<T>;
    template <typename T>
    void setHandlers(T* object, std::initializer_list<Handler<T>> handlers)
    {
        setHandlers<T>(object, std::span<const Handler<T>>(handlers.begin(), handlers.size()));
    }
    template <typename T, typename Rows>
    void setHandlers(T* object, const Rows& handlers)
    {
        for (const Handler<T>& h : handlers) {
            setHandler(h.key, [object, run = h.run] { run(*object); });
            if (h.available)
                m_conditions.insert(h.key, [object, available = h.available] { return available(*object); });
            else
                m_conditions.remove(h.key);
        }
    }
    bool hasHandler(const QString& handler) const;
    // Whether the handler's owner has what its rows need (true for a row
    // registered without a condition).
    bool conditionHolds(const QString& handler) const;
    // The row whose menu item or button runs now (one handler serving
    // several items reads its caption); nullptr outside such a run.
    const Command* runningRow() const { return m_running; }
    // Runs a handler through the error box; false when nothing handles it yet.
    bool run(const QString& handler);

protected:
    // Settles a key that several owners of the window take at once: see
    // settleSharedKey.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* make(const Command& row, bool onToolbar);
    // A command's key wins over a menu-bar mnemonic and any other mnemonic on
    // the same letter; else the first menu of the bar with that mnemonic
    // opens. Without this Qt takes turns among them, and a command's turn
    // does nothing ("Ambiguous shortcut overload").
    bool settleSharedKey(const QKeySequence& key);

    QMainWindow* m_window;
    QMenuBar* m_bar;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, std::function<bool()>> m_conditions;
    const Command* m_running = nullptr;
    QList<Item> m_items;
};
