#include "editor/features.h"

#include "editor/database/databasebridge.h"
#include "editor/dialogs/dialogsbridge.h"
#include "editor/dialogs/elements/elementsbridge.h"
#include "editor/dialogs/frames/framesbridge.h"
#include "editor/dialogs/markup/markupbridge.h"
#include "editor/dialogs/tables/tablesbridge.h"
#include "editor/help/helpbridge.h"
#include "editor/site/cssbridge.h"

void InstallFeatures(EntryPoints& entryPoints)
{
    InstallHelpWindow(entryPoints);
    InstallDialogs(entryPoints);
    InstallMarkupDialogs(entryPoints);
    InstallTableDialogs(entryPoints);
    InstallFrameDialogs(entryPoints);
    InstallUserElements(entryPoints);
    InstallDatabase(entryPoints);
    InstallCssEditor(entryPoints);
}
