/*
 * Registers a command factory that binds the "Konfiguracjaprogramu1Click" handler on the given
 * services, so the command opens the settings dialog.
 */
#include "editor/settingsdialog/settingsbridge.h"

#include "editor/services/editorservices.h"
#include "editor/settingsdialog/settingsdialog.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"
#include "platform/ui/modal.h"

void InstallSettingsDialog(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandlers(&services, {{"Konfiguracjaprogramu1Click", [](EditorServices& s) {
                                           // The dialog lives on the stack and parents to the
                                           // services' dialog parent; the handler ends only when
                                           // the modal run returns.
                                           SettingsDialog dialog(s, s.dialogParent());
                                           Modal::exec(&dialog);
                                       }}});
    });
}
