#include "platform/core/textfile.h"

#include "platform/core/codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThreadPool>

#include <fcntl.h>
#include <unistd.h>

namespace TextFile {

namespace {

// Replacing a file frees the old one's blocks and cached pages inside the
// rename: milliseconds for a page of megabytes. Held open across the rename,
// the old file goes at its last close instead, off the caller's thread.
constexpr qint64 kReleasedAside = 1 << 20;

int holdReplaced(const QFileInfo& before)
{
    if (!before.isFile() || before.size() < kReleasedAside)
        return -1;
    return ::open(QFile::encodeName(before.absoluteFilePath()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

void releaseAside(int held)
{
    if (held >= 0)
        QThreadPool::globalInstance()->start([held] { ::close(held); });
}

} // namespace

std::optional<QByteArray> readBytes(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // A read that failed part way must not pass for the whole file.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

bool writeInPieces(const QString& path, const std::function<bool(const PieceWriter& write)>& produce, QString* error)
{
    QSaveFile file(path);
    // A folder we may create but not rename into would lose the file: keep
    // the default atomic commit and report what went wrong.
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool failed = false;
    const PieceWriter write = [&file, &failed](QByteArrayView piece) {
        if (!failed && file.write(piece.data(), piece.size()) != piece.size())
            failed = true;
        return !failed;
    };
    const bool finished = produce(write);
    if (failed || !finished) {
        if (failed && error)
            *error = file.errorString();
        else if (error)
            error->clear();
        file.cancelWriting();
        return false;
    }
    // QSaveFile copies the permissions this process has on the old file into
    // its owner bits, so a read-only file that root replaced turned writable.
    const QFileInfo before(path);
    const auto modeBits = QFileDevice::Permissions(0x7077); // owner, group, other
    const std::optional<QFileDevice::Permissions> mode
        = before.exists() ? std::optional(before.permissions() & modeBits) : std::nullopt;
    const int replaced = holdReplaced(before);
    const bool committed = file.commit();
    releaseAside(replaced);
    if (!committed) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (mode && (QFile::permissions(path) & modeBits) != *mode)
        QFile::setPermissions(path, *mode);
    return true;
}

bool writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeInPieces(
        path, [&bytes](const PieceWriter& write) { return write(bytes); }, error);
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines << current;
    return lines;
}

QString withCrLfLines(const QString& text)
{
    // One pass copying runs between line breaks: large files load without a
    // list of lines or a character-by-character copy.
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    // A text already in CR LF lines (a file saved here) is given back as it
    // is, not copied.
    qsizetype clean = 0;
    while (clean < n) {
        const char16_t c = data[clean].unicode();
        if (c == u'\n' || (c == u'\r' && (clean + 1 == n || data[clean + 1] != u'\n')))
            break;
        clean += c == u'\r' ? 2 : 1;
    }
    if (clean == n && (n == 0 || data[n - 1] == u'\n'))
        return text;
    // The lines before the first other break are copied as they are.
    while (clean > 0 && data[clean - 1] != u'\n')
        --clean;
    QString out;
    out.reserve(text.size() + text.size() / 32 + 2);
    out.append(data, clean);
    qsizetype run = clean;
    for (qsizetype i = clean; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(data + run, i - run);
        out += QStringLiteral("\r\n");
        if (c == u'\r' && i + 1 < n && data[i + 1] == u'\n')
            ++i;
        run = i + 1;
    }
    if (run < n) {
        out.append(data + run, n - run);
        out += QStringLiteral("\r\n");
    }
    return out;
}

QString joinCrLf(const QStringList& lines)
{
    QString out;
    for (const QString& line : lines) {
        out += line;
        out += QStringLiteral("\r\n");
    }
    return out;
}

QByteArray encode(const QString& text, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? text.toUtf8() : Codec::encode1250(text);
}

QString decode(const QByteArray& bytes, Encoding encoding)
{
    if (encoding == Encoding::Auto)
        encoding = Codec::looksUtf8(bytes) ? Encoding::Utf8 : Encoding::Cp1250;
    if (encoding == Encoding::Utf8) {
        // One mark goes; a second one is the text's first character.
        QStringDecoder toText(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return toText(QByteArrayView(bytes).sliced(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0));
    }
    return Codec::decode1250(bytes);
}

std::optional<QString> loadText(const QString& path, Encoding encoding, QString* error)
{
    const auto bytes = readBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return withCrLfLines(decode(*bytes, encoding));
}

bool saveText(const QString& path, const QString& text, Encoding encoding, QString* error)
{
    return writeBytes(path, encode(withCrLfLines(text), encoding), error);
}

} // namespace TextFile
