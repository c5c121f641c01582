#include "editor/dialogs/tables/csvfile.h"

#include "platform/core/codec.h"
#include "platform/core/textfile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace CsvFile {

namespace {

// Where a part from `from` may end: after a line break (never between the
// CR and LF of one, so no UTF-8 letter is cut either), at the end of the
// bytes. The search goes on from `searched` when the bytes before it were
// looked at already.
qsizetype partEnd(QByteArrayView bytes, qsizetype from, qsizetype searched = 0)
{
    const qsizetype n = bytes.size();
    qsizetype to = std::max(std::min(n, from + kPart), searched);
    while (to < n && !(bytes[to - 1] == '\n' || (bytes[to - 1] == '\r' && bytes[to] != '\n')))
        ++to;
    return to;
}

QString loadedPart(QByteArrayView bytes, bool first, bool utf8)
{
    const QByteArray raw = QByteArray::fromRawData(bytes.data(), bytes.size());
    QString text;
    if (first)
        text = TextFile::decode(raw, utf8 ? TextFile::Encoding::Utf8 : TextFile::Encoding::Cp1250);
    else if (utf8)
        // Only the text's start loses a mark; a later part keeps the one it starts with.
        text = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
                   .decode(raw);
    else
        text = Codec::decode1250(raw);
    return TextFile::withCrLfLines(text);
}

} // namespace

bool forEachLoadedPart(const QByteArray& bytes, bool utf8, const std::function<bool(const QString& part)>& take)
{
    for (qsizetype from = 0; from < bytes.size();) {
        const qsizetype to = partEnd(bytes, from);
        if (!take(loadedPart(QByteArrayView(bytes).sliced(from, to - from), from == 0, utf8)))
            return false;
        from = to;
    }
    return true;
}

bool forEachFilePart(QFile& file, bool utf8, const std::function<bool(const QString& part)>& take, QString* error)
{
    constexpr qsizetype kRead = 256 * 1024;
    error->clear();
    if (!file.seek(0)) {
        *error = file.errorString();
        return false;
    }
    QByteArray buffer(kPart + kRead, Qt::Uninitialized);
    qsizetype filled = 0;
    bool end = false;
    bool first = true;
    for (;;) {
        // A part needs the byte after it; a line longer than what is read
        // reads on until it ends.
        qsizetype to = 0;
        for (;;) {
            while (!end && filled <= std::max(kPart, to)) {
                if (buffer.size() < filled + kRead)
                    buffer.resize(filled + kRead);
                const qint64 got = file.read(buffer.data() + filled, buffer.size() - filled);
                if (got < 0) {
                    *error = file.errorString();
                    return false;
                }
                end = got == 0;
                filled += qsizetype(got);
            }
            to = partEnd(QByteArrayView(buffer.constData(), filled), 0, to);
            if (to < filled || end)
                break;
        }
        if (filled == 0)
            return true;
        if (!take(loadedPart(QByteArrayView(buffer.constData(), to), first, utf8)))
            return false;
        first = false;
        filled -= to;
        std::memmove(buffer.data(), buffer.constData() + to, size_t(filled));
    }
}

// Each piece ends after a plain ASCII byte, which no sequence goes past.
std::optional<bool> fileLooksUtf8(QFile& file, QString* error)
{
    constexpr qsizetype kRead = 1024 * 1024;
    QByteArray buffer(kRead, Qt::Uninitialized);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    qsizetype filled = 0;
    bool nonAscii = false;
    for (;;) {
        if (buffer.size() == filled)
            buffer.resize(filled + kRead);
        const qint64 got = file.read(buffer.data() + filled, buffer.size() - filled);
        if (got < 0) {
            *error = file.errorString();
            return std::nullopt;
        }
        const bool end = got == 0;
        filled += qsizetype(got);
        qsizetype to = filled;
        if (!end)
            while (to > 0 && static_cast<unsigned char>(buffer[to - 1]) >= 0x80)
                --to;
        const QByteArrayView piece(buffer.constData(), to);
        if (std::any_of(piece.begin(), piece.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            nonAscii = true;
            const QString text = decoder.decode(piece);
            Q_UNUSED(text);
            if (decoder.hasError())
                return false;
        }
        if (end)
            return nonAscii;
        filled -= to;
        std::memmove(buffer.data(), buffer.constData() + to, size_t(filled));
    }
}

} // namespace CsvFile
