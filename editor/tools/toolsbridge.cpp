#include "editor/tools/toolsbridge.h"

#include "editor/site/documentinfodialog.h"
#include "editor/tools/sideprograms.h"
#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"

#include <vector>

// Adds one registration callback to the entry points. When it runs with a command table and
// services, it binds command keys to actions. Most keys launch a side program without arguments;
// the rest start validation or the document information dialog.
void InstallSidePrograms(EntryPoints& entryPoints)
{
    // The callback runs later with the table and services it receives; nothing is bound when
    // InstallSidePrograms itself is called.
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
        // Several keys may name the same program: three start Pomrel and two the find-in-files
        // tool.
        const struct {
            const char* key;
            const char* program;
        } plain[] = {
            {"GIFWEAVE1Click", SidePrograms::Gifweave},
            {"PublikowaniestronyFTP1Click", SidePrograms::Sitepush},
            {"ekstformatownyweWYSIWYG1Click", SidePrograms::Pomrel},
            {"Pomrel10edytorekWYSIWYG1Click", SidePrograms::Pomrel},
            {"RichTextrtf1Click", SidePrograms::Pomrel},
            {"WalidacjaiporzdkowanieHTMLSprucel1Click", SidePrograms::Sprucel},
            {"Znajdzamiewplikach1Click", SidePrograms::FindInFiles},
            {"Szukanieizamianawplikach1Click", SidePrograms::FindInFiles},
        };
        std::vector<CommandTable::Handler<EditorServices>> handlers;
        for (const auto& p : plain)
            handlers.push_back({QString::fromLatin1(p.key), [program = QString::fromLatin1(p.program)](EditorServices& s) {
                                    SidePrograms::start(s, program);
                                }});
        // Both keys lead to the same validation, which first checks that the document is saved.
        for (const char* key : {"Walidacjakodu1Click", "ToolbarButton9758Click"})
            handlers.push_back({QString::fromLatin1(key), [](EditorServices& s) { SidePrograms::validateDocument(s); }});
        for (const char* key : {"ToolbarButton9731Click", "dinfoExecute"})
            handlers.push_back({QString::fromLatin1(key), [](EditorServices& s) { DocumentInfoDialog::showFor(s); }});
        // The handlers take effect only through setHandlers, together with the services they act
        // on.
        table.setHandlers(&services, handlers);
    });
}
