#pragma once

#include <QDialog>
#include <QList>
#include <QRgb>

#include <functional>

// How the picker lays out a palette of `entries` colours.
struct PaletteGridShape {
    int columns = 0;
    int rows = 0;
    int cell = 0; // square cells, in pixels
};
PaletteGridShape paletteGridShape(int entries);

// The entry with the smallest squared RGB distance; the first on ties; -1 for none.
int nearestPaletteIndex(const QList<QRgb>& palette, QRgb color);

// The grid of colour cells, each in a sunken frame; the selected one has
// the focus rectangle.
class PaletteCells : public QWidget {
    Q_OBJECT
public:
    explicit PaletteCells(QWidget* parent = nullptr);

    void setPalette(const QList<QRgb>& palette);
    const PaletteGridShape& shape() const { return m_shape; }
    int entryCount() const { return int(m_palette.size()); }
    int current() const { return m_current; }
    QRgb color(int index) const { return m_palette.value(index) | 0xFF000000; }
    // Ignored when the index names no shown entry.
    void select(int index);
    QRect cellRect(int index) const;

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int indexAt(QPoint point) const;

    QList<QRgb> m_palette; // at most 256 entries
    PaletteGridShape m_shape;
    int m_current = 0;
};

// The modal "Palette" window: a colour of the palette, or the given one on
// cancel.
class PalettePicker : public QDialog {
    Q_OBJECT
public:
    PalettePicker(const QList<QRgb>& palette, QRgb color, QWidget* parent = nullptr);

    PaletteCells* cells() const { return m_cells; }
    QRgb selectedColor() const;

    // Without a palette: a beep and the given colour.
    static QRgb pick(const QList<QRgb>& palette, QRgb color, QWidget* parent);
    // The system beep; tests replace it.
    static std::function<void()>& beep();

private:
    PaletteCells* m_cells;
};
