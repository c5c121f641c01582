#include "editor/markup/markupcommandsbridge.h"

#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"
#include "editor/markup/markupcommands.h"

void InstallMarkupCommands(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        // Lives as long as the table.
        auto* commands = new MarkupCommands(services, &table);
        for (const QString& key : MarkupCommands::keys())
            table.setHandler(key, [commands, key, &table] {
                const Command* row = table.runningRow();
                commands->run(key, row && row->caption ? QString::fromUtf8(row->caption) : QString());
            });
        for (const QString& key : MarkupCommands::conditionalKeys())
            table.setCondition(key, [commands, key] { return commands->available(key); });
    });
}
