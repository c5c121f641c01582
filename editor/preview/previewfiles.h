#pragma once

#include <QString>

// The names of the preview's copies of a document and what the browser opens.
namespace PreviewFiles {

// A copy's name: a random word goes between the two parts.
struct CopyName {
    QString prefix;
    QString suffix;
};

// "kestrune_temp-<word>.html": the copy every preview writes beside the document.
CopyName browserCopy();
// "qqp_" + the document's file name, the word before its extension: the copy
// a web server runs, so it keeps the extension the server goes by.
CopyName hostCopy(const QString& fileName);
// The copy at `copyPath` through the preview host; the host is used as
// given: it ends with the separator the server needs.
QString hostAddress(const QString& host, const QString& copyPath);

} // namespace PreviewFiles
