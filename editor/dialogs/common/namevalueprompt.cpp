/*
 * Shows a two-column grid of read-only parameter names and editable values, with one OK button,
 * inside a MarkupDialog. Callers add rows with addRow, call run, and on true read the typed values
 * back by row with value or values. The first row added gets the current cell on its value column,
 * so typing starts there once run focuses the grid.
 */
#include "editor/dialogs/common/namevalueprompt.h"

#include "platform/ui/modal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

NameValuePrompt::NameValuePrompt(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("macros_vals"), QStringLiteral("Wymagane parametry:"),
                   DialogKeys::Enter::Accept, parent)
{
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("vals"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Parametr"), QStringLiteral("Ustawienie")});
    m_grid->setColumnWidth(0, 110);
    m_grid->setColumnWidth(1, 106);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);

    QPushButton* ok = makeOkButton(QStringLiteral("SpeedButton2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    resize(260, 220);
}

void NameValuePrompt::addRow(const QString& name, const QString& value)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    auto* key = new QTableWidgetItem(name);
    // Clearing ItemIsEditable keeps the name column fixed, so name() gives back what addRow was
    // given while only the value column can change.
    key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    m_grid->setItem(row, 0, key);
    m_grid->setItem(row, 1, new QTableWidgetItem(value));
    if (row == 0)
        m_grid->setCurrentCell(0, 1);
}

int NameValuePrompt::rowCount() const { return m_grid->rowCount(); }

QString NameValuePrompt::name(int row) const
{
    const QTableWidgetItem* item = m_grid->item(row, 0);
    // A row outside the grid has no item, so name and value give an empty string for it instead of
    // failing.
    return item ? item->text() : QString();
}

QString NameValuePrompt::value(int row) const
{
    const QTableWidgetItem* item = m_grid->item(row, 1);
    return item ? item->text() : QString();
}

QStringList NameValuePrompt::values() const
{
    QStringList out;
    for (int row = 0; row < rowCount(); ++row)
        out << value(row);
    return out;
}

bool NameValuePrompt::run()
{
    // Focus goes to the grid before the modal loop starts, so the first keys reach the current
    // value cell.
    m_grid->setFocus();
    return Modal::exec(this) == QDialog::Accepted;
}
