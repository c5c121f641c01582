#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QAction;
class QListWidget;

// Which of the speed bar's buttons are shown and in what order: a list of
// every button with a tick each, moved with "W górę" and "W dół".
class ToolbarCustomiser : public QDialog {
    Q_OBJECT
public:
    // `all` in their present order; `shown` the object names on the bar.
    ToolbarCustomiser(const QList<QAction*>& all, const QStringList& shown, QWidget* parent = nullptr);

    // Object names of the ticked buttons, in the list's order.
    QStringList shown() const;
    // Object names of every button, in the list's order.
    QStringList order() const;

private:
    void move(int step);

    QListWidget* m_list;
};
