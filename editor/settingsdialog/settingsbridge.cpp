#include "editor/settingsdialog/settingsbridge.h"

#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"
#include "editor/services/editorservices.h"
#include "editor/settingsdialog/settingsdialog.h"
#include "platform/ui/modal.h"

void InstallSettingsDialog(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandler(QStringLiteral("Konfiguracjaprogramu1Click"), [&services] {
            SettingsDialog dialog(services, services.dialogParent());
            Modal::exec(&dialog);
        });
    });
}
