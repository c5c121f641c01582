/*
 * Connects the CSS editor to the main window in two ways. It sets the entry point that edits one
 * field's style and returns the result. It also registers the handlers for the style-sheet and
 * style-for-tag toolbar commands.
 */
#include "editor/site/cssbridge.h"

#include "editor/site/csseditor.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"

void InstallCssEditor(EntryPoints& entryPoints)
{
    entryPoints.cssEditor = [](EditorServices& services, const QString& style) {
        // Gives back the edited style, or the original style unchanged if the editor was
        // cancelled.
        return CssEditor::editFieldStyle(services, style);
    };
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandlers(&services,
                          {
                              {"ToolbarButton9715Click", [](EditorServices& s) { CssEditor::editStyleSheet(s); }},
                              {"ToolbarButton9716Click", [](EditorServices& s) { CssEditor::editForTag(s); }},
                          });
    });
}
