/*
 * Three table dialogs share one pattern: run builds the dialog on the stack and shows it through
 * Modal::exec, and accept turns the widgets' state into TableMarkup input. The quick table tracks
 * an anchor cell and a current cell on a drawn grid and inserts the size picked there. The table
 * editor reads a QTableWidget whose header sections can be resized and moved, so it maps shown
 * positions to logical ones before inserting. The CSV import writes its table to wynik.txt in the
 * temp folder and opens that file. For a UTF-8 file it first runs the table once more to choose
 * the code page.
 */
#include "editor/dialogs/tables/tabledialogs.h"

#include "editor/base/filefolders.h"
#include "editor/dialogs/common/extraattributes.h"
#include "editor/dialogs/common/filenameedit.h"
#include "editor/dialogs/tables/csvfile.h"
#include "editor/services/editorservices.h"
#include "editor/services/glyphs.h"
#include "editor/text/documenteditor.h"
#include "platform/core/busy.h"
#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/textfile.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

QLabel* buddyLabel(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// The range starts at 1 and so does the value, so the spin box can never ask for a table with zero
// columns or rows.
QSpinBox* spinBox(QWidget* parent, const char* name, int maximum)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(1, maximum);
    s->setValue(1);
    return s;
}

QPushButton* plainButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, focusing this button does not make it the dialog's default, so Enter
    // still goes to the dialog's accept.
    b->setAutoDefault(false);
    return b;
}

QString selectedText(EditorServices& services)
{
    DocumentEditor* editor = services.CurrentEditor();
    // Returns an empty text when no document editor is open.
    return editor ? editor->selectedText() : QString();
}

} // namespace

// --- quick table ---

QuickTableGrid::QuickTableGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawGrid1"));
    setMouseTracking(true);
    // The grid keeps its size hint as a fixed size, so the scroll area scrolls it rather than
    // shrinking it.
    setFixedSize(sizeHint());
}

QPoint QuickTableGrid::cellAt(QPoint point)
{
    // Integer division picks the cell and the clamp keeps it on the grid. A drag past the right
    // edge gives column kCells - 1, and a drag above the top gives row 0.
    return {std::clamp(point.x() / kCell, 0, kCells - 1), std::clamp(point.y() / kCell, 0, kCells - 1)};
}

void QuickTableGrid::selectRange(QPoint anchor, QPoint current)
{
    const auto inside = [](QPoint p) {
        return QPoint(std::clamp(p.x(), 0, kCells - 1), std::clamp(p.y(), 0, kCells - 1));
    };
    m_anchor = inside(anchor);
    m_current = inside(current);
    // update() schedules the repaint that shows the new range.
    update();
}

void QuickTableGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    // Normalizing lets a drag go up or left. Anchor (2,1) with current (0,3) gives left 0, top 1,
    // width 3 and height 3, because a QRect built from two points counts both end cells.
    const QRect range = QRect(m_anchor, m_current).normalized();
    p.fillRect(QRect(range.left() * kCell, range.top() * kCell, range.width() * kCell, range.height() * kCell),
               palette().highlight());
    p.setPen(palette().mid().color());
    // kCells + 1 lines each way close the borders of the last row and column.
    for (int i = 0; i <= kCells; ++i) {
        p.drawLine(i * kCell, 0, i * kCell, kCells * kCell);
        p.drawLine(0, i * kCell, kCells * kCell, i * kCell);
    }
}

void QuickTableGrid::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a new range, with the anchor and current cell the same.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint cell = cellAt(event->position().toPoint());
    selectRange(cell, cell);
}

void QuickTableGrid::mouseMoveEvent(QMouseEvent* event)
{
    // A drag keeps the anchor and moves the other corner. Mouse tracking sends moves without a
    // button too, so mouseMoved is emitted on every move.
    if (event->buttons() & Qt::LeftButton)
        selectRange(m_anchor, cellAt(event->position().toPoint()));
    emit mouseMoved();
}

