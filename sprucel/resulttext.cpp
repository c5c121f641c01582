#include "sprucel/resulttext.h"

#include "platform/core/codec.h"

#include <algorithm>

ResultText ResultText::fromBytes(const QByteArray& bytes)
{
    ResultText r;
    r.encoding = Codec::looksUtf8(bytes) ? TextFile::Encoding::Utf8 : TextFile::Encoding::Cp1250;
    r.utf8Mark = r.encoding == TextFile::Encoding::Utf8 && bytes.startsWith("\xEF\xBB\xBF");
    // The editor's own test for a page in ISO-8859-2: any of the six letters
    // whose codes differ from code page 1250.
    r.iso = r.encoding == TextFile::Encoding::Cp1250 && Codec::hasIsoLetters(bytes);
    const QString text = r.iso ? Codec::decodeIso88592(bytes) : TextFile::decode(bytes, r.encoding);
    r.text = TextFile::splitLines(text).join(u'\n');
    return r;
}

ResultText ResultText::fromCleaned(const QByteArray& bytes, bool utf8Page, bool* fits)
{
    ResultText r = fromBytes(bytes);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (utf8Page && ascii)
        r.encoding = TextFile::Encoding::Utf8;
    *fits = !utf8Page || r.encoding == TextFile::Encoding::Utf8;
    return r;
}

QByteArray ResultText::toBytes() const
{
    // The text's lines are joined by LF, so an empty last line ends in one:
    // splitLines would take that LF for the end of the line before it.
    const QString lines = TextFile::joinCrLf(TextFile::splitLines(text.isEmpty() ? text : text + u'\n'));
    if (encoding == TextFile::Encoding::Utf8)
        return (utf8Mark ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray()) + lines.toUtf8();
    const auto encode = [this](const QString& s, bool* lossless) {
        return iso ? Codec::encodeIso88592(s, lossless) : Codec::encode1250(s, lossless);
    };
    bool lossless = true;
    const QByteArray whole = encode(lines, &lossless);
    if (lossless)
        return whole;
    QString kept;
    kept.reserve(lines.size());
    for (const char32_t c : lines.toUcs4()) {
        const QString s = QString::fromUcs4(&c, 1);
        bool fits = s.size() == 1;
        if (fits)
            encode(s, &fits);
        kept += fits ? s : QStringLiteral("&#%1;").arg(quint32(c));
    }
    return encode(kept, nullptr);
}
