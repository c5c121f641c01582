#include "editor/dialogs/scripts/scriptsbridge.h"

#include "editor/window/commandtable.h"
#include "editor/dialogs/scripts/mediadialogs.h"
#include "editor/dialogs/scripts/scriptdialogs.h"
#include "editor/window/entrypoints.h"

void InstallScriptDialogs(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandler(QStringLiteral("ToolbarButton9746Click"), [&services] { ScriptDialog::insertScript(services); });
        table.setHandler(QStringLiteral("ToolbarButton9747Click"),
                         [&services] { WindowOpenDialog::insertWindowOpen(services); });
        table.setHandler(QStringLiteral("ToolbarButton9748Click"),
                         [&services] { DialogCallDialog::insertDialogCall(services); });
        table.setHandler(QStringLiteral("ToolbarButton9750Click"), [&services] { SoundDialog::insertSound(services); });
        table.setHandler(QStringLiteral("ToolbarButton9751Click"), [&services] { FlashDialog::insertFlash(services); });
        table.setHandler(QStringLiteral("ToolbarButton9752Click"), [&services] { RuleDialog::insertRule(services); });
    });
}
