#include "editor/preview/previewcopies.h"

#include "platform/core/textfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString randomWord()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString word;
    for (int i = 0; i < 8; ++i)
        word += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return word;
}

// A record is "<pid> <start>" on its first line, then one line per copy:
// its size, its SHA-256 in hex and its path percent-encoded, blank-separated.
const char kRecordSuffix[] = ".preview-copies";

// When the process started, in clock ticks after boot (the 22nd field of
// /proc/<pid>/stat), so a number the system gave to another process since
// is not taken for it; empty when unknown.
QByteArray startOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.read(4096);
    // The name in parentheses may hold blanks; the fields after it do not.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.value(19); // field 22, counted from field 3
}

bool stillRuns(qint64 pid, const QByteArray& start)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    const QByteArray now = startOf(pid);
    return start.isEmpty() || now.isEmpty() || now == start;
}

} // namespace

PreviewCopies::~PreviewCopies() { releaseAll(); }

QString PreviewCopies::create(int document, Kind kind, const QString& folder, const QString& prefix,
                              const QString& suffix, QString* error)
{
    error->clear();
    for (int attempt = 0; attempt < 32; ++attempt) {
        const QString path = QDir(folder).filePath(prefix + randomWord() + suffix);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            m_copies.append({document, kind, path, stampOf(path)});
            writeRecord();
            return path;
        }
        // Taken (by a file or anything else): another word; else give up.
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            *error = file.errorString();
            return {};
        }
    }
    *error = QStringLiteral("brak wolnej nazwy pliku");
    return {};
}

void PreviewCopies::written(const QString& path)
{
    const auto it = std::find_if(m_copies.begin(), m_copies.end(), [&](const Copy& c) { return c.path == path; });
    if (it == m_copies.end())
        return;
    it->stamp = stampOf(path);
    const int document = it->document;
    const Kind kind = it->kind;
    for (qsizetype i = m_copies.size() - 1; i >= 0; --i) {
        const Copy& c = m_copies.at(i);
        if (c.document == document && c.kind == kind && c.path != path) {
            removeIfUnchanged(c);
            m_copies.removeAt(i);
        }
    }
    writeRecord();
}

void PreviewCopies::release(const QString& path)
{
    for (qsizetype i = m_copies.size() - 1; i >= 0; --i) {
        if (m_copies.at(i).path == path) {
            removeIfUnchanged(m_copies.at(i));
            m_copies.removeAt(i);
        }
    }
    writeRecord();
}

void PreviewCopies::releaseDocument(int document)
{
    for (qsizetype i = m_copies.size() - 1; i >= 0; --i) {
        if (m_copies.at(i).document == document) {
            removeIfUnchanged(m_copies.at(i));
            m_copies.removeAt(i);
        }
    }
    writeRecord();
}

void PreviewCopies::releaseAll()
{
    for (const Copy& c : std::as_const(m_copies))
        removeIfUnchanged(c);
    m_copies.clear();
    writeRecord();
}

QStringList PreviewCopies::paths() const
{
    QStringList out;
    for (const Copy& c : m_copies)
        out << c.path;
    return out;
}

std::optional<PreviewCopies::Stamp> PreviewCopies::stampOf(const QString& path)
{
    // A link put in its place is not the copy.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFile::NoError)
        return std::nullopt;
    Stamp s;
    s.size = qint64(st.st_size);
    s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.digest = hash.result();
    return s;
}

void PreviewCopies::removeIfUnchanged(const Copy& copy)
{
    // Changed since, by an editor or anyone: the user's now.
    if (!copy.stamp)
        return;
    const std::optional<Stamp> now = stampOf(copy.path);
    if (now && *now == *copy.stamp)
        QFile::remove(copy.path);
}

void PreviewCopies::recordIn(const QString& folder)
{
    // One record per list of copies, so two windows of one process keep theirs apart.
    static int lists = 0;
    m_recordPath = QDir(folder).filePath(QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++lists)
                                         + QLatin1String(kRecordSuffix));
    writeRecord();
}

void PreviewCopies::writeRecord()
{
    if (m_recordPath.isEmpty())
        return;
    QByteArray record;
    for (const Copy& c : std::as_const(m_copies))
        if (c.stamp)
            record += QByteArray::number(c.stamp->size) + ' ' + c.stamp->digest.toHex() + ' '
                + QFile::encodeName(c.path).toPercentEncoding("/") + '\n';
    if (record.isEmpty()) {
        QFile::remove(m_recordPath);
        m_recordError.clear();
        return;
    }
    const qint64 pid = QCoreApplication::applicationPid();
    record.prepend(QByteArray::number(pid) + ' ' + startOf(pid) + '\n');
    QDir().mkpath(QFileInfo(m_recordPath).absolutePath());
    QString error;
    m_recordError = TextFile::writeBytes(m_recordPath, record, &error) ? QString() : error;
}

void PreviewCopies::removeLeftBehind(const QString& folder)
{
    const QStringList records = QDir(folder).entryList({QLatin1String("*") + QLatin1String(kRecordSuffix)}, QDir::Files);
    for (const QString& name : records) {
        const QString path = QDir(folder).filePath(name);
        const std::optional<QByteArray> bytes = TextFile::readBytes(path);
        if (!bytes)
            continue;
        const QList<QByteArray> lines = bytes->split('\n');
        const QList<QByteArray> owner = lines.value(0).split(' ');
        bool isNumber = false;
        const qint64 pid = owner.value(0).toLongLong(&isNumber);
        if (isNumber && stillRuns(pid, owner.value(1)))
            continue;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].split(' ');
            if (fields.size() != 3)
                continue;
            const QString copy = QFile::decodeName(QByteArray::fromPercentEncoding(fields[2]));
            const std::optional<Stamp> now = stampOf(copy);
            // Only the size and the bytes: the folder may have been copied
            // or restored since, which changes the rest of the stamp.
            if (now && QByteArray::number(now->size) == fields[0] && now->digest.toHex() == fields[1])
                QFile::remove(copy);
        }
        QFile::remove(path);
    }
}
