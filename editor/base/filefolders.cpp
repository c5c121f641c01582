/*
 * Wraps text file reading and writing so that failures throw FileError naming the path, and builds
 * folder clearing, deletion and copying on QDir and TextFile. ClearFolder and DeleteFolder recurse
 * into each other: DeleteFolder clears a folder and then removes it, and ClearFolder calls
 * DeleteFolder for each real sub-folder. Both refuse an empty or root path first. The encoding
 * converters pass straight to Codec.
 */
#include "editor/base/filefolders.h"

#include "platform/core/codec.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

QString withoutFinalSeparator(QString path)
{
    // At least one character is kept, so "/" stays "/" and is then judged a root instead of
    // becoming empty; "dir//" becomes "dir".
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

// An empty path would mean the working folder; a root would mean everything.
bool refused(const QString& path)
{
    if (path.trimmed().isEmpty())
        return true;
    // Made absolute and cleaned, so a relative path or one like "dir/.." is judged by the folder
    // it really names.
    const QString clean = QDir::cleanPath(QFileInfo(withoutFinalSeparator(path)).absoluteFilePath());
    return clean.isEmpty() || QDir(clean).isRoot();
}

} // namespace

QString LoadTextFile(const QString& path)
{
    QString error;
    const auto text = TextFile::loadText(path, TextFile::Encoding::Auto, &error);
    if (!text)
        throw FileError((QStringLiteral("nie można odczytać pliku ") + path + QStringLiteral(": ") + error)
                            .toStdString());
    return *text;
}

void SaveTextFile(const QString& path, const QString& text)
{
    // A negative firstNot1250 result chooses code page 1250, and any other result chooses UTF-8.
    const TextFile::Encoding encoding = Codec::firstNot1250(text) < 0 ? TextFile::Encoding::Cp1250 : TextFile::Encoding::Utf8;
    QString error;
    if (!TextFile::saveText(path, text, encoding, &error))
        throw FileError((QStringLiteral("nie można zapisać pliku ") + path + QStringLiteral(": ") + error)
                            .toStdString());
}

bool ClearFolder(const QString& path)
{
    if (refused(path))
        return false;
    const QString folder = withoutFinalSeparator(path);
    const QFileInfo info(folder);
    // A link to a folder is never entered, so clearing stays inside the given tree.
    if (info.isSymLink() || !info.isDir())
        return false;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        bool ok;
        // Links and files are removed as entries. Only real folders recurse through DeleteFolder,
        // which clears them before removing them.
        if (entry.isSymLink() || !entry.isDir())
            ok = QFile::remove(entry.absoluteFilePath());
        else
            ok = DeleteFolder(entry.absoluteFilePath());
        if (!ok)
            return false;
    }
    return true;
}

bool DeleteFolder(const QString& path)
{
    if (refused(path))
        return false;
    const QString folder = withoutFinalSeparator(path);
    const QFileInfo info(folder);
    // Only the link entry is removed; its target is untouched.
    if (info.isSymLink())
        return QFile::remove(folder);
    if (!ClearFolder(folder))
        return false;
    return QDir().rmdir(folder);
}

bool CopyFolder(const QString& source, const QString& target)
{
    if (source.trimmed().isEmpty() || target.trimmed().isEmpty())
        return false;
    const QString from = withoutFinalSeparator(source);
    const QString to = withoutFinalSeparator(target);
    const QDir base(from);
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // relativeFilePath keeps the sub-folders, so "src/a/b.txt" under source "src" goes to
        // "<to>/a/b.txt".
        const QString copy = to + QLatin1Char('/') + base.relativeFilePath(file);
        // A file there already is not replaced.
        if (!TextFile::copyNew(file, copy))
            return false;
    }
    return true;
}

void AddBackslash(QString& path)
{
    if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += QLatin1Char('/');
}

QString WithBackslash(const QString& path)
{
    QString p = path;
    AddBackslash(p);
    return p;
}

QByteArray Cp1250ToIso(const QByteArray& bytes) { return Codec::cp1250ToIso(bytes); }
QByteArray IsoToCp1250(const QByteArray& bytes) { return Codec::isoToCp1250(bytes); }
QString Cp1250ToIso(const QString& text) { return Codec::cp1250ToIso(text); }
QString IsoToCp1250(const QString& text) { return Codec::isoToCp1250(text); }
