/*
 * Lets the user choose one colour from a palette of up to 256 entries. paletteGridShape sizes a
 * grid, and PaletteCells draws it and moves a current index by mouse and arrow keys. PalettePicker
 * wraps the cells in a modal dialog with two buttons and starts on the entry nearest the given
 * colour. pick returns the chosen entry on accept, and the given colour on cancel or for an empty
 * palette.
 */
#include "gifweave/palettepicker.h"

#include "gifweave/toolbarglyphs.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

PaletteGridShape paletteGridShape(int entries)
{
    // For more than 16 entries there are 16 columns of 18-pixel cells, with rows rounded up: 40
    // entries give 3 rows, so the last 8 cells are gray filler. Up to 16 entries always use a
    // fixed 8 by 2 grid of 31-pixel cells.
    const int n = std::clamp(entries, 0, 256);
    if (n > 16)
        return {16, n / 16 + (n % 16 != 0 ? 1 : 0), 18};
    return {8, 2, 31};
}

int nearestPaletteIndex(const QList<QRgb>& palette, QRgb color)
{
    int best = -1;
    // The first entry always beats this start value. The strict less-than keeps the earliest entry
    // on ties, and an empty palette leaves -1.
    long long bestDistance = std::numeric_limits<long long>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const long long dr = qRed(palette[i]) - qRed(color);
        const long long dg = qGreen(palette[i]) - qGreen(color);
        const long long db = qBlue(palette[i]) - qBlue(color);
        const long long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

PaletteCells::PaletteCells(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void PaletteCells::setPalette(const QList<QRgb>& palette)
{
    // The widget is fixed to the grid's pixel size, so the layout cannot stretch the cells. The
    // selection resets to entry 0.
    m_palette = palette.mid(0, 256);
    m_shape = paletteGridShape(int(m_palette.size()));
    setFixedSize(m_shape.columns * m_shape.cell, m_shape.rows * m_shape.cell);
    m_current = 0;
    update();
}

void PaletteCells::select(int index)
{
    // Filler cells past the palette's end cannot be selected. For example, Right on the last real
    // entry does nothing.
    if (index < 0 || index >= entryCount() || index >= m_shape.columns * m_shape.rows)
        return;
    m_current = index;
    update();
}

QRect PaletteCells::cellRect(int index) const
{
    return QRect((index % m_shape.columns) * m_shape.cell, (index / m_shape.columns) * m_shape.cell, m_shape.cell,
                 m_shape.cell);
}

int PaletteCells::indexAt(QPoint point) const
{
    // Negative coordinates are rejected before dividing, because integer division truncates toward
    // zero: -5 / 18 would otherwise give column 0.
    if (m_shape.cell <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / m_shape.cell;
    const int row = point.y() / m_shape.cell;
    if (column >= m_shape.columns || row >= m_shape.rows)
        return -1;
    return row * m_shape.columns + column;
}

void PaletteCells::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = QWidget::palette();
    for (int i = 0; i < m_shape.columns * m_shape.rows; ++i) {
        const QRect cell = cellRect(i);
        p.fillRect(cell, pal.color(QPalette::Button));
        // A sunken frame two pixels wide: shadow above and left, light below and right.
        const QRect inner = cell.adjusted(1, 1, -1, -1);
        p.fillRect(inner, pal.color(QPalette::Light));
        // Light fills the inner rectangle, then Dark covers all but its last two columns and rows,
        // leaving a light band at the right and bottom.
        p.fillRect(QRect(inner.topLeft(), QSize(inner.width() - 2, inner.height() - 2)), pal.color(QPalette::Dark));
        // Entries past the palette's end are gray 128.
        const QColor color = i < entryCount() ? QColor::fromRgb(m_palette[i]) : QColor(128, 128, 128);
        p.fillRect(inner.adjusted(2, 2, -2, -2), color);
        // The dotted focus rectangle appears only while the grid has keyboard focus.
        if (i == m_current && hasFocus()) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(inner.adjusted(1, 1, -2, -2));
        }
    }
}

void PaletteCells::mousePressEvent(QMouseEvent* event) { select(indexAt(event->position().toPoint())); }

void PaletteCells::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    // A double-click on filler does nothing. On a real entry it selects the entry and emits
    // activated, which the dialog connects to accept.
    if (index >= 0 && index < entryCount()) {
        select(index);
        emit activated();
    }
}

