/*
 * Wires the help window into the main window's entry points in two parts. A factory makes the help
 * window and routes its dock signals to the main window, and a command registrar makes the help
 * menu and binds its handlers. Both share a pointer slot that the factory fills; the menu copies
 * it when it is made, so the factory must run first. The QPointer becomes null if the window is
 * destroyed.
 */
#include "editor/help/helpbridge.h"

#include "editor/help/helpentry.h"
#include "editor/help/helpmenu.h"
#include "editor/window/commandtable.h"
#include "editor/window/mainwindow.h"
#include "platform/ui/errorbox.h"

#include <QAction>
#include <QPointer>

void InstallHelpWindow(EntryPoints& entryPoints, const HelpAddresses& addresses)
{
    // The window comes first; the menu's registrar, which runs after it,
    // finds it here.
    auto made = std::make_shared<QPointer<HelpBrowser>>();
    entryPoints.help = [made](MainWindow& main) -> std::unique_ptr<HelpWindow> {
        EditorServices& services = main.services();
        // The services are captured by reference, so they must outlive the help window for insert
        // links to work.
        auto entry = std::make_unique<HelpWindowEntry>([&services](const QString& text) { services.InsertText(text); });
        HelpBrowser* help = &entry->help();
        *made = help;
        QObject::connect(help, &HelpBrowser::dockRequested, help, [&main] {
            runGuarded([&main] {
                if (main.helpDocked())
                    main.undockHelp(true);
                else
                    main.dockHelp(true);
            });
        });
        QObject::connect(help, &HelpBrowser::closedWhileDocked, help,
                         [&main] { runGuarded([&main] { main.undockHelp(false); }); });
        return entry;
    };
    entryPoints.commands.push_back([made, addresses](CommandTable& table, EditorServices& services) {
        // Lives as long as the table.
        auto* menu = new HelpMenu(
            *made, [&services](const QString& page) { services.ShowHelp(page); }, &table, addresses);
        table.setHandlers(menu, HelpMenu::handlers());
        if (QAction* hosting = table.action(QStringLiteral("HostingdlaCiebie1")))
            hosting->setText(HelpMenu::hostingCaption(addresses));
    });
}
