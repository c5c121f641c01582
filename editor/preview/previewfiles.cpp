/*
 * Builds the name parts of the preview's copies and the address a preview host serves a copy
 * under.
 */
#include "editor/preview/previewfiles.h"

namespace PreviewFiles {

CopyName browserCopy() { return {QStringLiteral("kestrune_temp-"), QStringLiteral(".html")}; }

CopyName hostCopy(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // No dot, or only a leading one: "index" gives prefix "qqp_index-" and an empty suffix.
    if (dot <= 0)
        return {QStringLiteral("qqp_") + fileName + u'-', QString()};
    return {QStringLiteral("qqp_") + fileName.left(dot) + u'-', fileName.mid(dot)};
}

QString hostAddress(const QString& host, const QString& copyPath)
{
    return host + copyPath.mid(copyPath.lastIndexOf(u'/') + 1);
}

} // namespace PreviewFiles
