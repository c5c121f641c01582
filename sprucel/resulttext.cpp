#include "sprucel/resulttext.h"

#include "platform/codec.h"

ResultText ResultText::fromBytes(const QByteArray& bytes)
{
    ResultText r;
    r.encoding = Codec::looksUtf8(bytes) ? TextFile::Encoding::Utf8 : TextFile::Encoding::Cp1250;
    r.utf8Mark = r.encoding == TextFile::Encoding::Utf8 && bytes.startsWith("\xEF\xBB\xBF");
    r.text = TextFile::splitLines(TextFile::decode(bytes, r.encoding)).join(u'\n');
    return r;
}

QByteArray ResultText::toBytes() const
{
    const QString lines = TextFile::joinCrLf(TextFile::splitLines(text));
    if (encoding == TextFile::Encoding::Utf8)
        return (utf8Mark ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray()) + lines.toUtf8();
    if (Codec::firstNot1250(lines) < 0)
        return Codec::encode1250(lines);
    QString kept;
    kept.reserve(lines.size());
    for (const char32_t c : lines.toUcs4()) {
        const QString s = QString::fromUcs4(&c, 1);
        if (s.size() == 1 && Codec::canEncode1250(s[0]))
            kept += s;
        else
            kept += QStringLiteral("&#%1;").arg(quint32(c));
    }
    return Codec::encode1250(kept);
}
