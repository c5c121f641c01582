#pragma once

#include <QString>
#include <QStringList>

// A site: a local folder with the template its new pages start from and
// its author, kept in dane/projekty/<site>.ini (section "prj"). sitepush and
// quickpush read the same files, so values are kept byte for byte.
struct SiteDefinition {
    QString path; // as typed or picked: no separator is added or removed
    QString templateName; // a file name of dane/szablony with ".mtp", or empty
    QString author;
};

namespace SiteFiles {

QString folder();
// The site names (file names less ".ini"), sorted without regard to case so
// that a stored index into them means the same site on every start.
QStringList names();
QString filePath(const QString& site);
// A missing or unreadable file gives empty values.
SiteDefinition read(const QString& site);
// Writes all three keys, whole or not at all.
bool write(const QString& site, const SiteDefinition& definition, QString* error = nullptr);
bool remove(const QString& site);

// Creates <root>/dane, <root>/grafika and <root>/notatki in that order; the
// first one that cannot be made (one that exists included) ends the step.
// An empty root makes nothing. False when a folder was not made.
bool createTypicalSubfolders(const QString& root);

// Whether a double click in the site's file list opens the file in the
// editor: not for files without an extension or with one of the program,
// picture and archive extensions (compared exactly, as written).
bool opensInEditor(const QString& fileName);

// A list as the settings store's comma text: items holding a blank, comma
// or quote go in double quotes, quotes doubled.
QString commaText(const QStringList& items);

} // namespace SiteFiles
