/*
 * A dialog that lists the given actions as checkable rows, each ticked when its object name is in
 * the shown list. Up and Down buttons move the current row. After the dialog closes, the caller
 * reads shown() for the ticked names and order() for all names, both in the list's final order.
 * Nothing is applied to a toolbar here.
 */
#include "gifweave/toolbarcustomiser.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ToolbarCustomiser::ToolbarCustomiser(const QList<QAction*>& all, const QStringList& shown, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("SpeedbarSetupWindow"));
    setWindowTitle(QStringLiteral("Przyciski paska narzędzi"));
    m_list->setObjectName(QStringLiteral("ButtonsList"));
    for (QAction* action : all) {
        auto* item = new QListWidgetItem(action->icon(), action->text(), m_list);
        // The object name, not the visible text, identifies each row in what shown() and order()
        // return.
        item->setData(Qt::UserRole, action->objectName());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(shown.contains(action->objectName()) ? Qt::Checked : Qt::Unchecked);
    }
    // Gives Up and Down a row to start from; on an empty list there is none, and move() does
    // nothing.
    m_list->setCurrentRow(0);

    auto* up = new QPushButton(QStringLiteral("W górę"), this);
    up->setObjectName(QStringLiteral("UpButton"));
    auto* down = new QPushButton(QStringLiteral("W dół"), this);
    down->setObjectName(QStringLiteral("DownButton"));
    connect(up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down, &QPushButton::clicked, this, [this] { move(1); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_list);
    row->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void ToolbarCustomiser::move(int step)
{
    const int from = m_list->currentRow();
    const int to = from + step;
    // Returns when there is no current row or the step would go past either end, e.g. Up on row 0
    // gives to = -1.
    if (from < 0 || to < 0 || to >= m_list->count())
        return;
    // Taking the item out and inserting it again keeps its tick and data. The current row is set
    // again so that repeated clicks keep moving the same item.
    QListWidgetItem* item = m_list->takeItem(from);
    m_list->insertItem(to, item);
    m_list->setCurrentRow(to);
}

QStringList ToolbarCustomiser::shown() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            names << m_list->item(i)->data(Qt::UserRole).toString();
    return names;
}

QStringList ToolbarCustomiser::order() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i)
        names << m_list->item(i)->data(Qt::UserRole).toString();
    return names;
}
