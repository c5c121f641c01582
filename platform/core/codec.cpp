/*
 * Converts between bytes and text for code page 1250 and ISO-8859-2, using two 128-entry tables
 * for the upper half of each. Encoding goes through reverse hash maps that are built lazily from
 * the same tables. Bytes below 0x80 pass through as ASCII in both directions. Other helpers swap
 * only the six letter pairs of kSix, either on bytes or on text shown in code page 1250. Two
 * checks look at raw bytes: one for any of those six ISO codes, one for valid UTF-8.
 */
#include "platform/core/codec.h"

#include <QStringDecoder>

#include <algorithm>

#include <array>
#include <unordered_map>

namespace {

// Entry i is the character for byte 0x80 + i; kIsoHigh is indexed the same way, and so is every
// decoder here.
constexpr std::array<char16_t, 128> kCp1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

constexpr std::array<char16_t, 128> kIsoHigh = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097, 0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, 0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// Code page 1250 byte -> ISO-8859-2 byte for ś Ś ą Ą ź Ź.
constexpr std::array<std::pair<unsigned char, unsigned char>, 6> kSix = {{{0x9C, 0xB6}, {0x8C, 0xA6}, {0xB9, 0xB1}, {0xA5, 0xA1}, {0x9F, 0xBC}, {0x8F, 0xAC}}};

using Reverse = std::unordered_map<char16_t, unsigned char>;

// Inverts a table into a character-to-byte map; emplace keeps the first byte if a character
// appears twice.
Reverse makeReverse(const std::array<char16_t, 128>& high)
{
    Reverse r;
    for (int i = 0; i < 128; ++i)
        r.emplace(high[i], static_cast<unsigned char>(0x80 + i));
    return r;
}

const Reverse& reverse1250()
{
    // Built once, on first use; a function-local static is initialised only once even when several
    // threads reach it.
    static const Reverse r = makeReverse(kCp1250High);
    return r;
}
const Reverse& reverseIso()
{
    static const Reverse r = makeReverse(kIsoHigh);
    return r;
}

QString decodeWith(const QByteArray& bytes, const std::array<char16_t, 128>& high)
{
    QString out;
    // One character per byte, so the text has exactly as many characters as there are bytes.
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // E.g. byte 0x41 gives 'A' directly, while byte 0xC1 gives high[0x41].
        d[i] = b < 0x80 ? QChar(b) : QChar(high[b - 0x80]);
    }
    return out;
}

QByteArray encodeWith(const QString& text, const Reverse& rev, bool* lossless)
{
    QByteArray out;
    // One byte per UTF-16 unit, so a character outside the Basic Multilingual Plane takes two
    // units and becomes two '?' bytes.
    out.resize(text.size());
    bool ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out[i] = static_cast<char>(c);
            continue;
        }
        const auto it = rev.find(c);
        if (it != rev.end()) {
            out[i] = static_cast<char>(it->second);
        } else {
            out[i] = '?';
            ok = false;
        }
    }
    // lossless is written only when a pointer is given, and it is false if at least one '?' was
    // put in.
    if (lossless)
        *lossless = ok;
    return out;
}

QByteArray mapBytes(const QByteArray& bytes, bool toIso)
{
    // The table starts as the identity, so bytes outside the six pairs pass unchanged. Each byte
    // is looked up only once, so a byte produced by one pair is never converted again.
    std::array<unsigned char, 256> table {};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    for (const auto& [win, iso] : kSix) {
        if (toIso)
            table[win] = iso;
        else
            table[iso] = win;
    }
    QByteArray out = bytes;
    for (auto& ch : out)
        ch = static_cast<char>(table[static_cast<unsigned char>(ch)]);
    return out;
}

QString mapChars(const QString& text, bool toIso)
{
    QString out = text;
    for (auto& ch : out) {
        for (const auto& [win, iso] : kSix) {
            // Both sides are compared as their code page 1250 readings, so text that shows the
            // bytes through code page 1250 is rewritten the same way the bytes would be.
            const QChar from(kCp1250High[(toIso ? win : iso) - 0x80]);
            if (ch == from) {
                ch = QChar(kCp1250High[(toIso ? iso : win) - 0x80]);
                // The break stops a replaced character from matching a later pair in the same
                // pass.
                break;
            }
        }
    }
    return out;
}

} // namespace

namespace Codec {

QString decode1250(const QByteArray& bytes) { return decodeWith(bytes, kCp1250High); }
QChar charFrom1250(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return b < 0x80 ? QChar(b) : QChar(kCp1250High[b - 0x80]);
}
QByteArray encode1250(const QString& text, bool* lossless) { return encodeWith(text, reverse1250(), lossless); }
QString decodeIso88592(const QByteArray& bytes) { return decodeWith(bytes, kIsoHigh); }
QByteArray encodeIso88592(const QString& text, bool* lossless) { return encodeWith(text, reverseIso(), lossless); }

bool canEncode1250(QChar c)
{
    // ASCII always fits; any other character must appear in the reverse map.
    return c.unicode() < 0x80 || reverse1250().count(c.unicode()) > 0;
}

qsizetype firstNot1250(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!canEncode1250(text[i]))
            return i;
    return -1;
}

QByteArray cp1250ToIso(const QByteArray& bytes) { return mapBytes(bytes, true); }
QByteArray isoToCp1250(const QByteArray& bytes) { return mapBytes(bytes, false); }
QString cp1250ToIso(const QString& text) { return mapChars(text, true); }
QString isoToCp1250(const QString& text) { return mapChars(text, false); }

bool hasIsoLetters(const QByteArray& bytes)
{
    // One table and one pass: large pages are checked when they open.
    static const auto isoLetter = [] {
        std::array<bool, 256> t {};
        for (const auto& pair : kSix)
            t[static_cast<unsigned char>(pair.second)] = true;
        return t;
    }();
    for (const char ch : bytes)
        if (isoLetter[static_cast<unsigned char>(ch)])
            return true;
    return false;
}

bool looksUtf8(const QByteArray& bytes)
{
    // A mark before bytes that are not UTF-8 does not make them so: read as
    // UTF-8 they would come back as replacement characters and be lost.
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    bool nonAscii = false;
    for (const char ch : QByteArrayView(bytes).sliced(mark ? 3 : 0))
        if (static_cast<unsigned char>(ch) >= 0x80) {
            nonAscii = true;
            break;
        }
    // With no byte at or above 0x80, the answer rests on the mark alone: plain ASCII gives false,
    // ASCII after the mark gives true, and an empty array gives false.
    if (!nonAscii)
        return mark;
    // A piece at a time, each ending after a plain ASCII byte, which no
    // sequence goes past: the verdict of the whole read at once, without the
    // whole file decoded into one text only to be dropped.
    constexpr qsizetype kPiece = 64 * 1024;
    const QByteArrayView all(bytes);
    // The decoder is stateless, so each piece is judged on its own. This holds only because no
    // piece ends inside a sequence.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    for (qsizetype from = 0; from < all.size();) {
        qsizetype to = std::min(all.size(), from + kPiece);
        // Pushes the cut forward until the byte before it is ASCII. E.g. if byte 65535 is 0xA5, to
        // moves past 65536 until the byte at to−1 is below 0x80, or until the end.
        while (to < all.size() && static_cast<unsigned char>(all[to - 1]) >= 0x80)
            ++to;
        const QString piece = decoder.decode(all.sliced(from, to - from));
        Q_UNUSED(piece);
        // Stops at the first invalid piece without decoding the rest.
        if (decoder.hasError())
            return false;
        from = to;
    }
    return true;
}

} // namespace Codec
