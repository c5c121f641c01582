/*
 * Registers a factory that builds the tag editor panel for a main window. The factory hands
 * TagEditor the window's widgets, a function that shows its page, and a palette function that
 * returns no colour when the window's entry points have none. The panel binds five toolbar command
 * keys to loading fixed tag names. It also moves the F5 edit-tag action onto the window under an
 * enabling rule. The lambdas capture the window by reference, so it must outlive the panel.
 */
#include "editor/tageditor/tageditorbridge.h"

#include "editor/tageditor/tageditor.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"
#include "editor/window/mainwindow.h"
#include "platform/ui/actions.h"

#include <QAction>
#include <QTabWidget>

#include <vector>

namespace {

class MainTagEditorPanel : public TagEditorPanel {
public:
    explicit MainTagEditorPanel(MainWindow& w)
        : m_editor(w.services(),
                   {w.tagEditorPage(), w.tagBoxPanel(), w.tagBox(), w.doubleClickBox(), w.autoUpdateBox(),
                    [&w] { w.leftPages()->setCurrentWidget(w.tagEditorPage()); },
                    [&w]() -> std::optional<QString> {
                        const auto& palette = w.entryPointsInUse().colorPalette;
                        return palette ? palette(w.services()) : std::nullopt;
                    }})
    {
        // Each command key loads its tag through loadFromButton, which loads the lowercase name,
        // e.g. "TABLE" loads "table".
        const std::pair<const char*, const char*> buttons[] = {
            {"ToolbarButton9734Click", "TABLE"},
            {"ToolbarButton9735Click", "CAPTION"},
            {"ToolbarButton9736Click", "TD"},
            {"ToolbarButton9737Click", "TR"},
            {"ToolbarButton9757Click", "APPLET"},
        };
        std::vector<CommandTable::Handler<TagEditor>> handlers;
        for (const auto& [key, tag] : buttons)
            handlers.push_back({QString::fromLatin1(key),
                                [tag = QString::fromLatin1(tag)](TagEditor& editor) { editor.loadFromButton(tag); }});
        w.commands().setHandlers(&m_editor, handlers);
        QAction* editTag = m_editor.editTagAction();
        editTag->setParent(&w); // the window's enabling rules outlive the panel
        w.addAction(editTag);
        // The action is both added to the window, so its shortcut works there, and registered with
        // the rule that decides when it is enabled.
        w.actions().add(editTag, [&w] { return w.documentOnEditPage(); });
    }
    void editorDoubleClicked() override { m_editor.EditorDblClick(); }

private:
    TagEditor m_editor;
};

} // namespace

void InstallTagEditor(EntryPoints& entryPoints)
{
    entryPoints.tagEditor = [](MainWindow& w) -> std::unique_ptr<TagEditorPanel> {
        return std::make_unique<MainTagEditorPanel>(w);
    };
}
