/*
 * Adds one step to the entry points: when the command table is built, it makes a SearchCommands
 * object under the table and hands the table its handler rows.
 */
#include "editor/search/searchbridge.h"

#include "editor/search/searchcommands.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"

void InstallSearchCommands(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        // Lives as long as the table.
        auto* commands = new SearchCommands(services, &table);
        commands->setObjectName(QStringLiteral("searchCommands"));
        table.setHandlers(commands, SearchCommands::handlers());
    });
}
