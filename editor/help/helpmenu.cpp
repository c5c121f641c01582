#include "editor/help/helpmenu.h"

#include "editor/help/about.h"
#include "editor/help/dodatkisy.h"
#include "editor/help/helpfr.h"
#include "platform/core/datapaths.h"
#include "platform/ui/modal.h"
#include "platform/ui/shell.h"

#include <QUrl>

namespace {

void openLocal(const QString& rest) { Shell::open(DataPaths::data(QStringLiteral("pomoc/") + rest)); }

} // namespace

QString HelpMenu::hostingCaption(const HelpAddresses& addresses)
{
    return addresses.hostingName + QStringLiteral(" - ") + QUrl(addresses.hosting).host();
}

HelpMenu::HelpMenu(Thelp* help, std::function<void(const QString&)> showHelp, QObject* parent, HelpAddresses addresses)
    : QObject(parent)
    , m_help(help)
    , m_showHelp(std::move(showHelp))
    , m_addresses(std::move(addresses))
{
}

void HelpMenu::registerHandlers(const std::function<void(const QString&, std::function<void()>)>& set)
{
    const std::pair<const char*, void (HelpMenu::*)()> handlers[] = {
        {"Pomoc2Click", &HelpMenu::Pomoc2Click},
        {"SamouczekprogramuKestrune1Click", &HelpMenu::SamouczekprogramuKestrune1Click},
        {"KursHTML1Click", &HelpMenu::KursHTML1Click},
        {"KursHTMLVerdany1Click", &HelpMenu::KursHTMLVerdany1Click},
        {"ManualPHPeng1Click", &HelpMenu::ManualPHPeng1Click},
        {"Kursyiprzewodniki1Click", &HelpMenu::Kursyiprzewodniki1Click},
        {"HostingdlaCiebie1Click", &HelpMenu::HostingdlaCiebie1Click},
        {"StronaWWWprogramu1Click", &HelpMenu::StronaWWWprogramu1Click},
        {"PomocOnLine1Click", &HelpMenu::PomocOnLine1Click},
        {"Forumuytkownikw1Click", &HelpMenu::Forumuytkownikw1Click},
        {"Uaktualnieniaitp1Click", &HelpMenu::Uaktualnieniaitp1Click},
        {"MagazynNullpress1Click", &HelpMenu::MagazynNullpress1Click},
        {"Licencja1Click", &HelpMenu::Licencja1Click},
        {"Oautorze1Click", &HelpMenu::Oautorze1Click},
        {"Dodatkowe1Click", &HelpMenu::Dodatkowe1Click},
    };
    for (const auto& [name, fn] : handlers)
        set(QString::fromLatin1(name), [this, fn] { (this->*fn)(); });
}

void HelpMenu::Pomoc2Click() { m_showHelp(QStringLiteral("pomoc.html")); }
void HelpMenu::SamouczekprogramuKestrune1Click() { openLocal(QStringLiteral("kestrune.pdf")); }
void HelpMenu::KursHTML1Click() { openLocal(QStringLiteral("html/index.htm")); }
void HelpMenu::KursHTMLVerdany1Click() { openLocal(QStringLiteral("kurshtml/index.htm")); }
void HelpMenu::ManualPHPeng1Click() { openLocal(QStringLiteral("php/index.html")); }
void HelpMenu::Kursyiprzewodniki1Click() { m_showHelp(QStringLiteral("kursy.html")); }
void HelpMenu::HostingdlaCiebie1Click() { Shell::open(m_addresses.hosting); }
void HelpMenu::StronaWWWprogramu1Click() { Shell::open(m_addresses.home); }
void HelpMenu::PomocOnLine1Click() { Shell::open(m_addresses.onlineHelp); }
void HelpMenu::Forumuytkownikw1Click() { Shell::open(m_addresses.forum); }
void HelpMenu::Uaktualnieniaitp1Click() { Shell::open(m_addresses.updates); }
void HelpMenu::MagazynNullpress1Click() { Shell::open(m_addresses.magazine); }
void HelpMenu::Licencja1Click() { m_showHelp(QStringLiteral("licencja.html")); }

void HelpMenu::Oautorze1Click()
{
    Tautor box(m_addresses);
    Modal::exec(&box);
}

void HelpMenu::Dodatkowe1Click()
{
    Taddform tools(m_help, m_addresses);
    Modal::exec(&tools);
}
