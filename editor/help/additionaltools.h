#pragma once

#include "editor/help/addresses.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class HelpBrowser;

// The list of additional tools (dane/dodatkowe/*.ttml); the chosen one is
// shown in the help window.
class AdditionalToolsDialog : public QDialog {
    Q_OBJECT
public:
    explicit AdditionalToolsDialog(HelpBrowser* help, const HelpAddresses& addresses = {}, QWidget* parent = nullptr);

public slots:
    void runTool();
    void openNewTools();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpBrowser* m_help;
    HelpAddresses m_addresses;
    QListWidget* m_toolList = nullptr;
    QPushButton* m_runButton = nullptr;
    QLabel* m_newToolsLink = nullptr;
};
