#pragma once

// A selection made as a user makes it: a press on the row, through the
// top-level window (Kit::click), never setCurrentItem.
#include "tests/support/kit.h"

#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace WindowClick {

inline void row(QTreeWidget* list, QTreeWidgetItem* item)
{
    list->scrollToItem(item);
    Kit::click(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

inline void row(QListWidget* list, QListWidgetItem* item)
{
    list->scrollToItem(item);
    Kit::click(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Input as the user's comes: from the event loop, once the handler that asks
// for it has returned (a test's handler of a transfer's signal runs inside
// the socket's own signal, where no user input ever arrives).
inline void soon(QObject* context, std::function<void()> input) { QTimer::singleShot(0, context, std::move(input)); }

} // namespace WindowClick
