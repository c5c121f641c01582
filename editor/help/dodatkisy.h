#pragma once

#include "editor/help/addresses.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class Thelp;

// The list of additional tools (dane/dodatkowe/*.ttml); the chosen one is
// shown in the help window.
class Taddform : public QDialog {
    Q_OBJECT
public:
    explicit Taddform(Thelp* help, const HelpAddresses& addresses = {}, QWidget* parent = nullptr);

public slots:
    void Button1Click();
    void Label1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Thelp* m_help;
    HelpAddresses m_addresses;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
};
