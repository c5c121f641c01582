/*
 * Registers the four picker launchers as named command handlers. The callback pushed onto the
 * entry points' command list receives a command table and the editor services, and binds each
 * action name to one function in Pickers.
 */
#include "editor/dialogs/pickers/pickersbridge.h"

#include "editor/dialogs/pickers/pickerwindows.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"

void InstallPickers(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        // Each handler is a lambda with no captures that takes the services as its argument.
        table.setHandlers(&services,
                          {
                              {"ToolbarButton9749Click", [](EditorServices& s) { Pickers::showScriptElements(s); }},
                              {"Znakispecjalne1Click", [](EditorServices& s) { Pickers::showSpecialCharacters(s); }},
                              {"ToolbarButton9753Click", [](EditorServices& s) { Pickers::runFastScripts(s); }},
                              {"ToolbarButton9754Click", [](EditorServices& s) { Pickers::runPhpFunctions(s); }},
                          });
    });
}
