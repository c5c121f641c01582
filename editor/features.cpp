#include "editor/features.h"

#include "editor/database/databasebridge.h"
#include "editor/dialogs/dialogsbridge.h"
#include "editor/dialogs/elements/elementsbridge.h"
#include "editor/dialogs/forms/formsbridge.h"
#include "editor/dialogs/markup/markupbridge.h"
#include "editor/dialogs/scripts/scriptsbridge.h"
#include "editor/help/helpbridge.h"
#include "editor/site/cssbridge.h"

void InstallFeatures(EntryPoints& entryPoints)
{
    InstallHelpWindow(entryPoints);
    InstallDialogs(entryPoints);
    InstallMarkupDialogs(entryPoints);
    InstallUserElements(entryPoints);
    InstallFormDialogs(entryPoints);
    InstallScriptDialogs(entryPoints);
    InstallDatabase(entryPoints);
    InstallCssEditor(entryPoints);
}
