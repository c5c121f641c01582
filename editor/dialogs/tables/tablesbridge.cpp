#include "editor/dialogs/tables/tablesbridge.h"

#include "editor/window/commandtable.h"
#include "editor/dialogs/markup/fontdialogs.h"
#include "editor/dialogs/markup/imagedialog.h"
#include "editor/dialogs/markup/linkdialogs.h"
#include "editor/dialogs/tables/tabledialogs.h"
#include "editor/window/entrypoints.h"

namespace {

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
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandler(QStringLiteral("ToolbarButton9732Click"), [&services] { QuickTableDialog::run(services); });
        table.setHandler(QStringLiteral("ToolbarButton9733Click"),
                         [&services] { TableEditorDialog::run(services, cellSources()); });
        table.setHandler(QStringLiteral("abeleCSV1Click"), [&services] { CsvImportDialog::run(services); });
    });
}