QuickTableDialog::QuickTableDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("stbl"), QStringLiteral("Szybka tabela:"), DialogKeys::Enter::Accept,
                   parent)
    , m_grid(new QuickTableGrid)
    , m_rangeLabel(new QLabel(QStringLiteral("0 / 0"), this))
    , m_nbsp(new QCheckBox(QStringLiteral("&&nbsp; w komórkach"), this))
{
    m_rangeLabel->setObjectName(QStringLiteral("Label2"));
    m_nbsp->setObjectName(QStringLiteral("CheckBox1"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_grid);
    // The scroll area shows a window of 12 by 10 cells, plus a fixed margin in pixels.
    scroll->setFixedSize(12 * QuickTableGrid::kCell + 24, 10 * QuickTableGrid::kCell + 24);

    auto* area = new QHBoxLayout;
    area->addWidget(new QLabel(QStringLiteral("Obszar:"), this));
    area->addWidget(m_rangeLabel);
    area->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    buttons->addWidget(makeHelpButton(QStringLiteral("SpeedButton3"), QStringLiteral("sptbl.html")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(area);
    layout->addWidget(m_nbsp);
    layout->addLayout(buttons);
    // The layout fixes the dialog's size to its own hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    // The range label changes only on mouse moves; a press alone does not update it.
    connect(m_grid, &QuickTableGrid::mouseMoved, this, &QuickTableDialog::showRange);
}

void QuickTableDialog::showRange()
{
    m_rangeLabel->setText(QString::number(m_grid->columns()) + QStringLiteral(" / ") + QString::number(m_grid->rows()));
}

QString QuickTableDialog::text() const
{
    return TableMarkup::quickTable(m_grid->columns(), m_grid->rows(), m_nbsp->isChecked());
}

void QuickTableDialog::accept()
{
    // The text is inserted before the dialog closes, while the services are still in use by it.
    services().InsertText(text());
    MarkupDialog::accept();
}

void QuickTableDialog::run(EditorServices& services)
{
    QuickTableDialog d(services);
    Modal::exec(&d);
}

// --- table editor ---

TableEditorDialog::TableEditorDialog(EditorServices& services, TableCellSources sources, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("tbledit2"), QStringLiteral("Edytor tabelek:"), DialogKeys::Enter::Accept,
                   parent)
    , m_sources(std::move(sources))
    , m_columns(spinBox(this, "SpinEdit1", TableMarkup::kMaxColumns))
    , m_rows(spinBox(this, "SpinEdit2", TableMarkup::kMaxRows))
    , m_grid(new QTableWidget(1, 1, this))
    , m_sizes(new QCheckBox(QStringLiteral("wstawiaj rozmiary w px"), this))
{
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    // The headers stand for the fixed row and column.
    QHeaderView* columns = m_grid->horizontalHeader();
    QHeaderView* rows = m_grid->verticalHeader();
    columns->setMinimumSectionSize(8);
    rows->setMinimumSectionSize(8);
    columns->setDefaultSectionSize(64);
    rows->setDefaultSectionSize(18);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    rows->setSectionResizeMode(QHeaderView::Interactive);
    // Rows and columns can be dragged into a new order. This is why snapshot and fillCell go
    // through visualIndex and logicalIndex instead of using the item positions directly.
    columns->setSectionsMovable(true);
    rows->setSectionsMovable(true);
    // Only the first column and row get these sizes; new sections get the defaults above.
    columns->resizeSection(0, 194);
    rows->resizeSection(0, 18);
    rows->setDefaultAlignment(Qt::AlignCenter);
    m_grid->setMinimumSize(460, 260);
    m_sizes->setObjectName(QStringLiteral("CheckBox1"));
    m_sizes->setChecked(true);

    auto* image = plainButton(this, "SpeedButton3", QStringLiteral("O&brazek"));
    auto* link = plainButton(this, "SpeedButton4", QStringLiteral("&Odnośnik"));
    auto* font = plainButton(this, "SpeedButton5", QStringLiteral("&Czcionka"));
    // Each button is paired with a pointer into m_sources, which lives as long as the dialog, so
    // the stored lambdas stay valid.
    const std::pair<QPushButton*, std::function<QString(EditorServices&)>*> cellButtons[] = {
        {image, &m_sources.image}, {link, &m_sources.link}, {font, &m_sources.font}};
    for (const auto& [button, getter] : cellButtons) {
        // A button whose getter is empty stays disabled.
        button->setEnabled(bool(*getter));
        connectGuarded(button, &QPushButton::clicked, this, [this, getter](bool) { fillCell(*getter); });
    }

    auto* sizes = new QHBoxLayout;
    sizes->addWidget(buddyLabel(this, QStringLiteral("&Kolumn:"), m_columns));
    sizes->addWidget(m_columns);
    sizes->addWidget(buddyLabel(this, QStringLiteral("&Wierszy:"), m_rows));
    sizes->addWidget(m_rows);
    sizes->addStretch();
    sizes->addWidget(m_sizes);
    // A plain button: the dialog's pictures are OK's and Cancel's only.
    QPushButton* settings = makeAttributesButton(QStringLiteral("Button1"), ExtraAttributes::Dialog::Ttbledit2,
                                                 QStringLiteral("&Ustawienia"));
    // The icon that makeAttributesButton sets is cleared here.
    settings->setIcon(QIcon());
    sizes->addWidget(settings);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(image);
    buttons->addWidget(link);
    buttons->addWidget(font);
    buttons->addStretch();
    buttons->addWidget(makeOkButton(QStringLiteral("SpeedButton1"), QStringLiteral("&OK")));
    buttons->addWidget(makeCancelButton(QStringLiteral("SpeedButton2")));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sizes);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The spin boxes drive the grid's size; shrinking a count drops the items past it.
    connect(m_columns, &QSpinBox::valueChanged, this, &TableEditorDialog::setColumns);
    connect(m_rows, &QSpinBox::valueChanged, this, &TableEditorDialog::setRows);
}

void TableEditorDialog::setColumns(int count)
{
    // The clamp repeats the spin box's range, so the grid always keeps at least one column.
    m_grid->setColumnCount(std::clamp(count, 1, TableMarkup::kMaxColumns));
}

void TableEditorDialog::setRows(int count) { m_grid->setRowCount(std::clamp(count, 1, TableMarkup::kMaxRows)); }

TableMarkup::Grid TableEditorDialog::snapshot() const
{
    // The grid's focus widget, or the grid itself when none has focus, goes to
    // DialogKeys::commitOpenEditor before any item text is read.
    DialogKeys::commitOpenEditor(m_grid->focusWidget() ? m_grid->focusWidget() : m_grid);
    TableMarkup::Grid g;
    // The counts come from the spin boxes; setColumns and setRows keep the grid the same size.
    g.columns = m_columns->value();
    g.rows = m_rows->value();
    g.sizes = m_sizes->isChecked();
    g.extraAttributes = ExtraAttributes::get(ExtraAttributes::Dialog::Ttbledit2);
    const QHeaderView* h = m_grid->horizontalHeader();
    const QHeaderView* v = m_grid->verticalHeader();
    // Widths are taken in shown order. After column 2 is dragged to the front, visual 0 is logical
    // 2, so its width is written first.
    for (int c = 0; c < g.columns; ++c)
        g.widths << h->sectionSize(h->logicalIndex(c));
    for (int r = 0; r < g.rows; ++r) {
        const int row = v->logicalIndex(r);
        g.heights << v->sectionSize(row);
        for (int c = 0; c < g.columns; ++c) {
            const QTableWidgetItem* item = m_grid->item(row, h->logicalIndex(c));
            // A cell that was never edited has no item and is written as an empty text.
            g.cells << (item ? item->text() : QString());
        }
    }
    return g;
}

void TableEditorDialog::accept()
{
    TableMarkup::Grid g = snapshot();
    // The document's current selection goes into the grid for TableMarkup::tableEditor to use.
    g.selection = selectedText(services());
    services().InsertText(TableMarkup::tableEditor(g));
    MarkupDialog::accept();
}

void TableEditorDialog::fillCell(const std::function<QString(EditorServices&)>& getter)
{
    DialogKeys::commitOpenEditor(m_grid->focusWidget() ? m_grid->focusWidget() : m_grid);
    // The top-left cell of the selection as the grid shows it.
    const QHeaderView* h = m_grid->horizontalHeader();
    const QHeaderView* v = m_grid->verticalHeader();
    QModelIndexList cells = m_grid->selectionModel()->selectedIndexes();
    // With no selection, the current cell is used. With neither, top and left stay 0, which means
    // the top-left cell as shown.
    if (cells.isEmpty() && m_grid->currentIndex().isValid())
        cells << m_grid->currentIndex();
    int top = 0;
    int left = 0;
    if (!cells.isEmpty()) {
        // The search starts at int's maximum so that the first selected index always sets both
        // minimums. Taking minimums over visual positions gives the top-left cell as the user sees
        // it.
        top = left = std::numeric_limits<int>::max();
        for (const QModelIndex& i : cells) {
            top = std::min(top, v->visualIndex(i.row()));
            left = std::min(left, h->visualIndex(i.column()));
        }
    }
    // The shown position is mapped back to logical indexes, because items are addressed logically.
    const int row = v->logicalIndex(top);
    const int column = h->logicalIndex(left);
    const QString markup = getter(services());
    QTableWidgetItem* item = m_grid->item(row, column);
    // An untouched cell has no item yet, so one is made before its text is set.
    if (!item) {
        item = new QTableWidgetItem;
        m_grid->setItem(row, column, item);
    }
    // The cell's current text and the getter's markup go to TableMarkup::withGetterText, and its
    // result replaces the text.
    item->setText(TableMarkup::withGetterText(item->text(), markup));
}

void TableEditorDialog::run(EditorServices& services, TableCellSources sources)
{
    TableEditorDialog d(services, std::move(sources));
    Modal::exec(&d);
}

// --- CSV import ---

CsvImportDialog::CsvImportDialog(EditorServices& services, QWidget* parent)
    : MarkupDialog(services, QStringLiteral("import_csv"), QStringLiteral("Importuj tabele CSV:"),
                   DialogKeys::Enter::Accept, parent)
    , m_file(new FileNameEdit(this, "FilenameEdit1", QStringLiteral("Wybierz plik:"),
                              QStringLiteral("Pliki CSV (*.csv);;Pliki tekstowe (*.txt);;Wszystkie pliki (*.*)")))
    , m_separator(new QLineEdit(QStringLiteral(";"), this))
    , m_tableElement(new QCheckBox(QStringLiteral("Wstaw nagłówek tabeli"), this))
    , m_progress(new QLabel(this))
    , m_target(new QLabel(QStringLiteral("Tabelę zapisuję w pliku: temp/wynik.txt"), this))
    , m_animation(new QProgressBar(this))
{
    m_separator->setObjectName(QStringLiteral("Edit971"));
    // The field takes one character, so the separator is a single character or empty.
    m_separator->setMaxLength(1);
    m_separator->setMaximumWidth(40);
    m_tableElement->setObjectName(QStringLiteral("CheckBox1"));
    m_progress->setObjectName(QStringLiteral("Label3"));
    m_target->setObjectName(QStringLiteral("Label4"));
    m_animation->setObjectName(QStringLiteral("Animate1"));
    // A range of 0 to 0 makes the bar a moving busy indicator with no value. It is shown only
    // while an import runs.
    m_animation->setRange(0, 0);
    m_animation->setTextVisible(false);
    m_animation->setVisible(false);
    m_ok = makeOkButton(QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    m_ok->setIcon(Glyphs::dialogButton(2));

    auto* form = new QGridLayout(this);
    form->addWidget(buddyLabel(this, QStringLiteral("&Plik z tabelą:"), m_file), 0, 0);
    form->addWidget(m_file, 0, 1, 1, 2);
    form->addWidget(buddyLabel(this, QStringLiteral("&Separator pól:"), m_separator), 1, 0);
    form->addWidget(m_separator, 1, 1);
    form->addWidget(m_tableElement, 2, 0, 1, 3);
    form->addWidget(m_animation, 3, 0, 1, 3);
    form->addWidget(m_progress, 4, 0, 1, 3);
    form->addWidget(m_target, 5, 0, 1, 2);
    form->addWidget(m_ok, 5, 2);
    m_file->setMinimumWidth(320);
    // The grid layout fixes the dialog's size to its hint.
    form->setSizeConstraint(QLayout::SetFixedSize);
}

void CsvImportDialog::reject()
{
    // Esc during the import is the import's (Busy takes it); nothing else
    // may close the dialog under it.
    if (!m_running)
        MarkupDialog::reject();
}

void CsvImportDialog::accept()
{
    // Enter comes here past the buttons' guard: errors end in the error box.
    runGuarded([this] { importFile(); });
}

void CsvImportDialog::importFile()
{
    // Busy::pump processes events during the import, so a second Enter could reach here again;
    // m_running turns that call away.
    if (m_running)
        return;
    const QString file = m_file->text();
    // An empty file name shows a message and leaves the dialog open without reading anything.
    if (file.isEmpty()) {
        Prompt::instance().message(this, QStringLiteral("kestrune"), QStringLiteral("Nie podany plik z tabelą!"),
                                   QMessageBox::Ok, Prompt::Icon::None);
        return;
    }
    m_running = true;
    m_ok->setEnabled(false);
    m_animation->setVisible(true);
    m_progress->setText(QStringLiteral("Pracuję ..."));
    // repaint draws the label at once, before the work blocks the event loop.
    m_progress->repaint();
    // The destructor runs on every exit, returns and throws alike. It resets the running flag, the
    // OK button and the indicator; the progress text is left to each exit.
    struct Restore {
        CsvImportDialog* d;
        ~Restore()
        {
            d->m_running = false;
            d->m_ok->setEnabled(true);
            d->m_animation->setVisible(false);
        }
    } restore {this};

    Busy busy;
    // A read error reaches the error box; nothing is written or opened.
    QString error;
    // Builds the FileError thrown for any read failure, from the file name and whatever error
    // holds at the time it is thrown.
    const auto readError = [&] {
        return FileError((QStringLiteral("nie można odczytać pliku ") + file + QStringLiteral(": ") + error).toStdString());
    };
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
        throw readError();
    }
    // A file with no bytes at or above 0x80 gives false, so a plain ASCII file is streamed as code
    // page 1250.
    std::optional<bool> looksUtf8 = CsvFile::fileLooksUtf8(source, &error);
    if (!looksUtf8)
        throw readError();
    // A code page 1250 file is read a part at a time as the table is made.
    // A UTF-8 one is read whole, so the pass that decides its table's code
    // page and the pass that writes it see the same bytes.
    std::optional<QByteArray> bytes;
    if (*looksUtf8) {
        source.close();
        bytes = TextFile::readBytes(file, &error);
        if (!bytes)
            throw readError();
        // The whole bytes are checked again. The answer used from here on is the one for the bytes
        // that are actually converted, and it can turn false.
        looksUtf8 = Codec::looksUtf8(*bytes);
    }
    const bool utf8 = *looksUtf8;
    QString readFailure;
    TableMarkup::CsvOptions options;
    options.separator = m_separator->text();
    options.tableElement = m_tableElement->isChecked();
    options.lineEnd = QStringLiteral("\r\n");
    QElapsedTimer sincePump;
    sincePump.start();
    int lines = 0;
    bool stopped = false;
    // The line count is recorded on every call. Esc is checked only when the window is pumped, and
    // stopped keeps the result so that a cancel can be told from a failure.
    const auto onLine = [&](int line) {
        lines = line;
        // The window works about every 15 ms, not at every line, so a long
        // file does not spend its time repainting.
        if (sincePump.elapsed() < 15)
            return true;
        m_progress->setText(QStringLiteral("Pracuję, rekordów: ") + QString::number(line));
        emit progressed(line);
        Busy::pump();
        sincePump.restart();
        stopped = busy.cancelKeyPressed();
        return !stopped;
    };
    // The table of the file's text as LoadTextFile reads it, made from a few
    // lines at a time so that neither the text nor the table is held whole.
    const auto table = [&](const std::function<bool(const QString& piece)>& piece) {
        TableMarkup::CsvTableWriter writer(options, onLine, piece);
        const auto add = [&](const QString& part) { return writer.add(part); };
        // Bytes read whole are cut into parts in memory; otherwise parts are streamed from the
        // open file, with any read error in readFailure. finish runs only after every part went
        // in.
        return (bytes ? CsvFile::forEachLoadedPart(*bytes, utf8, add) : CsvFile::forEachFilePart(source, utf8, add, &readFailure))
            && writer.finish();
    };
    // Code page 1250 when every character written fits it. A file read in
    // that code page has no others; a UTF-8 file's table is looked at first
    // (its separators are not written).
    bool cp1250 = !utf8;
    if (utf8) {
        // The sink refuses the first piece holding a character outside code page 1250. That stops
        // the first pass early and gives false, so the table is then written as UTF-8.
        cp1250 = table([](const QString& piece) { return Codec::firstNot1250(piece) < 0; });
        if (stopped) {
            m_progress->clear();
            return;
        }
        // The count restarts so that the written pass counts its records from zero.
        lines = 0;
    }
    // The table is written to wynik.txt as it is made; it ends with a line end.
    const QString target = DataPaths::temp(QStringLiteral("wynik.txt"));
    const bool written = TextFile::writeInPieces(
        target,
        [&](const TextFile::PieceWriter& write) {
            // last starts null. If no piece is ever written, no line end is added.
            QChar last;
            const auto put = [&](const QString& piece) {
                last = piece.back();
                return write(cp1250 ? Codec::encode1250(piece) : piece.toUtf8());
            };
            if (!table(put))
                return false;
            // CR LF is added only when the table's last character is not already LF.
            return last.isNull() || last == u'\n' || write("\r\n");
        },
        &error);
    // A source read error takes precedence and is reported as a read failure, even though the
    // write also stopped.
    if (!written && !readFailure.isEmpty()) {
        error = readFailure;
        throw readError();
    }
    if (!written && !error.isEmpty())
        throw FileError((QStringLiteral("nie można zapisać pliku ") + target + QStringLiteral(": ") + error).toStdString());
    // With neither message set, the import ends quietly: the progress text is cleared and the
    // dialog stays open for another try.
    if (!written) {
        m_progress->clear();
        return;
    }
    m_progress->setText(QStringLiteral("Pracuję, rekordów: ") + QString::number(lines));
    // The written file is opened before the dialog closes with a normal accept.
    services().openDocument(target);
    MarkupDialog::accept();
}

void CsvImportDialog::run(EditorServices& services)
{
    CsvImportDialog d(services);
    Modal::exec(&d);
}
