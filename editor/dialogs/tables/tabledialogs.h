#pragma once

#include "editor/dialogs/common/markupdialog.h"
#include "editor/dialogs/tables/tablemarkup.h"

#include <QPoint>
#include <QWidget>

#include <cstdlib>
#include <functional>

class FileNameEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

// DrawGrid1 of the quick table: 50 x 50 cells of 20 px, a range dragged
// out with the mouse. One cell is always selected.
class QuickTableGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCells = 50;
    static constexpr int kCell = 20;

    explicit QuickTableGrid(QWidget* parent = nullptr);

    int columns() const { return std::abs(m_current.x() - m_anchor.x()) + 1; }
    int rows() const { return std::abs(m_current.y() - m_anchor.y()) + 1; }
    // Cells from 0; the anchor stays where the drag began.
    void selectRange(QPoint anchor, QPoint current);
    static QPoint cellAt(QPoint point);

    QSize sizeHint() const override { return {kCells * kCell, kCells * kCell}; }

signals:
    // The mouse moved over the grid (Label2 shows the selected range then).
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint m_anchor;
    QPoint m_current;
};

// Tstbl ("Szybka tabela:"): an empty table of the dragged size through
// InsertText, the caret after <TABLE>.
class QuickTableDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit QuickTableDialog(EditorServices& services, QWidget* parent = nullptr);

    static void run(EditorServices& services);

    QuickTableGrid* grid() const { return m_grid; }
    QString text() const;
    void accept() override;

private:
    void showRange();

    QuickTableGrid* m_grid;
    QLabel* m_rangeLabel;
    QCheckBox* m_nbsp;
};

// Where the table editor's cell buttons get their markup: the image, link
// and font getters (their dialogs' text, "" when cancelled). A missing one
// leaves its button off.
struct TableCellSources {
    std::function<QString(EditorServices&)> image;
    std::function<QString(EditorServices&)> link;
    std::function<QString(EditorServices&)> font;
};

// Ttbledit2 ("Edytor tabelek:"): the cells typed in a grid whose rows and
// columns may be sized and moved; OK inserts the table as the grid shows it,
// the document's selection after it.
class TableEditorDialog : public MarkupDialog {
    Q_OBJECT
public:
    TableEditorDialog(EditorServices& services, TableCellSources sources, QWidget* parent = nullptr);

    static void run(EditorServices& services, TableCellSources sources);

    QTableWidget* grid() const { return m_grid; }
    // The grid as shown: visual order, shown sizes, the open cell committed.
    TableMarkup::Grid snapshot() const;
    void accept() override;

private:
    void setColumns(int count);
    void setRows(int count);
    void fillCell(const std::function<QString(EditorServices&)>& getter);

    TableCellSources m_sources;
    QSpinBox* m_columns;
    QSpinBox* m_rows;
    QTableWidget* m_grid;
    QCheckBox* m_sizes;
};

// Timport_csv ("Importuj tabele CSV:"): a delimited file as TR and TD rows,
// written to temp/wynik.txt and opened as a document. While it runs, OK is
// off and Esc stops it: nothing written, nothing opened, the dialog stays.
class CsvImportDialog : public MarkupDialog {
    Q_OBJECT
public:
    explicit CsvImportDialog(EditorServices& services, QWidget* parent = nullptr);

    static void run(EditorServices& services);

    bool running() const { return m_running; }
    void accept() override;
    void reject() override;

signals:
    // Each time the import lets the window work (tests and the bench watch it).
    void progressed(int lines);

private:
    void importFile();

    FileNameEdit* m_file;
    QLineEdit* m_separator;
    QCheckBox* m_tableElement;
    QLabel* m_progress;
    QLabel* m_target;
    QProgressBar* m_animation;
    QPushButton* m_ok;
    bool m_running = false;
};
