/*
 * Adds an entry-point step which, given a command table and services, creates MarkupCommands owned
 * by the table, supplies the running row's caption, and registers its handler rows.
 */
#include "editor/markup/markupcommandsbridge.h"

#include "editor/markup/markupcommands.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"

void InstallMarkupCommands(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        // Lives as long as the table.
        auto* commands = new MarkupCommands(services, &table);
        commands->setClickedCaption([&table] {
            const Command* row = table.runningRow();
            return row && row->caption ? QString::fromUtf8(row->caption) : QString();
        });
        table.setHandlers(commands, MarkupCommands::handlers());
    });
}
