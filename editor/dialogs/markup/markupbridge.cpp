#include "editor/dialogs/markup/markupbridge.h"

#include "editor/commandtable.h"
#include "editor/dialogs/markup/imagedialog.h"
#include "editor/entrypoints.h"

void InstallMarkupDialogs(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandler(QStringLiteral("ToolbarButton9712Click"), [&services] { ImageDialog::insertImage(services); });
    });
}
