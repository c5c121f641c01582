/*
 * Lets the user build a SELECT by choosing tables in a list and filling a three-row grid of
 * fields, conditions and sort directions; statement() turns each grid column into a
 * QueryTexts::SelectColumn for QueryTexts::buildSelect. Pressing a cell records its position in a
 * file-wide point and pops a menu for the field or sort row, and the menu actions write into or
 * append to that recorded cell. The point outlives each dialog, so a new dialog starts from the
 * cell last used until resetRecordedCell() puts it back at (0, 0). getQuery() runs the dialog
 * modally and returns the statement only on OK.
 */
#include "editor/database/selectquerydialog.h"
#include "editor/database/dialogeditors.h"

#include "editor/database/mysqlconnection.h"
#include "editor/database/querytexts.h"
#include "editor/database/sqltext.h"
#include "editor/dialogs/common/dialogkeys.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "platform/ui/modal.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Width of the grid; statement() passes one SelectColumn per grid column, the empty ones included.
constexpr int kColumns = 145;
// One point shared by every dialog of this class, so it survives from one dialog to the next.
QPoint g_recorded(0, 0); // x: column, y: row

// Doubles each '&' so a name containing one shows it literally rather than as a menu mnemonic.
QString menuCaption(QString text) { return text.replace(u'&', QLatin1String("&&")); }

// A cell never typed into has no item and reads as empty.
QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

QPoint SelectQueryDialog::recordedCell() { return g_recorded; }
void SelectQueryDialog::resetRecordedCell() { g_recorded = QPoint(0, 0); }

