/*
 * Adds one installer to the entry points' command list. When that installer runs, it turns each
 * row of dialogLaunchers() into a handler named by the row's handler text and hands all of them to
 * the table, bound to the given services.
 */
#include "editor/dialogs/markup/markupbridge.h"

#include "editor/dialogs/launchers.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"

#include <vector>

void InstallMarkupDialogs(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        std::vector<CommandTable::Handler<EditorServices>> handlers;
        for (const DialogLauncher& launcher : dialogLaunchers())
            handlers.push_back({QString::fromLatin1(launcher.handler), launcher.run});
        table.setHandlers(&services, handlers);
    });
}
