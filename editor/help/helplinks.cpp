#include "editor/help/helplinks.h"

#include "platform/core/codec.h"
#include "platform/core/datapaths.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

namespace HelpLinks {

namespace {

bool under(const QString& file, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString path = QFileInfo(file).canonicalFilePath();
    return !root.isEmpty() && !path.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

// The browser encodes a query in the page's own code page: UTF-8 for
// pages that say so, Windows-1250 for ours. Polish letters in Windows-1250
// are hardly ever valid UTF-8, so the bytes tell which it was.
QString decodeQuery(const QString& encoded)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded.toLatin1());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Codec::decode1250(bytes) : text;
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
    if (QFileInfo(path).isFile())
        return path;
    // Some dialogs name their page without an extension ("create_table").
    if (!parts.last().contains(u'.')) {
        const QString html = DataPaths::data(QStringLiteral("pomoc/") + parts.join(u'/') + QStringLiteral(".html"));
        if (QFileInfo(html).isFile())
            return html;
    }
    return fallback;
}

std::optional<QString> markerText(const QUrl& url)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    const qsizetype at = address.indexOf(QLatin1String(kMarker));
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + qsizetype(sizeof(kMarker) - 1);
    // Path and fragment come UTF-8 encoded, the query (from a raw "?" to a
    // raw "#") in the page's code page.
    qsizetype fragment = address.indexOf(u'#');
    if (fragment < 0)
        fragment = address.size();
    qsizetype query = address.indexOf(u'?');
    if (query < 0 || query > fragment)
        query = fragment;
    const auto part = [&](qsizetype from, qsizetype to) {
        from = qMax(from, start);
        return to > from ? address.mid(from, to - from) : QString();
    };
    return QUrl::fromPercentEncoding(part(start, query).toUtf8()) + decodeQuery(part(query, fragment))
        + QUrl::fromPercentEncoding(part(fragment, address.size()).toUtf8());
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
