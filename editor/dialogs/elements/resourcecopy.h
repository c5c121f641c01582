#pragma once

#include <QString>
#include <QStringList>

// Copies the resources of an element's C and c placeholders from
// dane/dane_makr next to the document. An argument is outside input (users
// swap element files): it must be a relative path without "..", inside
// dane/dane_makr, and its target must stay inside the document's folder.
// Nothing is ever overwritten; missing folders of the target are made.
namespace ResourceCopy {

struct Report {
    QStringList notCopied; // target files left alone (already there, or the copy failed)
    QStringList refused; // placeholder arguments that name no resource of ours
    bool empty() const { return notCopied.isEmpty() && refused.isEmpty(); }
    // One text for the information box.
    QString text() const;
};

// The resource an argument names ("\" or "/" separate), or "" when it is
// refused.
QString resource(const QString& resourceRoot, const QString& argument);

// C: every file of the resource folder into documentFolder/argument.
void copyFolder(const QString& resourceRoot, const QString& argument, const QString& documentFolder, Report& report);
// c: the resource file into documentFolder under its own file name.
void copyFile(const QString& resourceRoot, const QString& argument, const QString& documentFolder, Report& report);

} // namespace ResourceCopy
