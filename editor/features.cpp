#include "editor/features.h"

#include "editor/database/databasebridge.h"
#include "editor/dialogs/dialogsbridge.h"
#include "editor/help/helpbridge.h"

void InstallFeatures(EntryPoints& entryPoints)
{
    InstallHelpWindow(entryPoints);
    InstallDialogs(entryPoints);
    InstallDatabase(entryPoints);
}
