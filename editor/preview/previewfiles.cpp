#include "editor/preview/previewfiles.h"

#include <QtGlobal>

namespace PreviewFiles {

QString hostCopyName(const QString& fileName) { return QStringLiteral("qqp_") + fileName; }

Plan preview(const QString& folder, const QString& fileName, const QString& host)
{
    Plan p;
    p.write << folder + u'/' + TempName;
    if (host.isEmpty()) {
        p.target = p.write.first();
        return p;
    }
    // The host is used as given: it ends with the separator the server needs.
    p.write << folder + u'/' + hostCopyName(fileName);
    p.target = host + hostCopyName(fileName);
    return p;
}

Plan defaultBrowser(const QString& folder, const QString& host)
{
    Plan p;
    p.write << folder + u'/' + TempName;
    p.target = host.isEmpty() ? p.write.first() : host + TempName;
    return p;
}

QStringList leftovers(const QString& folder, const QString& fileName)
{
    return {folder + u'/' + TempName, folder + u'/' + hostCopyName(fileName)};
}

} // namespace PreviewFiles
