#pragma once

#include "editor/dialogs/common/palettefile.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// The swatch grid: 25 columns by 10 rows of 10 by 20 pixel cells with
// 1-pixel lines between them. Cell (column c, row r) shows slot r * 25 + c.
class PaletteGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 25;
    static constexpr int kRows = 10;
    static constexpr int kCellWidth = 10;
    static constexpr int kCellHeight = 20;
    static constexpr int kLine = 1;

    explicit PaletteGrid(QWidget* parent = nullptr);

    // Painting and hit testing share these two, so a click always lands on
    // the swatch drawn under it.
    static QRect cellRect(int slot);
    static int slotAt(const QPoint& point); // -1 outside every cell

    void setColors(const std::array<quint32, Palette::kSlots>* colors)
    {
        m_colors = colors;
        update();
    }
    void setCurrent(int slot);
    int current() const { return m_current; }

    QSize sizeHint() const override;

signals:
    void cellClicked(int slot);
    void cellDoubleClicked(int slot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const std::array<quint32, Palette::kSlots>* m_colors = nullptr;
    int m_current = 0;
};

// The colour palette: pick a swatch, type an HTML colour or take one from
// the system colour dialog. Callers read htmlText() or color() after OK.
class PaletteDialog : public QDialog {
    Q_OBJECT
public:
    explicit PaletteDialog(QWidget* parent = nullptr);

    // Lists the palettes, loads the default one and shows the dialog
    // modally. A missing or broken default palette is thrown before the
    // dialog shows. True for OK.
    bool run();

    QString htmlText() const; // m_hexText: "#RRGGBB" or the text as typed
    quint32 color() const { return m_color; } // m_preview's colour, $00BBGGRR
    int selectedSlot() const { return m_selected; }
    quint32 slotColor(int slot) const { return m_palette.colors[size_t(slot)]; }

    // False, with the reason, for a missing file or an invalid colour line
    // (the slots read before it keep their colours).
    bool loadPalette(const QString& path, QString* error = nullptr);
    void repaintGrid();

public slots:
    void paletteChosen();
    void swatchClicked(int slot);
    void swatchDoubleClicked(int slot);
    void insertColour();
    void cancel();
    void typeColour();
    void pickColour();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setChosen(quint32 color, const QString& text);

    Palette m_palette;
    int m_selected = 0;
    quint32 m_color = 0;

    QComboBox* m_paletteBox = nullptr;
    PaletteGrid* m_grid = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_hexCaption = nullptr;
    QLabel* m_hexText = nullptr;
    QPushButton* m_insertButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_typeButton = nullptr;
    QPushButton* m_pickButton = nullptr;
};

// The palette for the callers that want colour text (the insert-colour
// command, the tag editor, the CSS editor): m_hexText's text after OK, nothing
// after Cancel. A missing default palette is thrown.
std::optional<QString> PickHtmlColor(QWidget* parent = nullptr);
