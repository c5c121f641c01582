#pragma once

#include <QList>
#include <QRgb>

#include <array>
#include <cstdint>

// Colours of the model are QRgb values with full alpha; "no colour" is a
// value no real colour can take.
inline constexpr QRgb clNone = 0x1FFFFFFF;
inline constexpr QRgb clFuchsia = 0xFFFF00FF;

inline bool SameRgb(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// A GIF colour table, copied by value.
struct GifColorTable {
    int Count = 0; // 0 = no table
    std::array<std::array<uint8_t, 3>, 256> Entries {};

    QRgb Color(int index) const
    {
        const auto& e = Entries[size_t(index)];
        return qRgb(e[0], e[1], e[2]);
    }
    void SetColor(int index, QRgb c)
    {
        Entries[size_t(index)] = {uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))};
    }
    void Clear() { *this = GifColorTable(); }
    bool operator==(const GifColorTable&) const = default;
};

// 2 -> 1 ... 256 -> 8; anything but a power of two in 2..256 fails.
int BitsForColorCount(int count);
// Smallest b >= 1 with 2^b >= count.
int BitsToHold(int count);
// First entry whose RGB equals the colour's, or -1.
int FindTableIndex(const GifColorTable& table, QRgb color);
// (R*77 + G*150 + B*29) >> 8 as gray.
QRgb GrayColor(QRgb color);
void GrayTable(GifColorTable& table);
// 2^bits colours for a decoded frame: the table's entries, gray 128 beyond them.
QList<QRgb> TableToRgbQuads(const GifColorTable& table, int bits);
// Table of n entries from a palette; entries the palette lacks stay black.
GifColorTable RgbQuadsToTable(const QList<QRgb>& palette, int n);
