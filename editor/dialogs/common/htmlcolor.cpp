/*
 * Converts colours between the documents' $00BBGGRR integers, "#RRGGBB" text, palette-file text
 * and QColor. HTML parsing swaps the red and blue bytes into stored order, and formatting swaps
 * them back. Palette-file text is checked digit by digit and range-checked before it becomes a
 * value.
 */
#include "editor/dialogs/common/htmlcolor.h"

#include <array>
#include <utility>

namespace {

// The colour constants of the palette files; the others name system colours
// whose RGB value depends on the desktop.
constexpr std::array<std::pair<const char*, quint32>, 20> kNamedColors = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
}};

// Accepts only ASCII digits of the base, with hex letters in either case for base 16. Empty text
// fails, which is what rejects a bare "$".
bool allDigits(const QString& s, int base)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        const bool ok = base == 10 ? (c >= u'0' && c <= u'9')
                                   : ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
        if (!ok)
            return false;
    }
    return true;
}

std::optional<quint32> parseNumber(QString digits, int base)
{
    if (!allDigits(digits, base))
        return std::nullopt;
    // Leading zeros are stripped before the length check, so "$00000000FF" passes while a long run
    // of significant digits is refused before conversion. "$01000000" has eight digits but is
    // 0x1000000, which is above 0xFFFFFF and gives nothing.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.size() > 8)
        return std::nullopt;
    bool ok = false;
    const qulonglong v = digits.toULongLong(&ok, base);
    if (!ok || v > 0xFFFFFF)
        return std::nullopt;
    return quint32(v);
}

} // namespace

quint32 ParseHtmlColor(const QString& text)
{
    // MIDNIGHTBLUE and LIGHTBLUE with their true colours, not black.
    static const std::pair<const char*, quint32> names[] = {
        {"WHITE", 0xFFFFFF},
        {"BLACK", 0x000000},
        {"MIDNIGHTBLUE", 0x701919},
        {"LIGHTBLUE", 0xE6D8AD},
        {"BLUE", 0xFF0000},
    };
    for (const auto& [name, value] : names)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    // Anything other than "#" plus exactly six hex digits gives black, so "#FFF" gives 0.
    if (text.size() != 7 || !text.startsWith(u'#') || !allDigits(text.mid(1), 16))
        return 0;
    const quint32 rgb = text.mid(1).toUInt(nullptr, 16);
    const quint32 r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    // Reorders into stored order: "#112233" reads as 0x112233 and becomes 0x332211.
    return (b << 16) | (g << 8) | r;
}

QString ColorToHtml(quint32 color)
{
    const quint32 r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<quint32> ParseColorText(const QString& text)
{
    for (const auto& [name, value] : kNamedColors)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    // A "$" prefix means hex. Anything else is read as decimal, so a leading "-" or "+" fails the
    // digit check.
    if (text.startsWith(u'$'))
        return parseNumber(text.mid(1), 16);
    return parseNumber(text, 10);
}

QColor fromColorValue(quint32 color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

quint32 toColorValue(const QColor& color)
{
    // toRgb converts colours held in other specs, such as HSV, before the components are read.
    const QColor c = color.toRgb();
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

QString ColorToHtml(const QColor& color) { return ColorToHtml(toColorValue(color)); }
