#include "editor/site/linkcheck.h"

#include "editor/html/htmltokenizer.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

QList<LinkRow> listLinks(const QString& html)
{
    HtmlTokenizer parser;
    parser.Lines.setText(html);
    parser.Execute();
    QList<LinkRow> rows;
    for (const HtmlElement& e : parser.Elements()) {
        const auto* tag = std::get_if<HtmlTag>(&e);
        if (!tag)
            continue;
        for (const HtmlParam& p : tag->Params)
            if (p.Name == u"HREF" || p.Name == u"SRC" || p.Name == u"BACKGROUND")
                rows.append({p.Value.toString(), QString::fromUtf8(LinkTexts::NotChecked), LinkRow::None});
    }
    return rows;
}

void checkLocal(LinkRow& row, const QString& folder)
{
    QString name = row.link;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo file(QDir::isAbsolutePath(name) ? name : QDir(folder).filePath(name));
    if (!name.isEmpty() && file.isFile()) {
        row.result = QString::fromUtf8(LinkTexts::Exists);
        row.picture = LinkRow::Found;
    } else if (row.link.contains(QLatin1String("//")) || row.link.contains(QLatin1String("mailto:"))) {
        row.result = QString::fromUtf8(LinkTexts::Internet);
        row.picture = LinkRow::None;
    } else {
        row.result = QString::fromUtf8(LinkTexts::NoFileLocal);
        row.picture = LinkRow::None;
    }
}

RemoteLinkCheck::RemoteLinkCheck(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // Never a proxy: the checker asks the address itself.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

RemoteLinkCheck::~RemoteLinkCheck()
{
    for (QNetworkReply* reply : std::as_const(m_replies)) {
        reply->disconnect(this);
        reply->abort();
    }
}

void RemoteLinkCheck::setSslConfiguration(const QSslConfiguration& config)
{
    m_ssl = std::make_unique<QSslConfiguration>(config);
}

bool RemoteLinkCheck::start(QList<LinkRow>* rows)
{
    if (running() || !rows)
        return false;
    m_rows = rows;
    m_next = 0;
    m_stopRequested = false;
    QTimer::singleShot(0, this, &RemoteLinkCheck::startRows);
    return true;
}

void RemoteLinkCheck::startRows()
{
    while (m_rows && m_next < m_rows->size() && !m_stopRequested && m_replies.size() < Overlap) {
        const int index = m_next++;
        LinkRow& row = (*m_rows)[index];
        row.result = QString::fromUtf8(LinkTexts::Checking);
        emit rowChanged(index);
        if (!row.link.contains(QLatin1String("//"))) {
            row.result = QString::fromUtf8(LinkTexts::LocalNotChecked);
            row.picture = LinkRow::None;
            emit rowChanged(index);
            continue;
        }
        // "//host/x" names no scheme, so no client can fetch it.
        const QUrl url(row.link);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
            settle(index, false);
            continue;
        }
        ask(index, url);
    }
    if (m_rows && m_replies.isEmpty() && (m_stopRequested || m_next >= m_rows->size())) {
        m_rows = nullptr;
        emit finished();
    }
}

void RemoteLinkCheck::ask(int index, const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Kestrune link checker"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    if (m_ssl)
        request.setSslConfiguration(*m_ssl);
    QNetworkReply* reply = m_network->get(request);
    m_replies.append(reply);
    // The whole request, redirects included, has its time; a silent or
    // trickling server is then missing.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort); // finished() follows with an error
    timer->start(m_timeoutMs);
    // The status decides; the body is not needed.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, index] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QVariant redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
        // A small body is read to its end, so the server is not cut off
        // mid-answer; a large or endless one is not waited for.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const bool small = length.isValid() && length.toLongLong() <= 64 * 1024;
        if (status.isValid() && !redirect.isValid() && status.toInt() >= 200 && status.toInt() < 300 && !small) {
            end(reply, index, true);
            // Not from inside the reply's own signal.
            QTimer::singleShot(0, this, &RemoteLinkCheck::startRows);
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, index] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        end(reply, index, reply->error() == QNetworkReply::NoError && status >= 200 && status < 300);
        startRows();
    });
}

void RemoteLinkCheck::end(QNetworkReply* reply, int index, bool found)
{
    m_replies.removeOne(reply);
    reply->disconnect(this);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
    settle(index, found);
}

void RemoteLinkCheck::settle(int index, bool found)
{
    LinkRow& row = (*m_rows)[index];
    row.result = QString::fromUtf8(found ? LinkTexts::Exists : LinkTexts::NoFileRemote);
    row.picture = found ? LinkRow::Found : LinkRow::Missing;
    emit rowChanged(index);
}
