#pragma once

#include "editor/help/addresses.h"

#include <QObject>
#include <QPointer>

#include <functional>

class Thelp;
class QWidget;

// The commands of the help menu ("Pomo&c") and "&Dodatkowe ...": local
// manuals through the shell, web pages, the help window, the additional
// tools and the author box.
class HelpMenu : public QObject {
    Q_OBJECT
public:
    static QString hostingCaption(const HelpAddresses& addresses);

    // showHelp: the main window's ShowHelp; the dialogs are made without an
    // owner, the parent only keeps this object.
    HelpMenu(Thelp* help, std::function<void(const QString&)> showHelp, QObject* parent = nullptr,
             HelpAddresses addresses = {});

    // Every handler by name, for the main window's command table (which holds the menu rows).
    void registerHandlers(const std::function<void(const QString& handler, std::function<void()> fn)>& set);

public slots:
    void Pomoc2Click();
    void SamouczekprogramuKestrune1Click();
    void KursHTML1Click();
    void KursHTMLVerdany1Click();
    void ManualPHPeng1Click();
    void Kursyiprzewodniki1Click();
    void HostingdlaCiebie1Click();
    void StronaWWWprogramu1Click();
    void PomocOnLine1Click();
    void Forumuytkownikw1Click();
    void Uaktualnieniaitp1Click();
    void MagazynNullpress1Click();
    void Licencja1Click();
    void Oautorze1Click();
    void Dodatkowe1Click();

private:
    QPointer<Thelp> m_help;
    std::function<void(const QString&)> m_showHelp;
    HelpAddresses m_addresses;
};
