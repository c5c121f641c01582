/*
 * Maps categories and elements to the data folder: a category is a folder under root, an element
 * its .left/.right file pair, found without regard to case. The public operations check names with
 * SafeUserName before building paths. The management calls report a Result, while load and save
 * throw FileError. Listings are rebuilt from the folders on every call, so the create, remove and
 * rename checks see the disk as it is now.
 */
#include "editor/dialogs/elements/elementstore.h"

#include "editor/base/filefolders.h"
#include "platform/core/datapaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ElementStore {

namespace {

// The file of the folder whose name matches without regard to case.
QString findFile(const QString& folder, const QString& fileName)
{
    // Without QDir::CaseSensitive the name filter matches in any case. The loop then returns the
    // first entry in name order that equals the file name ignoring case.
    const QFileInfoList entries = QDir(folder).entryInfoList({fileName}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& e : entries)
        if (e.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return e.filePath();
    // With no match the path is built from the name as given, so save creates it under that
    // spelling and exists reports false.
    return folder + u'/' + fileName;
}

bool exists(const QString& category, const QString& name)
{
    // An element exists when either file does, so a half pair still blocks create and still allows
    // remove.
    return QFileInfo::exists(leftFile(category, name)) || QFileInfo::exists(rightFile(category, name));
}

} // namespace

QString root() { return DataPaths::data(QStringLiteral("makra")); }
QString resourceRoot() { return DataPaths::data(QStringLiteral("dane_makr")); }

QStringList categories()
{
    QStringList out;
    const QFileInfoList entries = QDir(root()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Links, hidden folders and unsafe names are left out, and removeCategory and createElement
    // accept only listed categories.
    for (const QFileInfo& e : entries)
        if (!e.isSymLink() && !e.isHidden() && SafeUserName(e.fileName()))
            out << e.fileName();
    return out;
}

QStringList elements(const QString& category)
{
    QStringList out;
    if (!SafeUserName(category))
        return out;
    // The filter is case-insensitive and chopped(5) removes the extension in any case, so
    // "intro.LEFT" lists as "intro".
    const QFileInfoList entries = QDir(categoryPath(category)).entryInfoList({QStringLiteral("*.left")}, QDir::Files, QDir::Name);
    for (const QFileInfo& e : entries) {
        const QString name = e.fileName().chopped(5);
        if (SafeUserName(name))
            out << name;
    }
    return out;
}

QString categoryPath(const QString& category) { return root() + u'/' + category; }

QString leftFile(const QString& category, const QString& name)
{
    return findFile(categoryPath(category), name + QStringLiteral(".left"));
}

QString rightFile(const QString& category, const QString& name)
{
    return findFile(categoryPath(category), name + QStringLiteral(".right"));
}

QString message(Result result, const QString& name)
{
    switch (result) {
    case Result::Done: return {};
    case Result::BadName:
        return QStringLiteral("Nazwa \"%1\" jest niedozwolona: nie może być pusta, zaczynać się kropką, kończyć "
                              "kropką ani spacją, ani zawierać znaków / \\ : * ? \" < > |.")
            .arg(name);
    case Result::Exists: return QStringLiteral("Nazwa \"%1\" jest już zajęta.").arg(name);
    case Result::Missing: return QStringLiteral("Nie ma elementu ani kategorii \"%1\".").arg(name);
    case Result::Failed: return QStringLiteral("Nie udało się zmienić plików \"%1\".").arg(name);
    }
    return {};
}

Result createCategory(const QString& name)
{
    if (!SafeUserName(name))
        return Result::BadName;
    const QString path = categoryPath(name);
    // The listed names are also compared ignoring case, so "Menu" is refused when "menu" exists
    // even on a case-sensitive file system.
    if (QFileInfo::exists(path) || categories().contains(name, Qt::CaseInsensitive))
        return Result::Exists;
    return QDir().mkpath(path) ? Result::Done : Result::Failed;
}

Result removeCategory(const QString& name)
{
    // A name that is not listed (hidden, a link, absent) gives BadName, not Missing, so
    // DeleteFolder only ever runs on a listed folder.
    if (!SafeUserName(name) || !categories().contains(name))
        return Result::BadName;
    return DeleteFolder(categoryPath(name)) ? Result::Done : Result::Failed;
}

Result createElement(const QString& category, const QString& name)
{
    if (!SafeUserName(category) || !SafeUserName(name) || !categories().contains(category))
        return Result::BadName;
    if (exists(category, name))
        return Result::Exists;
    // Writes two empty files; a write failure surfaces as FileError from save, not as Failed.
    save(category, name, {});
    return Result::Done;
}

Result removeElement(const QString& category, const QString& name)
{
    if (!SafeUserName(category) || !SafeUserName(name))
        return Result::BadName;
    if (!exists(category, name))
        return Result::Missing;
    // Both files are tried even after one fails, so Failed may leave only one of them removed.
    bool ok = true;
    for (const QString& file : {leftFile(category, name), rightFile(category, name)})
        if (QFileInfo::exists(file) && !QFile::remove(file))
            ok = false;
    return ok ? Result::Done : Result::Failed;
}

Result renameElement(const QString& category, const QString& from, const QString& to)
{
    if (!SafeUserName(category) || !SafeUserName(from) || !SafeUserName(to))
        return Result::BadName;
    // Identical names succeed at once, before any check that the element exists.
    if (from == to)
        return Result::Done;
    // A change of case only is the same element on a file system without case.
    if (from.compare(to, Qt::CaseInsensitive) != 0 && exists(category, to))
        return Result::Exists;
    if (!exists(category, from))
        return Result::Missing;
    const QString folder = categoryPath(category) + u'/';
    const QString oldLeft = leftFile(category, from), oldRight = rightFile(category, from);
    // The new files always take lower-case extensions, whatever the old ones used.
    const QString newLeft = folder + to + QStringLiteral(".left"), newRight = folder + to + QStringLiteral(".right");
    if (QFileInfo::exists(oldLeft) && !QFile::rename(oldLeft, newLeft))
        return Result::Failed;
    // When the right file cannot be renamed, the left rename is reversed so the pair keeps one
    // name.
    if (QFileInfo::exists(oldRight) && !QFile::rename(oldRight, newRight)) {
        QFile::rename(newLeft, oldLeft);
        return Result::Failed;
    }
    return Result::Done;
}

Parts load(const QString& category, const QString& name)
{
    if (!SafeUserName(category) || !SafeUserName(name))
        throw FileError(message(Result::BadName, name).toStdString());
    // Per the header, a missing or unreadable part throws FileError.
    return {LoadTextFile(leftFile(category, name)), LoadTextFile(rightFile(category, name))};
}

void save(const QString& category, const QString& name, const Parts& parts)
{
    if (!SafeUserName(category) || !SafeUserName(name))
        throw FileError(message(Result::BadName, name).toStdString());
    SaveTextFile(leftFile(category, name), parts.left);
    SaveTextFile(rightFile(category, name), parts.right);
}

} // namespace ElementStore
