#include "editor/preview/previewcopies.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>

#include <sys/stat.h>

namespace {

QString randomWord()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString word;
    for (int i = 0; i < 8; ++i)
        word += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return word;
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
}

void PreviewCopies::release(const QString& path)
{
    for (qsizetype i = m_copies.size() - 1; i >= 0; --i) {
        if (m_copies.at(i).path == path) {
            removeIfUnchanged(m_copies.at(i));
            m_copies.removeAt(i);
        }
    }
}

void PreviewCopies::releaseDocument(int document)
{
    for (qsizetype i = m_copies.size() - 1; i >= 0; --i) {
        if (m_copies.at(i).document == document) {
            removeIfUnchanged(m_copies.at(i));
            m_copies.removeAt(i);
        }
    }
}

void PreviewCopies::releaseAll()
{
    for (const Copy& c : std::as_const(m_copies))
        removeIfUnchanged(c);
    m_copies.clear();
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
