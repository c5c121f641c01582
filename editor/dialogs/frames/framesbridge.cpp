/*
 * Adds one installer to the entry points' command list. When it runs on a CommandTable, it binds
 * four toolbar handler keys, each calling the static run of the frames editor or of the FRAMESET,
 * FRAME or IFRAME dialog with the services passed in.
 */
#include "editor/dialogs/frames/framesbridge.h"

#include "editor/dialogs/frames/framedialogs.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"

void InstallFrameDialogs(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandlers(&services,
                          {
                              {"ToolbarButton9738Click", [](EditorServices& s) { FramesEditorDialog::run(s); }},
                              {"ToolbarButton9739Click", [](EditorServices& s) { FramesetDialog::run(s); }},
                              {"ToolbarButton9740Click", [](EditorServices& s) { FrameDialog::run(s); }},
                              {"ToolbarButton9741Click", [](EditorServices& s) { IframeDialog::run(s); }},
                          });
    });
}
