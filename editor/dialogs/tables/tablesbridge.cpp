/*
 * Binds three command names to the table dialogs. The table editor is given the image, link and
 * font dialogs as the sources of its cell buttons.
 */
#include "editor/dialogs/tables/tablesbridge.h"

#include "editor/dialogs/markup/fontdialogs.h"
#include "editor/dialogs/markup/imagedialog.h"
#include "editor/dialogs/markup/linkdialogs.h"
#include "editor/dialogs/tables/tabledialogs.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"

namespace {

// Each getter builds its dialog on the stack for that one call and returns the text of the
// dialog's getter method. The dialog is destroyed when the getter returns.
TableCellSources cellSources()
{
    TableCellSources s;
    s.image = [](EditorServices& services) {
        ImageDialog d(services);
        return d.img_getimagedialog();
    };
    s.link = [](EditorServices& services) {
        HyperlinkDialog d(services);
        return d.a_getahref();
    };
    s.font = [](EditorServices& services) {
        FontDialog d(services);
        return d.atr_getatr();
    };
    return s;
}

} // namespace

void InstallTableDialogs(EntryPoints& entryPoints)
{
    // The lambda is stored and run later with a command table. The services it receives are passed
    // on to each handler as s.
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandlers(&services,
                          {
                              {"ToolbarButton9732Click", [](EditorServices& s) { QuickTableDialog::run(s); }},
                              {"ToolbarButton9733Click", [](EditorServices& s) { TableEditorDialog::run(s, cellSources()); }},
                              {"abeleCSV1Click", [](EditorServices& s) { CsvImportDialog::run(s); }},
                          });
    });
}
