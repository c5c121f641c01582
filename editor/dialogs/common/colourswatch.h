#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include <optional>

// A colour swatch: shows a colour, and a click while enabled opens the
// colour palette. Its text is the picked colour as "#RRGGBB", or the text it
// was given as long as no colour was picked (a value read from a document
// that the palette cannot read is kept as it was).
class ColourSwatch : public QFrame {
    Q_OBJECT
public:
    ColourSwatch(QWidget* parent, const char* name, const QColor& colour);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    // The colour ParseHtmlColor reads from the text, which is kept.
    void setText(const QString& text);
    QString text() const;

signals:
    void colourChanged(const QColor& colour);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void show(const QColor& colour);

    QColor m_colour;
    std::optional<QString> m_text;
};