SelectQueryDialog::SelectQueryDialog(EditorServices& services, MySqlConnection& connection,
                                     const QStringList& tables, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("select_query"));
    setWindowTitle(QStringLiteral("Edytor kwerend:"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* sourcesBox = new QVBoxLayout;
    auto* sourcesLabel = new QLabel(QStringLiteral("&Źródła danych"), this);
    m_tables = new QListWidget(this);
    m_tables->setObjectName(QStringLiteral("ListBox1"));
    m_tables->setSelectionMode(QAbstractItemView::MultiSelection);
    m_tables->addItems(tables);
    sourcesLabel->setBuddy(m_tables);
    sourcesBox->addWidget(sourcesLabel);
    sourcesBox->addWidget(m_tables);
    top->addLayout(sourcesBox);

    auto* gridBox = new QVBoxLayout;
    m_grid = new QTableWidget(3, kColumns, this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->horizontalHeader()->hide();
    // The row labels stand beside the rows.
    m_grid->setVerticalHeaderLabels(
        {QStringLiteral("Pole kwerendy:"), QStringLiteral("Warunek:"), QStringLiteral("Sortowanie:")});
    m_grid->horizontalHeader()->setDefaultSectionSize(100);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    gridBox->addWidget(m_grid);
    top->addLayout(gridBox, 1);
    layout->addLayout(top, 1);

    m_fieldMenu = new QMenu(this);
    m_fieldMenu->setObjectName(QStringLiteral("pole"));
    connect(m_fieldMenu, &QMenu::aboutToShow, this, &SelectQueryDialog::fillFieldMenu);
    m_sortMenu = new QMenu(this);
    m_sortMenu->setObjectName(QStringLiteral("sort"));
    QAction* asc = m_sortMenu->addAction(QStringLiteral("&Rosnąco (ASC)"));
    asc->setObjectName(QStringLiteral("RosncoASC1"));
    QAction* desc = m_sortMenu->addAction(QStringLiteral("&Malejąco (DESC)"));
    desc->setObjectName(QStringLiteral("MalejcoDESC1"));
    connect(asc, &QAction::triggered, this, [this] { setRecordedCell(QStringLiteral("ASC")); });
    connect(desc, &QAction::triggered, this, [this] { setRecordedCell(QStringLiteral("DESC")); });

    connect(m_grid, &QTableWidget::currentCellChanged, this, [](int row, int column) {
        // Keyboard moves record the cell as well; the negative indices sent when the grid loses
        // its current cell are ignored, so the last real cell stays.
        if (row >= 0 && column >= 0)
            g_recorded = QPoint(column, row);
    });
    // The press arrives after the selection moved, so the recorded cell is the one pressed.
    connect(m_grid, &QTableWidget::cellPressed, this, [this](int row, int column) {
        g_recorded = QPoint(column, row);
        // Row 0 offers the columns of the chosen tables and row 2 the sort direction; row 1, the
        // condition, has no menu and is typed.
        if (row == 0)
            m_fieldMenu->popup(QCursor::pos());
        else if (row == 2)
            m_sortMenu->popup(QCursor::pos());
    });

    QPushButton* ok = addOkCancelHelp(this, layout, m_services, QStringLiteral("select_query.html"));
    // Without a table there is nothing to select from.
    auto updateOk = [this, ok] { ok->setEnabled(!m_tables->selectedItems().isEmpty()); };
    connect(m_tables, &QListWidget::itemSelectionChanged, this, updateOk);
    // Sets the starting state, where no table is selected yet, so OK begins disabled.
    updateOk();
    DialogKeys::install(this, DialogKeys::Enter::Accept, [this, ok] {
        // Enter is held to the same rule as the button, so it cannot accept while no table is
        // chosen.
        if (ok->isEnabled())
            accept();
    });
    resize(720, 360);
}

void SelectQueryDialog::fillFieldMenu()
{
    // The menu is rebuilt on every showing, so it follows the current table selection and asks the
    // connection for the columns each time.
    m_fieldMenu->clear();
    for (int i = 0; i < m_tables->count(); ++i) {
        const QListWidgetItem* item = m_tables->item(i);
        if (!item->isSelected())
            continue;
        const QString table = item->text();
        for (const QString& column : m_connection.columns(table)) {
            // The menu names the column; the cell gets it as SQL, quoted when it is not plain.
            const QString text = SqlText::visibleIdentifier(table) + u'.' + SqlText::visibleIdentifier(column);
            QAction* a = m_fieldMenu->addAction(menuCaption(table + u'.' + column));
            // Each action holds its own copy of the SQL text and appends it, so picking "a.x" and
            // then "b.y" without typing between leaves "a.xb.y" in the cell.
            connect(a, &QAction::triggered, this, [this, text] { appendToRecordedCell(text); });
        }
    }
}

void SelectQueryDialog::setRecordedCell(const QString& text)
{
    // The recorded point may come from an earlier dialog or a press outside the grid, so it is
    // checked against this grid's bounds first.
    if (g_recorded.y() < 0 || g_recorded.y() >= m_grid->rowCount() || g_recorded.x() < 0
        || g_recorded.x() >= m_grid->columnCount())
        return;
    QTableWidgetItem* item = m_grid->item(g_recorded.y(), g_recorded.x());
    // An empty cell has no item yet; one is created and handed to the grid, which owns it.
    if (!item) {
        item = new QTableWidgetItem;
        m_grid->setItem(g_recorded.y(), g_recorded.x(), item);
    }
    item->setText(text);
}

void SelectQueryDialog::appendToRecordedCell(const QString& text)
{
    setRecordedCell(cellText(m_grid, g_recorded.y(), g_recorded.x()) + text);
}

QString SelectQueryDialog::statement() const
{
    QStringList tables;
    // Tables are taken in list order, not in the order the user selected them.
    for (int i = 0; i < m_tables->count(); ++i)
        if (m_tables->item(i)->isSelected())
            tables << m_tables->item(i)->text();
    QList<QueryTexts::SelectColumn> columns;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        columns.append({cellText(m_grid, 0, c), cellText(m_grid, 1, c), cellText(m_grid, 2, c)});
    return QueryTexts::buildSelect(tables, columns);
}

QString SelectQueryDialog::getQuery()
{
    // Any result other than Accepted, such as Cancel, gives an empty string.
    if (Modal::exec(this) != QDialog::Accepted)
        return {};
    return statement();
}
