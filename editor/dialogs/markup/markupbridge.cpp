#include "editor/dialogs/markup/markupbridge.h"

#include "editor/window/commandtable.h"
#include "editor/dialogs/launchers.h"
#include "editor/window/entrypoints.h"

void InstallMarkupDialogs(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        for (const DialogLauncher& launcher : dialogLaunchers())
            table.setHandler(QString::fromLatin1(launcher.handler), [&services, run = launcher.run] { run(services); });
    });
}
