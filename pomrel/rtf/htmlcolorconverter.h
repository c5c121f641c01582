#pragma once

#include <QColor>
#include <QString>

// A colour as the six upper-case hexadecimal digits of HTML, and back.
class HtmlColorConverter {
public:
    QColor rgbColor() const { return m_rgb; }
    QString htmlColor() const { return m_html; }

    void setRgbColor(const QColor& color);
    // Only six hexadecimal digits are taken; anything else changes nothing.
    void setHtmlColor(const QString& html);

private:
    QColor m_rgb = QColor(0, 0, 0);
    QString m_html = QStringLiteral("000000");
};
