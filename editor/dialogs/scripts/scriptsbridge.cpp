/*
 * Adds one command installer to the entry points. When it runs with a CommandTable and
 * EditorServices, it binds six toolbar click names to the static insert functions of the script
 * and media dialogs.
 */
#include "editor/dialogs/scripts/scriptsbridge.h"

#include "editor/dialogs/scripts/mediadialogs.h"
#include "editor/dialogs/scripts/scriptdialogs.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"

void InstallScriptDialogs(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        // Each handler forwards the services it receives to its dialog, so no dialog is built
        // until its button is clicked.
        table.setHandlers(&services,
                          {
                              {"ToolbarButton9746Click", [](EditorServices& s) { ScriptDialog::insertScript(s); }},
                              {"ToolbarButton9747Click", [](EditorServices& s) { WindowOpenDialog::insertWindowOpen(s); }},
                              {"ToolbarButton9748Click", [](EditorServices& s) { DialogCallDialog::insertDialogCall(s); }},
                              {"ToolbarButton9750Click", [](EditorServices& s) { SoundDialog::insertSound(s); }},
                              {"ToolbarButton9751Click", [](EditorServices& s) { FlashDialog::insertFlash(s); }},
                              {"ToolbarButton9752Click", [](EditorServices& s) { RuleDialog::insertRule(s); }},
                          });
    });
}
