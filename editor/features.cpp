/*
 * Gathers every feature's installer into one call that fills a given EntryPoints before a main
 * window is built from it. Each Install function comes from its feature's bridge header and may
 * set that feature's window makers and dialog functions or add registrars to `commands`.
 */
#include "editor/features.h"

#include "editor/database/databasebridge.h"
#include "editor/diagram/diagrambridge.h"
#include "editor/dialogs/dialogsbridge.h"
#include "editor/dialogs/elements/elementsbridge.h"
#include "editor/dialogs/forms/formsbridge.h"
#include "editor/dialogs/frames/framesbridge.h"
#include "editor/dialogs/markup/markupbridge.h"
#include "editor/dialogs/pickers/pickersbridge.h"
#include "editor/dialogs/scripts/scriptsbridge.h"
#include "editor/dialogs/tables/tablesbridge.h"
#include "editor/help/helpbridge.h"
#include "editor/markup/markupcommandsbridge.h"
#include "editor/preview/previewbridge.h"
#include "editor/search/searchbridge.h"
#include "editor/settingsdialog/settingsbridge.h"
#include "editor/site/cssbridge.h"
#include "editor/site/linkcheckerbridge.h"
#include "editor/site/sitebridge.h"
#include "editor/tageditor/tageditorbridge.h"
#include "editor/tools/toolsbridge.h"
#include "editor/typing/typingbridge.h"

void InstallFeatures(EntryPoints& entryPoints)
{
    // The calls run in this order. Where two installers set the same field, the later one wins.
    // Registrars appended to `commands` keep this order, and the main window runs them one after
    // another at the end of its construction.
    InstallHelpWindow(entryPoints);
    InstallDialogs(entryPoints);
    InstallMarkupDialogs(entryPoints);
    InstallTableDialogs(entryPoints);
    InstallFrameDialogs(entryPoints);
    InstallUserElements(entryPoints);
    InstallFormDialogs(entryPoints);
    InstallScriptDialogs(entryPoints);
    InstallDatabase(entryPoints);
    InstallCssEditor(entryPoints);
    InstallSite(entryPoints);
    InstallMarkupCommands(entryPoints);
    InstallSearchCommands(entryPoints);
    InstallSettingsDialog(entryPoints);
    InstallPreview(entryPoints);
    InstallSidePrograms(entryPoints);
    InstallLinkChecker(entryPoints);
    InstallDiagram(entryPoints);
    InstallPickers(entryPoints);
    InstallTypingAids(entryPoints);
    InstallTagEditor(entryPoints);
}
