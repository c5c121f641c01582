#include "editor/dialogs/forms/formsbridge.h"

#include "editor/window/commandtable.h"
#include "editor/dialogs/forms/formcontroldialogs.h"
#include "editor/dialogs/forms/formeditor.h"
#include "editor/dialogs/forms/listsdialog.h"
#include "editor/window/entrypoints.h"

void InstallFormDialogs(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandler(QStringLiteral("ToolbarButton9742Click"), [&services] { FormEditorDialog::insertForm(services); });
        table.setHandler(QStringLiteral("ToolbarButton9743Click"), [&services] { TextareaDialog::insertTextarea(services); });
        table.setHandler(QStringLiteral("ToolbarButton9744Click"), [&services] { SelectDialog::insertSelect(services); });
        table.setHandler(QStringLiteral("ToolbarButton9745Click"), [&services] { ListsDialog::insertList(services); });
    });
}
