/*
 * Builds a CREATE TABLE statement from a name field and a five-row grid in which each column
 * describes one table column: name, type, size, extra attributes and default. One file-level cell
 * position is shared by every instance and records the last cell pressed or made current. Pressing
 * a cell in the type row pops up a menu of type names, and choosing a name appends it to the
 * recorded cell. getCreateStatement runs the dialog modally and, only on OK, uses statement to
 * read every grid column into QueryTexts::createTable.
 */
#include "editor/database/createtabledialog.h"
#include "editor/database/dialogeditors.h"

#include "editor/database/querytexts.h"
#include "editor/dialogs/common/dialogkeys.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "platform/ui/modal.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Number of grid columns, and so the most table columns one statement can describe; statement
// reads all of them, whether filled or not.
constexpr int kColumns = 200;
// The last recorded cell as (column, row), kept outside any instance so the static accessors can
// read and reset it.
QPoint g_recorded(0, 0);

const char* const kTypes[] = {"TINYINT", "SMALLINT", "MEDIUMINT", "INT", "BIGINT", "FLOAT", "DOUBLE", "DECIMAL",
                              "DATE", "DATETIME", "TIMESTAMP", "TIME", "YEAR", "CHAR", "VARCHAR", "TINYBLOB",
                              "TINYTEXT", "TEXT", "BLOB", "MEDIUMBLOB", "LONGBLOB", "LONGTEXT", "ENUM", "SET"};

// Returns an empty string for a cell that was never created, because QTableWidget leaves untouched
// cells without an item.
QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

QPoint CreateTableDialog::recordedCell() { return g_recorded; }
void CreateTableDialog::resetRecordedCell() { g_recorded = QPoint(0, 0); }

CreateTableDialog::CreateTableDialog(EditorServices& services, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("create_TABLE"));
    setWindowTitle(QStringLiteral("Utwórz tabelę:"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("&Nazwa tabeli:"), this);
    m_name = new QLineEdit(QStringLiteral("nowa"), this);
    m_name->setObjectName(QStringLiteral("Edit971"));
    nameLabel->setBuddy(m_name);
    top->addWidget(nameLabel);
    top->addWidget(m_name, 1);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("wersja BETA"), this));
    layout->addLayout(top);

    m_grid = new QTableWidget(5, kColumns, this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->horizontalHeader()->hide();
    m_grid->setVerticalHeaderLabels({QStringLiteral("Nazwa pola:"), QStringLiteral("Typ:"),
                                     QStringLiteral("Rozmiar:"), QStringLiteral("Dodatkowe:"),
                                     QStringLiteral("Domyślne:")});
    m_grid->horizontalHeader()->setDefaultSectionSize(100);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_grid, 1);
    auto* beta = new QHBoxLayout;
    for (const char* caption : {"Unikalny:", "Indeks:", "Podstawowy:"}) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setEnabled(false);
        beta->addWidget(l);
    }
    beta->addStretch(1);
    layout->addLayout(beta);

    m_types = new QMenu(this);
    m_types->setObjectName(QStringLiteral("pole"));
    for (const char* type : kTypes) {
        const QString name = QString::fromLatin1(type);
        QAction* a = m_types->addAction(name);
        a->setObjectName(name == QLatin1String("TINYINT") ? QStringLiteral("INYINT1") : name + u'1');
        connect(a, &QAction::triggered, this, [this, name] { appendType(name); });
    }
    // Qt reports -1 for row and column when no cell is current, so only a real cell replaces the
    // recorded one.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [](int row, int column) {
        if (row >= 0 && column >= 0)
            g_recorded = QPoint(column, row);
    });
    // A press records the cell even when it is already current, so the menu's choice lands in the
    // cell just clicked; row 1 is the type row.
    connect(m_grid, &QTableWidget::cellPressed, this, [this](int row, int column) {
        g_recorded = QPoint(column, row);
        if (row == 1)
            m_types->popup(QCursor::pos());
    });

    addOkCancelHelp(this, layout, m_services, QStringLiteral("create_table"));
    DialogKeys::install(this, DialogKeys::Enter::Accept, [this] { accept(); });
    resize(640, 260);
}

void CreateTableDialog::appendType(const QString& type)
{
    // The recorded position is shared rather than tied to this grid, so it is checked against this
    // grid's size before use.
    const int row = g_recorded.y(), column = g_recorded.x();
    if (row < 0 || row >= m_grid->rowCount() || column < 0 || column >= m_grid->columnCount())
        return;
    QTableWidgetItem* item = m_grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        m_grid->setItem(row, column, item);
    }
    // Appends instead of replacing: a cell holding "UNSIGNED " becomes "UNSIGNED INT" after INT is
    // chosen.
    item->setText(item->text() + type);
}

QString CreateTableDialog::statement() const
{
    QList<QueryTexts::TableColumn> columns;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        columns.append({cellText(m_grid, 0, c), cellText(m_grid, 1, c), cellText(m_grid, 2, c),
                        cellText(m_grid, 3, c), cellText(m_grid, 4, c)});
    return QueryTexts::createTable(m_name->text(), columns);
}

// Returns an empty string on Cancel or close, so callers can tell that no statement was built.
QString CreateTableDialog::getCreateStatement()
{
    if (Modal::exec(this) != QDialog::Accepted)
        return {};
    return statement();
}
