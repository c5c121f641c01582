#include "editor/dialogs/pickers/pickersbridge.h"

#include "editor/window/commandtable.h"
#include "editor/dialogs/pickers/pickerwindows.h"
#include "editor/window/entrypoints.h"

void InstallPickers(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandler(QStringLiteral("ToolbarButton9749Click"), [&services] { Pickers::showScriptElements(services); });
        table.setHandler(QStringLiteral("Znakispecjalne1Click"), [&services] { Pickers::showSpecialCharacters(services); });
        table.setHandler(QStringLiteral("ToolbarButton9753Click"), [&services] { Pickers::runFastScripts(services); });
        table.setHandler(QStringLiteral("ToolbarButton9754Click"), [&services] { Pickers::runPhpFunctions(services); });
    });
}
