#include "editor/database/databasebridge.h"

#include "editor/database/mysqlpanel.h"
#include "editor/database/querybuilderdialog.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"
#include "editor/window/mainwindow.h"
#include "platform/ui/modal.h"

namespace {

class PanelEntry : public MySqlPanel {
public:
    PanelEntry(MainWindow& main)
        : m_panel(new DatabasePanel(main.mysqlPage(), main.sqlResultsPage(), main.services()))
    {
    }
    void setDocumentControlsEnabled(bool enabled) override { m_panel->setDocumentControlsEnabled(enabled); }
    void resultsPageShown() override { m_panel->resultsPageShown(); }

private:
    // Owned by its page, like the widgets it put there.
    DatabasePanel* m_panel;
};

// Tzapwyb and Tdbexpf as the program makes them at start: each use of the
// generator or the export opens a new one, so these hold nothing.
class StartWindow : public LongLivedWindow { };

} // namespace

void InstallDatabase(EntryPoints& entryPoints)
{
    entryPoints.mysql = [](MainWindow& main) -> std::unique_ptr<MySqlPanel> {
        return std::make_unique<PanelEntry>(main);
    };
    entryPoints.pagedResults = [](MainWindow&) -> std::unique_ptr<LongLivedWindow> {
        return std::make_unique<StartWindow>();
    };
    entryPoints.htmlExport = [](MainWindow&) -> std::unique_ptr<LongLivedWindow> {
        return std::make_unique<StartWindow>();
    };
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        table.setHandlers(&services, {{"ToolbarButton9755Click", [](EditorServices& s) {
                                           QueryBuilderDialog dialog(s, s.dialogParent());
                                           Modal::exec(&dialog);
                                       }}});
    });
}
