#include "editor/help/helpbridge.h"

#include "editor/commandtable.h"
#include "editor/help/helpentry.h"
#include "editor/help/helpmenu.h"
#include "editor/kestr_mainfrm.h"

#include <QAction>

void InstallHelpWindow(EntryPoints& entryPoints, const HelpAddresses& addresses)
{
    entryPoints.help = [addresses](Tfrm_mainfrm& main) -> std::unique_ptr<HelpWindow> {
        auto entry = std::make_unique<HelpWindowEntry>([&main](const QString& text) { main.InsertText(text); });
        // Lives as long as the help window.
        auto* menu = new HelpMenu(
            &entry->help(), [&main](const QString& page) { main.ShowHelp(page); },
            &entry->help(), addresses);
        menu->registerHandlers([&main](const QString& handler, std::function<void()> fn) {
            main.commands().setHandler(handler, std::move(fn));
        });
        if (QAction* hosting = main.commands().action(QStringLiteral("HostingdlaCiebie1")))
            hosting->setText(HelpMenu::hostingCaption(addresses));
        return entry;
    };
}
