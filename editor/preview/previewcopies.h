#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The preview's copies of documents. Each is a file the program made itself
// under a name no file of its folder had; it is removed only while it is
// still as the program wrote it, so a file of the user's is never touched.
class PreviewCopies {
public:
    // The built-in browser's copy, the one the preview host runs, and the
    // one the default browser opens.
    enum class Kind { Browser,
                      Host,
                      External };

    PreviewCopies() = default;
    PreviewCopies(const PreviewCopies&) = delete;
    PreviewCopies& operator=(const PreviewCopies&) = delete;
    // Whatever is left goes with the program.
    ~PreviewCopies();

    // Makes an empty file `prefix` + a random word + `suffix` in `folder`,
    // created exclusively, so it names no file that was there. Empty, with
    // `error` set, when none could be made.
    QString create(int document, Kind kind, const QString& folder, const QString& prefix, const QString& suffix,
                   QString* error);
    // The copy now holds what the program wrote; the document's older copy
    // of the same kind goes.
    void written(const QString& path);
    // Removes a copy while it is unchanged, and forgets it either way.
    void release(const QString& path);
    void releaseDocument(int document);
    void releaseAll();

    // The copies made and not yet released.
    QStringList paths() const;

    // Keeps a record of the copies, with this process, in a file of its own
    // in `folder`, rewritten whole at each change and removed with the last
    // copy; a program that is killed leaves it for the next start.
    void recordIn(const QString& folder);
    const QString& recordPath() const { return m_recordPath; }
    // Why the record could not be written last time; empty when it was.
    const QString& recordError() const { return m_recordError; }
    // The copies recorded in `folder` by processes that have ended are
    // removed while they are still exactly as written (size and hash);
    // others are left. Their records go.
    static void removeLeftBehind(const QString& folder);

private:
    struct Stamp {
        qint64 size = 0;
        qint64 modified = 0;
        quint64 device = 0;
        quint64 inode = 0;
        QByteArray digest;
        bool operator==(const Stamp&) const = default;
    };
    struct Copy {
        int document = 0;
        Kind kind = Kind::Browser;
        QString path;
        std::optional<Stamp> stamp;
    };
    // A regular file's stamp; std::nullopt for anything else or nothing.
    static std::optional<Stamp> stampOf(const QString& path);
    static void removeIfUnchanged(const Copy& copy);
    void writeRecord();

    QList<Copy> m_copies;
    QString m_recordPath;
    QString m_recordError;
};
