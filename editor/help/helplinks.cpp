#include "editor/help/helplinks.h"

#include "platform/datapaths.h"

#include <QFileInfo>
#include <QStringList>

namespace HelpLinks {

namespace {

bool under(const QString& file, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString path = QFileInfo(file).canonicalFilePath();
    return !root.isEmpty() && !path.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

} // namespace

QString resolvePage(const QString& page)
{
    const QString fallback = DataPaths::data(QStringLiteral("pomoc/nohelp.htm"));
    const QStringList parts = DataPaths::toSlashes(page).split(u'/');
    for (const QString& part : parts)
        if (!SafeName(part))
            return fallback;
    const QString path = DataPaths::data(QStringLiteral("pomoc/") + parts.join(u'/'));
    return QFileInfo(path).isFile() ? path : fallback;
}

std::optional<QString> markerText(const QUrl& url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    const qsizetype at = address.indexOf(QLatin1String(kMarker));
    if (at < 0)
        return std::nullopt;
    const QString rest = address.mid(at + qsizetype(sizeof(kMarker) - 1));
    return QUrl::fromPercentEncoding(rest.toUtf8());
}

bool isOwnPage(const QUrl& page)
{
    if (!page.isLocalFile())
        return false;
    const QString file = page.toLocalFile();
    return under(file, DataPaths::data(QStringLiteral("pomoc")))
        || under(file, DataPaths::data(QStringLiteral("dodatkowe")));
}

Decision decide(const QUrl& target, bool mainFrame, const QUrl& current)
{
    const auto text = markerText(target);
    if (!text)
        return {Decision::Open, {}};
    if (mainFrame && isOwnPage(current))
        return {Decision::Insert, *text};
    return {Decision::Cancel, {}};
}

QString toolName(const QString& fileName) { return fileName.left(qMax<qsizetype>(0, fileName.size() - 5)); }

} // namespace HelpLinks
