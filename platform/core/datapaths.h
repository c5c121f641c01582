#pragma once

#include <QString>

// The folder of the running program (without a trailing slash). `main` sets
// it from the executable's folder; the test kit sets it to a copy of the data.
namespace ProgramDir {
void set(const QString& folder);
QString get();
} // namespace ProgramDir

// Windows-style backslash paths under the program folder ("\dane\szablony\",
// "dane\mru.ini", "\temp\tmp.fil") as real paths. Existing folders and files
// are found without regard to case; parts that do not exist yet keep the
// case written, with folder names lower-cased.
namespace DataPaths {

// ProgramDir + the backslash path.
QString under(const QString& windowsPath);
// Same, under another root folder.
QString resolve(const QString& root, const QString& windowsPath);
// ProgramDir/dane/<rest>.
QString data(const QString& rest = {});
// ProgramDir/temp/<rest>.
QString temp(const QString& rest = {});
// "\" to "/", no doubled slashes.
QString toSlashes(const QString& path);

} // namespace DataPaths

// Whether a name from a user, a file or a server may become one part of a
// path: not empty, not "." or "..", and without "/", "\", NUL, CR or LF.
bool SafeName(const QString& name);

// SafeName, and the stricter rule for names a user gives to things of his
// own (categories, elements, projects): none of : * ? " < > |, no control
// character, no leading dot, no trailing dot or blank.
bool SafeUserName(const QString& name);
