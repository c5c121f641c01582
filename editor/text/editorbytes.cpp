/*
 * Converts the editor's UTF-8 bytes to QString text, and counts how long a piece of one is in the
 * other's units. Each count is a single scan, so no decoded or encoded copy is made.
 */
#include "editor/text/editorbytes.h"

#include <QStringDecoder>

namespace EditorBytes {

QString toText(QByteArrayView bytes)
{
    // Stateless keeps nothing between calls. ConvertInitialBom keeps a leading U+FEFF as a
    // character of the text instead of dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(bytes);
}

qsizetype utf8Length(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Example: "aż😀" counts 1 for a, 2 for ż and 4 for the surrogate pair, 7 in all. A lone
        // surrogate falls to the last branch as 3.
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            n += 4;
            ++i;
        } else
            n += 3;
    }
    return n;
}

qsizetype utf16Length(QByteArrayView bytes)
{
    qsizetype n = 0;
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // Each character counts at its lead byte; one past the BMP takes two units.
        if ((u & 0xC0) != 0x80)
            n += u >= 0xF0 ? 2 : 1;
    }
    return n;
}

} // namespace EditorBytes
