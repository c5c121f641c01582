/*
 * Implements the help menu's command handlers. handlers() returns a static table that maps menu
 * row keys to member functions, which the main window's command table binds to one HelpMenu. Each
 * handler does one of three things: opens a file under the data folder "pomoc" or a configured
 * address through the shell, asks the main window to show a help page by name, or runs a modal
 * dialog. The browser is held by QPointer, so the additional tools dialog gets null once the
 * browser is gone.
 */
#include "editor/help/helpmenu.h"

#include "editor/help/additionaltools.h"
#include "editor/help/authorbox.h"
#include "editor/help/helpbrowser.h"
#include "platform/core/datapaths.h"
#include "platform/ui/modal.h"
#include "platform/ui/shell.h"

#include <QUrl>

namespace {

// rest is a path relative to the pomoc folder, such as "html/index.htm", opened through the shell.
void openLocal(const QString& rest) { Shell::open(DataPaths::data(QStringLiteral("pomoc/") + rest)); }

} // namespace

// Joins the hosting name and the host part of the hosting address with " - "; an address with no
// host leaves the name followed by " - ".
QString HelpMenu::hostingCaption(const HelpAddresses& addresses)
{
    return addresses.hostingName + QStringLiteral(" - ") + QUrl(addresses.hosting).host();
}

HelpMenu::HelpMenu(HelpBrowser* help, std::function<void(const QString&)> showHelp, QObject* parent, HelpAddresses addresses)
    : QObject(parent)
    , m_help(help)
    , m_showHelp(std::move(showHelp))
    , m_addresses(std::move(addresses))
{
}

std::span<const CommandHandler<HelpMenu>> HelpMenu::handlers()
{
    // Static, so the table lives for the whole program and the returned span never dangles.
    static const CommandHandler<HelpMenu> rows[] = {
        {"Pomoc2Click", &HelpMenu::showHelpContents},
        {"SamouczekprogramuKestrune1Click", &HelpMenu::openTutorial},
        {"KursHTML1Click", &HelpMenu::openHtmlCourse},
        {"KursHTMLVerdany1Click", &HelpMenu::openVerdanaCourse},
        {"ManualPHPeng1Click", &HelpMenu::openPhpManual},
        {"Kursyiprzewodniki1Click", &HelpMenu::showAllGuides},
        {"HostingdlaCiebie1Click", &HelpMenu::openHosting},
        {"StronaWWWprogramu1Click", &HelpMenu::openHomePage},
        {"PomocOnLine1Click", &HelpMenu::openOnlineHelp},
        {"Forumuytkownikw1Click", &HelpMenu::openForum},
        {"Uaktualnieniaitp1Click", &HelpMenu::openUpdates},
        {"MagazynNullpress1Click", &HelpMenu::openMagazine},
        {"Licencja1Click", &HelpMenu::showLicence},
        {"Oautorze1Click", &HelpMenu::showAuthorBox},
        {"Dodatkowe1Click", &HelpMenu::showAdditionalTools},
    };
    return rows;
}

void HelpMenu::showHelpContents() { m_showHelp(QStringLiteral("pomoc.html")); }
void HelpMenu::openTutorial() { openLocal(QStringLiteral("kestrune.pdf")); }
void HelpMenu::openHtmlCourse() { openLocal(QStringLiteral("html/index.htm")); }
void HelpMenu::openVerdanaCourse() { openLocal(QStringLiteral("kurshtml/index.htm")); }
void HelpMenu::openPhpManual() { openLocal(QStringLiteral("php/index.html")); }
void HelpMenu::showAllGuides() { m_showHelp(QStringLiteral("kursy.html")); }
void HelpMenu::openHosting() { Shell::open(m_addresses.hosting); }
void HelpMenu::openHomePage() { Shell::open(m_addresses.home); }
void HelpMenu::openOnlineHelp() { Shell::open(m_addresses.onlineHelp); }
void HelpMenu::openForum() { Shell::open(m_addresses.forum); }
void HelpMenu::openUpdates() { Shell::open(m_addresses.updates); }
void HelpMenu::openMagazine() { Shell::open(m_addresses.magazine); }
void HelpMenu::showLicence() { m_showHelp(QStringLiteral("licencja.html")); }

void HelpMenu::showAuthorBox()
{
    // A local dialog with no parent: it exists only for the modal run and is destroyed when the
    // handler returns.
    AuthorBox box(m_addresses);
    Modal::exec(&box);
}

void HelpMenu::showAdditionalTools()
{
    // m_help converts to a raw pointer here and is null if the browser has been destroyed.
    AdditionalToolsDialog tools(m_help, m_addresses);
    Modal::exec(&tools);
}
