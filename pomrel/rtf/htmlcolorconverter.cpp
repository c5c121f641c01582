/*
 * Keeps a colour and its six-digit hex text in step, each setter updating both.
 */
#include "pomrel/rtf/htmlcolorconverter.h"

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

void HtmlColorConverter::setRgbColor(const QColor& color)
{
    // Rebuilt from rgb() so alpha is dropped; red 255, green 128, blue 0 gives "FF8000".
    m_rgb = QColor::fromRgb(color.rgb());
    m_html = QStringLiteral("%1%2%3")
                 .arg(m_rgb.red(), 2, 16, QLatin1Char('0'))
                 .arg(m_rgb.green(), 2, 16, QLatin1Char('0'))
                 .arg(m_rgb.blue(), 2, 16, QLatin1Char('0'))
                 .toUpper();
}

void HtmlColorConverter::setHtmlColor(const QString& html)
{
    if (html.size() != 6)
        return;
    int parts[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hexDigit(html.at(2 * i));
        const int lo = hexDigit(html.at(2 * i + 1));
        if (hi < 0 || lo < 0)
            return;
        parts[i] = hi * 16 + lo;
    }
    m_rgb = QColor(parts[0], parts[1], parts[2]);
    // The text is kept as given, so lower-case digits stay lower-case, unlike after setRgbColor.
    m_html = html;
}
