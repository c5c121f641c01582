#pragma once

#include <QString>
#include <QStringList>

// Categories and elements on disk: a category is a folder of dane/makra, an
// element the pair <name>.left and <name>.right in it (code page 1250, CR
// LF). Every name a user or a listing gives passes SafeUserName before it
// becomes a path. Nothing is cached: lists are read from the folders.
namespace ElementStore {

QString root(); // dane/makra
QString resourceRoot(); // dane/dane_makr

// Sub-folders of dane/makra by name, without hidden entries and links.
QStringList categories();
// The element names of a category (files "*.left" in any case), by name.
QStringList elements(const QString& category);

QString categoryPath(const QString& category);
// The files of an element as they are on disk (the extensions matched
// without regard to case); for a missing file the lower-case name.
QString leftFile(const QString& category, const QString& name);
QString rightFile(const QString& category, const QString& name);

enum class Result {
    Done,
    BadName, // refused by SafeUserName (or a category not listed)
    Exists, // the new name is taken
    Missing, // what should be there is not
    Failed, // the file system said no
};
// The message a failed result shows ("" for Done).
QString message(Result result, const QString& name);

Result createCategory(const QString& name);
// Only a listed category, with its files; links inside are removed, never followed.
Result removeCategory(const QString& name);
// Two empty files; an existing element is never emptied.
Result createElement(const QString& category, const QString& name);
Result removeElement(const QString& category, const QString& name);
// Renames both files; never onto an existing element.
Result renameElement(const QString& category, const QString& from, const QString& to);

struct Parts {
    QString left;
    QString right;
};
// Both parts, every line ending in CR LF. Throws FileError when a file is
// missing or unreadable.
Parts load(const QString& category, const QString& name);
// Writes both parts whole or not at all. Throws FileError.
void save(const QString& category, const QString& name, const Parts& parts);

} // namespace ElementStore
