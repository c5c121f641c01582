#pragma once

#include "editor/help/addresses.h"
#include "editor/services/commandhandler.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <span>

class HelpBrowser;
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
    HelpMenu(HelpBrowser* help, std::function<void(const QString&)> showHelp, QObject* parent = nullptr,
             HelpAddresses addresses = {});

    // Every handler by its row key, for the main window's command table
    // (which holds the menu rows).
    static std::span<const CommandHandler<HelpMenu>> handlers();

public slots:
    void showHelpContents();
    void openTutorial();
    void openHtmlCourse();
    void openVerdanaCourse();
    void openPhpManual();
    void showAllGuides();
    void openHosting();
    void openHomePage();
    void openOnlineHelp();
    void openForum();
    void openUpdates();
    void openMagazine();
    void showLicence();
    void showAuthorBox();
    void showAdditionalTools();

private:
    QPointer<HelpBrowser> m_help;
    std::function<void(const QString&)> m_showHelp;
    HelpAddresses m_addresses;
};
