#pragma once

// Clicks the FTP tests make as a user does: entering at the top-level window
// at the widget's position, through the application's event filters (so a
// running call's Busy sees them as it sees the mouse).
#include <QAbstractItemView>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>

namespace WindowClick {

inline void at(QWidget* widget, QPoint pos = {})
{
    QWidget* top = widget->window();
    const QPoint inWidget = pos.isNull() ? widget->rect().center() : pos;
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, inWidget));
}

// A press on the row, as the user selects it.
inline void row(QTreeWidget* list, QTreeWidgetItem* item)
{
    list->scrollToItem(item);
    at(list->viewport(), list->visualItemRect(item).center());
}
inline void row(QListWidget* list, QListWidgetItem* item)
{
    list->scrollToItem(item);
    at(list->viewport(), list->visualItemRect(item).center());
}

} // namespace WindowClick
