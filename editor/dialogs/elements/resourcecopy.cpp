/*
 * Copies element resources from the resource root into the document's folder. resource turns an
 * author's argument into a path that must lie inside the root, both as written and after links are
 * resolved. copyFolder and copyFile then copy through copyOne, which never overwrites and refuses
 * target folders that links lead outside the document folder. Everything skipped goes into the
 * Report, split into refused arguments and targets not copied, and text turns that into the
 * message.
 */
#include "editor/dialogs/elements/resourcecopy.h"

#include "platform/core/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace ResourceCopy {

namespace {

QString normalised(QString argument)
{
    // Backslashes become slashes and trailing slashes go, so "img\icons\" becomes "img/icons".
    argument.replace(u'\\', u'/');
    while (argument.endsWith(u'/'))
        argument.chop(1);
    return argument;
}

bool plainRelative(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || QDir::isAbsolutePath(path))
        return false;
    // "C:..." would be a drive on the system the elements come from.
    if (path.size() >= 2 && path[1] == u':')
        return false;
    // Any ".." segment or NUL rejects the argument; "." segments pass and cleanPath drops them
    // later.
    for (const QString& part : path.split(u'/'))
        if (part == QLatin1String("..") || part.contains(QChar(0)))
            return false;
    return true;
}

bool inside(const QString& root, const QString& path)
{
    // The trailing slash keeps "/a/res" from accepting "/a/resources/x", and it means the root
    // itself never counts as inside.
    const QString r = QDir::cleanPath(root) + u'/';
    return QDir::cleanPath(path).startsWith(r);
}

// Inside the root also after links are resolved.
bool reallyInside(const QString& root, const QString& path)
{
    const QString r = QFileInfo(root).canonicalFilePath();
    const QString p = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing path is never
    // inside.
    return !r.isEmpty() && !p.isEmpty() && p.startsWith(r + u'/');
}

void copyOne(const QString& source, const QString& target, const QString& documentFolder, Report& report)
{
    // An existing target is never overwritten. A dangling link in its place, which exists reports
    // as absent, is refused too.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        report.notCopied << target;
        return;
    }
    // The folder is created first, then required to resolve to the document folder itself or to
    // somewhere inside it.
    const QString folder = QFileInfo(target).absolutePath();
    // A link among the document's folders must not carry the copy elsewhere.
    if (!QDir().mkpath(folder)
        || (QFileInfo(folder).canonicalFilePath() != QFileInfo(documentFolder).canonicalFilePath()
            && !reallyInside(documentFolder, folder))
        || !TextFile::copyNew(source, target))
        report.notCopied << target;
}

} // namespace

QString Report::text() const
{
    QStringList lines;
    if (!refused.isEmpty()) {
        lines << QStringLiteral("Element wskazuje zasoby spoza folderu dane_makr albo nieistniejące; nie skopiowano:");
        lines << refused;
    }
    if (!notCopied.isEmpty()) {
        lines << QStringLiteral("Nie skopiowano plików (istnieją już albo zapis się nie udał):");
        lines << notCopied;
    }
    return lines.join(u'\n');
}

QString resource(const QString& resourceRoot, const QString& argument)
{
    const QString arg = normalised(argument);
    if (!plainRelative(arg))
        return {};
    // Checked twice: as written after cleanPath, and after links are resolved.
    const QString path = QDir::cleanPath(resourceRoot + u'/' + arg);
    if (!inside(resourceRoot, path) || !QFileInfo::exists(path) || !reallyInside(resourceRoot, path))
        return {};
    return path;
}

void copyFolder(const QString& resourceRoot, const QString& argument, const QString& documentFolder, Report& report)
{
    const QString source = resource(resourceRoot, argument);
    if (source.isEmpty() || !QFileInfo(source).isDir()) {
        report.refused << argument;
        return;
    }
    // The target mirrors the argument under the document folder: "img/icons" lands in
    // "<doc>/img/icons".
    const QString target = QDir::cleanPath(documentFolder + u'/' + normalised(argument));
    if (!inside(documentFolder, target)) {
        report.refused << argument;
        return;
    }
    // Hidden files are included and subfolders are walked, but only files are copied, so empty
    // subfolders are not recreated.
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // A link out of the resources is no resource of ours.
        if (!reallyInside(resourceRoot, file)) {
            report.refused << argument + u'/' + QDir(source).relativeFilePath(file);
            continue;
        }
        copyOne(file, target + u'/' + QDir(source).relativeFilePath(file), documentFolder, report);
    }
}

void copyFile(const QString& resourceRoot, const QString& argument, const QString& documentFolder, Report& report)
{
    const QString source = resource(resourceRoot, argument);
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        report.refused << argument;
        return;
    }
    // A single file lands flat in the document folder under its own name: "img/logo.png" becomes
    // "<doc>/logo.png".
    copyOne(source, QDir::cleanPath(documentFolder) + u'/' + QFileInfo(source).fileName(), documentFolder, report);
}

} // namespace ResourceCopy
