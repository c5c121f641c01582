#include "platform/core/textfile.h"

#include "platform/core/codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

QString reason(int code) { return qt_error_string(code); }

// write(2), or pwrite(2) at offset when it is not negative, until every
// byte is out; false with errno set otherwise. *done counts what went out.
bool writeAll(int fd, const char* data, qint64 size, qint64 offset = -1, qint64* done = nullptr)
{
    qint64 out = 0;
    bool ok = true;
    while (out < size) {
        const size_t chunk = size_t(std::min<qint64>(size - out, qint64(1) << 30));
        const ssize_t n = offset < 0 ? ::write(fd, data + out, chunk) : ::pwrite(fd, data + out, chunk, off_t(offset + out));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            ok = false;
            break;
        }
        out += n;
    }
    if (done)
        *done = out;
    return ok;
}

// Collects pieces into writes of a useful size: producers hand lines.
class BufferedFd {
public:
    explicit BufferedFd(int fd)
        : m_fd(fd)
    {
        m_buffer.reserve(kBuffer);
    }
    bool write(QByteArrayView piece)
    {
        if (m_errno)
            return false;
        if (m_buffer.size() + piece.size() > kBuffer && !flush())
            return false;
        if (piece.size() >= kBuffer) {
            if (!writeAll(m_fd, piece.data(), piece.size()))
                m_errno = errno;
        } else {
            m_buffer.append(piece.data(), piece.size());
        }
        return !m_errno;
    }
    bool flush()
    {
        if (!m_errno && !m_buffer.isEmpty() && !writeAll(m_fd, m_buffer.constData(), m_buffer.size()))
            m_errno = errno;
        m_buffer.clear();
        return !m_errno;
    }
    int error() const { return m_errno; }

private:
    static constexpr qsizetype kBuffer = 64 * 1024;
    int m_fd;
    QByteArray m_buffer;
    int m_errno = 0;
};

QByteArray fileName(const QString& path) { return QFile::encodeName(path); }

