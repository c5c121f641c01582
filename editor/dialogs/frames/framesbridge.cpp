#include "editor/dialogs/frames/framesbridge.h"

#include "editor/window/commandtable.h"
#include "editor/dialogs/frames/framedialogs.h"
#include "editor/window/entrypoints.h"

void InstallFrameDialogs(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandler(QStringLiteral("ToolbarButton9738Click"), [&services] { FramesEditorDialog::run(services); });
        table.setHandler(QStringLiteral("ToolbarButton9739Click"), [&services] { FramesetDialog::run(services); });
        table.setHandler(QStringLiteral("ToolbarButton9740Click"), [&services] { FrameDialog::run(services); });
        table.setHandler(QStringLiteral("ToolbarButton9741Click"), [&services] { IframeDialog::run(services); });
    });
}
