#pragma once

#include <QString>

// Text helpers the editor's windows and dialogs share.

// Each character of source at which pattern starts is replaced (that one
// character only; the rest of the match is scanned again); an empty pattern
// leaves source as it is.
QString ReplaceChar(const QString& pattern, const QString& replacement, const QString& source);
// Each non-overlapping pattern, left to right, is replaced; an empty pattern
// leaves source as it is.
QString ReplaceText(const QString& pattern, const QString& replacement, const QString& source);
// The name's extension with its dot (".html"), or empty; a dot that ends the
// name does not count.
QString FileExtension(const QString& name);
// The file name of a path with "/" or "\" separators, and its folder with
// the separator ("" when the path names no folder).
QString fileNameOf(const QString& path);
QString folderOf(const QString& path);
