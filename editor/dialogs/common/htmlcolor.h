#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Colour values are kept as the documents do: $00BBGGRR, red in the lowest
// byte. Only plain RGB values (0 to $00FFFFFF) are colours here.

// "#RRGGBB" or WHITE, BLACK, MIDNIGHTBLUE, LIGHTBLUE, BLUE (any case);
// anything else is black.
quint32 ParseHtmlColor(const QString& text);

// "#" and the red, green and blue parts as two upper-case hex digits each.
// Bits above the RGB value are ignored.
QString ColorToHtml(quint32 color);
QString ColorToHtml(const QColor& color);

// A palette file's colour text: a colour constant name ("clBlack", any
// case), a decimal integer or "$" with hex digits. Nothing for text that is
// no plain RGB colour (system colours, clNone, values above $00FFFFFF).
std::optional<quint32> ParseColorText(const QString& text);

QColor fromColorValue(quint32 color);
quint32 toColorValue(const QColor& color);
