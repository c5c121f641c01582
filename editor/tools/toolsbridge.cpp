#include "editor/tools/toolsbridge.h"

#include "editor/window/commandtable.h"
#include "editor/window/entrypoints.h"
#include "editor/site/documentinfodialog.h"
#include "editor/tools/sideprograms.h"

void InstallSidePrograms(EntryPoints& entryPoints)
{
    entryPoints.commands.push_back([](CommandTable& table, EditorServices& services) {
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
        for (const auto& p : plain)
            table.setHandler(QString::fromLatin1(p.key), [&services, program = QString::fromLatin1(p.program)] {
                SidePrograms::start(services, program);
            });
        for (const char* key : {"Walidacjakodu1Click", "ToolbarButton9758Click"})
            table.setHandler(QString::fromLatin1(key), [&services] { SidePrograms::validateDocument(services); });
        for (const char* key : {"ToolbarButton9731Click", "dinfoExecute"})
            table.setHandler(QString::fromLatin1(key), [&services] { DocumentInfoDialog::showFor(services); });
    });
}
