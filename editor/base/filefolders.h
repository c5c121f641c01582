#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A text file that could not be read or written; the message names the file.
// It reaches the application-wide error box through runGuarded.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a text file as lines, each followed by CR LF (an empty file gives "").
// Valid UTF-8 with non-ASCII bytes is read as UTF-8, anything else as code
// page 1250. Throws FileError when the file cannot be read.
QString LoadTextFile(const QString& path);

// Writes every line of the text (split at CR LF, CR or LF) followed by CR LF,
// replacing the file whole or not at all. The file is written in code page
// 1250; a text holding characters that code page cannot hold is written as
// UTF-8 instead, which LoadTextFile reads back unchanged, so nothing is lost.
// Throws FileError when the file cannot be written.
void SaveTextFile(const QString& path, const QString& text);

// Deletes every file and sub-folder of the folder; stops at the first
// deletion that fails (false). Symbolic links are removed, never followed.
// An empty path, a root folder or a folder that is itself a link give false.
bool ClearFolder(const QString& path);
// ClearFolder, then the folder itself; true when the folder is gone. A path
// that is a symbolic link loses the link only.
bool DeleteFolder(const QString& path);
// Copies every file of the source tree to the same place under the target.
// It creates no folder and overwrites no file: false at the first file that
// cannot be copied (one already at the target included); true when all went
// or the source holds no file.
bool CopyFolder(const QString& source, const QString& target);

// Appends the folder separator to a non-empty path that ends in neither "/"
// nor "\".
void AddBackslash(QString& path);
QString WithBackslash(const QString& path);

// The six Polish letters whose codes differ between Windows-1250 and
// ISO-8859-2; each byte or character is looked up once.
QByteArray Cp1250ToIso(const QByteArray& bytes);
QByteArray IsoToCp1250(const QByteArray& bytes);
QString Cp1250ToIso(const QString& text);
QString IsoToCp1250(const QString& text);
