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

    QList<Copy> m_copies;
};
