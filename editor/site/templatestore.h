#pragma once

#include <QString>
#include <QStringList>

// The document templates of dane/szablony (<name>.mtp) and their link lists
// (<name>.inf: one path per line of each document made from the template
// and saved on request). A template's caption is its file name less ".mtp";
// its paths are always rebuilt from the caption.
namespace Templates {

QString folder();
// Captions of the templates, sorted without regard to case.
QStringList captions();
// File names with ".mtp", in the same order (the site configuration's list).
QStringList fileNames();
QString templatePath(const QString& caption);
QString linkListPath(const QString& caption);
// The link list of a template file name ("x.mtp" -> folder/x.inf).
QString linkListForFile(const QString& templateFileName);

// The link list's entries (empty lines left out); empty when it is missing.
QStringList links(const QString& linkListPath);
// Appends one line, creating the file; the file is written whole or not at all.
bool appendLink(const QString& linkListPath, const QString& documentPath, QString* error = nullptr);

// The template name an added file gets: the text after its last dot becomes
// "mtp" (strona.html -> strona.mtp); a name without a dot, or with one only
// at its end, gets ".mtp" added.
QString addedTemplateName(const QString& fileName);
// Copies the file to temp/tmp.fil, then renames that copy into the folder
// under addedTemplateName. False when the rename fails (a template of that
// name exists, for one): the copy then stays in temp/tmp.fil. A copy that
// could not be made is false with the reason in error (empty otherwise).
bool add(const QString& sourcePath, QString* error = nullptr);
bool remove(const QString& caption);
// Deletes every template; their link lists stay.
void removeAll();

} // namespace Templates