void PaletteCells::keyPressEvent(QKeyEvent* event)
{
    const int c = m_shape.columns;
    switch (event->key()) {
    case Qt::Key_Left: select(m_current - 1); break;
    case Qt::Key_Right: select(m_current + 1); break;
    // Up and Down move by a whole row. Moves off the grid or onto filler are dropped by select.
    case Qt::Key_Up: select(m_current - c); break;
    case Qt::Key_Down: select(m_current + c); break;
    default: QWidget::keyPressEvent(event); return;
    }
}

PalettePicker::PalettePicker(const QList<QRgb>& palette, QRgb color, QWidget* parent)
    : QDialog(parent)
    , m_cells(new PaletteCells(this))
{
    setObjectName(QStringLiteral("PaletteForm"));
    setWindowTitle(QStringLiteral("Palette"));
    setWindowFlag(Qt::Tool);
    m_cells->setObjectName(QStringLiteral("ColorGrid"));
    m_cells->setPalette(palette);

    auto* grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("GridPanel"));
    auto* gridLayout = new QVBoxLayout(grid);
    gridLayout->setContentsMargins(5, 5, 5, 5);
    gridLayout->addWidget(m_cells);

    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("RightPanel"));
    right->setFixedWidth(75);
    auto* rightLayout = new QVBoxLayout(right);
    const auto button = [right, rightLayout](const char* name, const QString& text, ToolbarGlyphs::Glyph glyph) {
        auto* b = new QToolButton(right);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setIcon(ToolbarGlyphs::icon(glyph));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumWidth(60);
        rightLayout->addWidget(b);
        return b;
    };
    QToolButton* ok = button("SpeedButton1", QStringLiteral("Ok"), ToolbarGlyphs::Glyph::Ok);
    QToolButton* cancel = button("SpeedButton2", QStringLiteral("Anuluj"), ToolbarGlyphs::Glyph::Cancel);
    rightLayout->addStretch();
    connect(ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    // A double-click on an entry accepts the dialog just as Ok does.
    connect(m_cells, &PaletteCells::activated, this, &QDialog::accept);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid);
    layout->addWidget(right);
    // The dialog takes the size of its contents, which the fixed-size cells and the 75-pixel
    // button column decide.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // This uses the same 256-entry cut as the cells, so the index refers to the same entry. A
    // result of -1 is ignored by select, which leaves entry 0.
    m_cells->select(nearestPaletteIndex(palette.mid(0, 256), color));
    m_cells->setFocus();
}

QRgb PalettePicker::selectedColor() const
{
    const int i = m_cells->current();
    // With an empty palette, current stays 0 past the entries, so gray 128 is returned. Otherwise
    // color() forces the alpha byte to opaque.
    return i < m_cells->entryCount() ? m_cells->color(i) : qRgb(128, 128, 128);
}

QRgb PalettePicker::pick(const QList<QRgb>& palette, QRgb color, QWidget* parent)
{
    if (palette.isEmpty()) {
        // beep() returns the stored hook, and the second call operator runs it.
        beep()();
        return color;
    }
    PalettePicker picker(palette, color, parent);
    if (Modal::exec(&picker) != QDialog::Accepted)
        return color;
    return picker.selectedColor();
}

std::function<void()>& PalettePicker::beep()
{
    // A function-local static, so a replacement assigned through the returned reference stays in
    // effect for every later call.
    static std::function<void()> hook = [] { QApplication::beep(); };
    return hook;
}
