#include "editor/features.h"

#include "editor/database/databasebridge.h"
#include "editor/dialogs/dialogsbridge.h"
#include "editor/help/helpbridge.h"
#include "editor/markup/markupbridge.h"
#include "editor/preview/previewbridge.h"
#include "editor/search/searchbridge.h"
#include "editor/settingsdialog/settingsbridge.h"

void InstallFeatures(EntryPoints& entryPoints)
{
    // First: it readies the browser for every web view.
    InstallPreview(entryPoints);
    InstallHelpWindow(entryPoints);
    InstallDialogs(entryPoints);
    InstallDatabase(entryPoints);
    InstallMarkupCommands(entryPoints);
    InstallSearchCommands(entryPoints);
    InstallSettingsDialog(entryPoints);
}
