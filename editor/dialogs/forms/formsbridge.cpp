/*
 * Adds one command installer to the entry points. When it runs, it binds four toolbar handler
 * names in the command table to the static insert functions of the form editor and the TEXTAREA,
 * SELECT and lists dialogs.
 */
#include "editor/dialogs/forms/formsbridge.h"

#include "editor/dialogs/forms/formcontroldialogs.h"
#include "editor/dialogs/forms/formeditor.h"
#include "editor/dialogs/forms/listsdialog.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"

void InstallFormDialogs(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        // Each handler gets the services the table passes at call time, so none of the lambdas
        // captures any state.
        table.setHandlers(&services,
                          {
                              {"ToolbarButton9742Click", [](EditorServices& s) { FormEditorDialog::insertForm(s); }},
                              {"ToolbarButton9743Click", [](EditorServices& s) { TextareaDialog::insertTextarea(s); }},
                              {"ToolbarButton9744Click", [](EditorServices& s) { SelectDialog::insertSelect(s); }},
                              {"ToolbarButton9745Click", [](EditorServices& s) { ListsDialog::insertList(s); }},
                          });
    });
}