// The file a path names: QSaveFile's rule, a symbolic link is written through.
QString targetOf(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

// A new file beside the target, "name.XXXXXX", made with 0666 less the umask
// as any new file; -1 with errno set when the folder takes none.
int createBeside(const QString& target, QByteArray* tempPath)
{
    const QByteArray base = fileName(target);
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = base + '.';
        for (int i = 0; i < 6; ++i)
            name += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *tempPath = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Written in place, for a file the user may write in a folder that takes no
// new file: the old bytes are held, the new size reserved first, and on any
// failure the old bytes go back where the new ones went.
bool writeInPlace(const QString& target, const QByteArray& bytes, QString* error)
{
    const int fd = ::open(fileName(target).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = reason(errno);
        return false;
    }
    const auto fail = [&](int code, const QString& more = QString()) {
        ::close(fd);
        if (error)
            *error = reason(code) + more;
        return false;
    };
    QByteArray old;
    {
        QFile reader;
        if (!reader.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return fail(EIO);
        old = reader.readAll();
        if (reader.error() != QFileDevice::NoError)
            return fail(errno ? errno : EIO);
    }
    const qint64 oldSize = old.size();
    const qint64 newSize = bytes.size();
    if (newSize > oldSize) {
        // fallocate(2) rather than posix_fallocate(3): glibc's stand-in for
        // filesystems without it writes into the file.
        if (::fallocate(fd, 0, off_t(oldSize), off_t(newSize - oldSize)) != 0 && errno != EOPNOTSUPP
            && errno != ENOSYS) {
            const int code = errno;
            // Whatever it reserved goes again.
            [[maybe_unused]] const int shrunk = ::ftruncate(fd, off_t(oldSize));
            return fail(code);
        }
    }
    qint64 written = 0;
    int code = 0;
    if (!writeAll(fd, bytes.constData(), newSize, 0, &written))
        code = errno;
    else if (::ftruncate(fd, off_t(newSize)) != 0 || ::fsync(fd) != 0)
        code = errno;
    if (!code) {
        if (::close(fd) != 0) {
            if (error)
                *error = reason(errno);
            return false;
        }
        return true;
    }
    // Only the bytes the new text reached changed: those go back (a size
    // limit that stopped the write lets the same bytes through again).
    qint64 restored = 0;
    const bool back = writeAll(fd, old.constData(), std::min(written, oldSize), 0, &restored)
        && ::ftruncate(fd, off_t(oldSize)) == 0 && ::fsync(fd) == 0;
    if (back)
        return fail(code);
    return fail(code, QStringLiteral(" (nie udało się przywrócić poprzedniej treści pliku: ") + reason(errno) + QStringLiteral(")"));
}

} // namespace

namespace {

// The target's name taken only if nothing has it, else EEXIST.
bool renameNew(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A filesystem without it: a second name, then the first one goes.
    if (::link(from, to) != 0)
        return false;
    ::unlink(from);
    return true;
}

bool writeFile(const QString& path, const std::function<bool(const PieceWriter& write)>& produce, QString* error,
               bool replace)
{
    if (error)
        error->clear();
    const QString target = replace ? targetOf(path) : QFileInfo(path).absoluteFilePath();
    struct stat old { };
    const bool exists = replace ? ::stat(fileName(target).constData(), &old) == 0
                                : ::lstat(fileName(target).constData(), &old) == 0;
    if (!replace && exists) {
        if (error)
            *error = reason(EEXIST);
        return false;
    }
    if (exists && S_ISDIR(old.st_mode)) {
        if (error)
            *error = reason(EISDIR);
        return false;
    }
    QByteArray tempPath;
    int fd = createBeside(target, &tempPath);
    const int createErrno = errno;
    // The copy takes the old file's owner, group and mode before it takes its
    // place, so root saving a user's page leaves it the user's.
    bool kept = true;
    if (fd >= 0 && exists) {
        struct stat made { };
        if (::fstat(fd, &made) != 0)
            kept = false;
        else if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid)
                 && ::fchown(fd, made.st_uid != old.st_uid ? old.st_uid : uid_t(-1),
                             made.st_gid != old.st_gid ? old.st_gid : gid_t(-1))
                     != 0)
            kept = false;
        if (kept && ::fchmod(fd, old.st_mode & 07777) != 0)
            kept = false;
    }
    // Where the folder takes no new file, or the copy cannot keep the owner,
    // a file we may write is written in place; QSaveFile's fallback of
    // writing it directly would leave it cut on any failure.
    const bool writable = exists && S_ISREG(old.st_mode) && ::access(fileName(target).constData(), W_OK) == 0;
    const bool inPlace = writable && (fd < 0 ? createErrno == EACCES || createErrno == EPERM : !kept);
    if (inPlace) {
        // A copy that cannot keep the owner would hand the page to us.
        if (fd >= 0) {
            ::close(fd);
            ::unlink(tempPath.constData());
        }
        QByteArray bytes;
        const PieceWriter collect = [&bytes](QByteArrayView piece) {
            bytes.append(piece.data(), piece.size());
            return true;
        };
        if (!produce(collect))
            return false;
        return writeInPlace(target, bytes, error);
    }
    if (fd < 0) {
        if (error)
            *error = reason(createErrno);
        return false;
    }
    BufferedFd out(fd);
    const PieceWriter write = [&out](QByteArrayView piece) { return out.write(piece); };
    bool finished = false;
    try {
        finished = produce(write);
    } catch (...) {
        ::close(fd);
        ::unlink(tempPath.constData());
        throw;
    }
    int code = out.error();
    if (finished && !code) {
        // Every byte on the disk before the rename: a full disk shows here,
        // not as a cut file in the old one's place.
        if (!out.flush())
            code = out.error();
        else if (::fsync(fd) != 0)
            code = errno;
    }
    if (::close(fd) != 0 && finished && !code)
        code = errno;
    if (!finished || code) {
        ::unlink(tempPath.constData());
        if (code && error)
            *error = reason(code);
        return false;
    }
    const QFileInfo before(target);
    const int replaced = holdReplaced(before);
    const bool renamed = replace ? ::rename(tempPath.constData(), fileName(target).constData()) == 0
                                 : renameNew(tempPath.constData(), fileName(target).constData());
    const int renameErrno = errno;
    if (!renamed) {
        releaseAside(replaced);
        ::unlink(tempPath.constData());
        if (error)
            *error = reason(renameErrno);
        return false;
    }
    // The new name lasts a crash too.
    const int folder = ::open(fileName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    // Only now: freeing the old file's blocks beside the folder's sync
    // holds that sync up for as long as the freeing takes.
    releaseAside(replaced);
    return true;
}

} // namespace

bool writeInPieces(const QString& path, const std::function<bool(const PieceWriter& write)>& produce, QString* error)
{
    return writeFile(path, produce, error, true);
}

bool copyNew(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = source.errorString();
        return false;
    }
    QString readError;
    const bool written = writeFile(
        to,
        [&](const PieceWriter& write) {
            QByteArray block(qsizetype(1) << 20, Qt::Uninitialized);
            for (;;) {
                const qint64 n = source.read(block.data(), block.size());
                if (n < 0) {
                    readError = source.errorString();
                    return false;
                }
                if (n == 0)
                    return true;
                if (!write(QByteArrayView(block.constData(), n)))
                    return false;
            }
        },
        error, false);
    if (!written && error && error->isEmpty())
        *error = readError;
    return written;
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
