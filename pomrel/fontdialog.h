#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

class QFontDialog;
class QPushButton;

// The font dialog with the text colour beside the font, strike-out and
// underline (Qt's own has no colour).
class FontColorDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontColorDialog(QWidget* parent = nullptr);

    QFont currentFont() const;
    void setCurrentFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

private:
    void chooseColor();

    QFontDialog* m_fonts;
    QPushButton* m_colorButton;
    QColor m_color = Qt::black;
};
