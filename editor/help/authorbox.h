/*
 * Declares a dialog built from a copy of the help addresses. It reacts to being shown and to key
 * presses, and as an event filter it handles events on the widgets it watches. linkButton makes
 * its mail and web buttons.
 */
#pragma once

#include "editor/help/addresses.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The author box: version, credits, mail and web buttons.
class AuthorBox : public QDialog {
    Q_OBJECT
public:
    explicit AuthorBox(const HelpAddresses& addresses = {}, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* linkButton(const QString& name, const QString& caption, const QString& target, bool mail);

    HelpAddresses m_addresses;
    QLabel* m_logo = nullptr;
    QLabel* m_iconCredit = nullptr;
};
