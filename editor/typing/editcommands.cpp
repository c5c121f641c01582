/*
 * Runs edit and view commands on the current document's editor. Every command goes through
 * onEditor, so with no current editor it does nothing. The one exception is toggleLineNumbers,
 * which still flips the stored setting.
 */
#include "editor/typing/editcommands.h"

#include "editor/services/editorservices.h"
#include "editor/services/settings.h"
#include "editor/text/documenteditor.h"

namespace EditCommands {

namespace {

template <typename Fn>
void onEditor(EditorServices& services, Fn fn)
{
    // The single null check shared by every command below.
    if (DocumentEditor* e = services.CurrentEditor())
        fn(*e);
}

} // namespace

void undo(EditorServices& s)
{
    onEditor(s, [](DocumentEditor& e) { e.undo(); });
}
void redo(EditorServices& s)
{
    onEditor(s, [](DocumentEditor& e) { e.redo(); });
}
void cut(EditorServices& s)
{
    onEditor(s, [](DocumentEditor& e) { e.cut(); });
}
void copy(EditorServices& s)
{
    onEditor(s, [](DocumentEditor& e) { e.copy(); });
}
void paste(EditorServices& s)
{
    onEditor(s, [](DocumentEditor& e) { e.paste(); });
}
void deleteSelection(EditorServices& s)
{
    onEditor(s, [](DocumentEditor& e) { e.deleteSelection(); });
}
void selectAll(EditorServices& s)
{
    onEditor(s, [](DocumentEditor& e) { e.selectAll(); });
}

void toggleLineNumbers(EditorServices& s)
{
    // The setting is flipped by reference before the editor check, so it changes even with no
    // editor open and applies to editors shown later.
    bool& on = s.settings().ShowLineNumbers;
    on = !on;
    // The new value is captured, so the gutter matches the setting rather than flipping on its
    // own.
    onEditor(s, [on](DocumentEditor& e) { e.setLineNumbersVisible(on); });
}

void toggleColumnMode(EditorServices& s)
{
    // The mode is read from and written to the editor itself, not kept in the settings.
    onEditor(s, [](DocumentEditor& e) { e.setColumnSelectionMode(!e.columnSelectionMode()); });
}

void setBookmark(EditorServices& s, int n)
{
    onEditor(s, [n](DocumentEditor& e) { e.setBookmark(n); });
}

void gotoBookmark(EditorServices& s, int n)
{
    onEditor(s, [n](DocumentEditor& e) {
        // Focus goes back to the editor after the jump, so typing can continue there.
        e.gotoBookmark(n);
        e.setFocus();
    });
}

} // namespace EditCommands
