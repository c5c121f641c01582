#pragma once

#include <QString>
#include <QStringList>

// Where the preview's copies of a document go and what the browser opens.
namespace PreviewFiles {

// Written beside the document by every preview.
inline const QString TempName = QStringLiteral("kestrune_temp.html");
// "qqp_" + the document's file name: the copy a web server runs.
QString hostCopyName(const QString& fileName);

struct Plan {
    QStringList write; // the copies to write, each a full path
    QString target; // the address or file the browser opens
};

// The built-in preview of a saved document in `folder` (no trailing slash)
// named `fileName`, with the preview host (empty: none).
Plan preview(const QString& folder, const QString& fileName, const QString& host);
// The default browser: the one copy, opened through the host when one is set.
Plan defaultBrowser(const QString& folder, const QString& host);
// The copies entering the code page removes.
QStringList leftovers(const QString& folder, const QString& fileName);

} // namespace PreviewFiles
