#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// AttrColorTable: the 42 colours the settings dialog offers for highlighter
// attributes, as colour values ($00BBGGRR for the 16 standard colours,
// $80000000 + index for the 25 system colours, $1FFFFFFF for clNone).
namespace ColorTable {

inline constexpr int Count = 42;
inline constexpr quint32 None = 0x1FFFFFFF;
inline constexpr quint32 SystemFlag = 0x80000000;

// The list's text of entry n: "clBlack" ... "clNone".
QString nameAt(int index);
// ColorByIndex: entry n's value (an index outside the table gives clBlack).
quint32 ColorByIndex(int index);
// IndexOfColor: the entry holding the value, 0 (clBlack) when none does.
int IndexOfColor(quint32 value);

// A value as the editor shows it: a system colour through the palette,
// clNone as no colour (invalid).
QColor resolve(quint32 value, const QPalette& palette);
// An attribute's colour as a value: invalid is clNone, any other its RGB.
quint32 valueOf(const QColor& colour);

} // namespace ColorTable
