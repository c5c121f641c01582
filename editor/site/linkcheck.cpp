#include "editor/site/linkcheck.h"

#include "editor/site/httpreplyhead.h"

#include "editor/html/htmlutf8tokenizer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>

QList<LinkRow> listLinks(QByteArrayView utf8)
{
    HtmlUtf8Tokenizer parser(utf8);
    QList<LinkRow> rows;
    for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens()) {
        if (!t.isTag())
            continue;
        for (const HtmlParamUtf8& p : parser.tag(t).Params)
            if (p.Name == "HREF" || p.Name == "SRC" || p.Name == "BACKGROUND")
                rows.append({toQString(p.Value), QString::fromUtf8(LinkTexts::NotChecked), LinkRow::None});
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

namespace {

// What the requests call themselves; some sites answer by it.
const char kUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";
// A body up to this size is read to its end, so the server is not cut off
// mid-answer; a larger or endless one is not waited for.
constexpr qint64 kSmallBody = 64 * 1024;
} // namespace

// One GET over plain http on this thread, so a check costs a connection
// and a few reads rather than a hand-over to the network thread and back.
// The status line and headers decide; a small body is read to its end, so
// the server is not cut off mid-answer. Redirects to http are followed
// here; one to https is handed back, with the redirects left.
class PlainHttpProbe : public QObject {
public:
    struct Outcome {
        bool found = false;
        QUrl https; // set: go on there
        int redirectsLeft = 0;
    };

    PlainHttpProbe(int redirects, QNetworkCookieJar* jar, QObject* parent)
        : QObject(parent)
        , m_redirectsLeft(redirects)
        , m_jar(jar)
    {
    }

    // Told once, with the verdict.
    std::function<void(const Outcome&)> done;

    void start(const QUrl& url) { go(url); }

    static Outcome verdict(bool found)
    {
        Outcome outcome;
        outcome.found = found;
        return outcome;
    }

    // The time is up: missing.
    void abort() { finish({}); }
    // Ends without a verdict (the check goes away).
    void drop()
    {
        m_finished = true;
        closeSocket();
    }

private:
    static constexpr qint64 SmallBody = kSmallBody;

    void go(const QUrl& url)
    {
        closeSocket();
        m_url = url;
        m_buffer.clear();
        m_bodyLeft = -1;
        m_socket = new QTcpSocket(this);
        m_socket->setProxy(QNetworkProxy::NoProxy);
        connect(m_socket, &QTcpSocket::connected, this, &PlainHttpProbe::sendRequest);
        connect(m_socket, &QTcpSocket::readyRead, this, &PlainHttpProbe::readAnswer);
        // Closed or failed before the verdict: missing; after the status of a
        // found file, the file is still there.
        connect(m_socket, &QTcpSocket::disconnected, this, [this] { finish(verdict(m_bodyLeft >= 0 && m_found)); });
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(verdict(m_bodyLeft >= 0 && m_found)); });
        m_socket->connectToHost(url.host(), quint16(url.port(80)));
    }

    void sendRequest()
    {
        QByteArray path = m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
        if (path.isEmpty())
            path = "/";
        QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: "
            + m_url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1()
            + "\r\nAccept: text/html, */*\r\nUser-Agent: " + QByteArray(kUserAgent) + "\r\nConnection: close\r\n";
        const QList<QNetworkCookie> cookies = m_jar ? m_jar->cookiesForUrl(m_url) : QList<QNetworkCookie> {};
        if (!cookies.isEmpty()) {
            QByteArrayList pairs;
            for (const QNetworkCookie& c : cookies)
                pairs << c.toRawForm(QNetworkCookie::NameAndValueOnly);
            request += "Cookie: " + pairs.join("; ") + "\r\n";
        }
        m_socket->write(request + "\r\n");
    }

    void readAnswer()
    {
        m_buffer += m_socket->readAll();
        if (m_bodyLeft >= 0) {
            bodyArrived(m_buffer.size());
            m_buffer.clear();
            return;
        }
        const HttpReplyHead head = HttpReplyHead::read(m_buffer);
        if (head.state == HttpReplyHead::NeedMore)
            return;
        if (head.state == HttpReplyHead::Bad) {
            finish({});
            return;
        }
        if (m_jar)
            for (const QByteArray& cookie : head.setCookies)
                m_jar->setCookiesFromUrl(QNetworkCookie::parseCookies(cookie), m_url);
        const int status = head.status;
        const QByteArray& location = head.location;
        const qint64 length = head.contentLength;
        if (status >= 300 && status < 400 && !location.isEmpty()) {
            redirect(m_url.resolved(QUrl::fromEncoded(location)));
            return;
        }
        m_found = status >= 200 && status < 300;
        if (length < 0 || length > SmallBody) {
            finish(verdict(m_found));
            return;
        }
        m_bodyLeft = length;
        bodyArrived(m_buffer.size() - head.bodyStart);
        m_buffer.clear();
    }

    void bodyArrived(qint64 bytes)
    {
        m_bodyLeft -= bytes;
        if (m_bodyLeft <= 0)
            finish(verdict(m_found));
    }

    void redirect(const QUrl& target)
    {
        if (m_redirectsLeft <= 0 || !target.isValid()) {
            finish({});
            return;
        }
        const QString scheme = target.scheme().toLower();
        if (scheme == u"https")
            finish({false, target, m_redirectsLeft - 1});
        else if (scheme == u"http" && !target.host().isEmpty()) {
            --m_redirectsLeft;
            go(target);
        } else
            finish({});
    }

    void finish(const Outcome& outcome)
    {
        if (m_finished)
            return;
        m_finished = true;
        closeSocket();
        done(outcome);
    }

    void closeSocket()
    {
        if (!m_socket)
            return;
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }

    QTcpSocket* m_socket = nullptr;
    QUrl m_url;
    int m_redirectsLeft;
    QNetworkCookieJar* m_jar;
    QByteArray m_buffer;
    qint64 m_bodyLeft = -1; // -1 while the head is awaited
    bool m_found = false;
    bool m_finished = false;
};

RemoteLinkCheck::RemoteLinkCheck(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // Never a proxy: the checker asks the address itself.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

RemoteLinkCheck::~RemoteLinkCheck()
{
    for (PlainHttpProbe* probe : std::as_const(m_probes))
        probe->drop();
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
    while (m_rows && m_next < m_rows->size() && !m_stopRequested && underWay() < Overlap) {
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
        ask(index, url, MaxRedirects, QDeadlineTimer(m_timeoutMs));
    }
    if (m_rows && underWay() == 0 && (m_stopRequested || m_next >= m_rows->size())) {
        m_rows = nullptr;
        emit finished();
    }
}

void RemoteLinkCheck::ask(int index, const QUrl& url, int redirects, QDeadlineTimer deadline)
{
    const int timeout = int(std::max<qint64>(0, deadline.remainingTime()));
    if (url.scheme().toLower() == u"http") {
        auto* probe = new PlainHttpProbe(redirects, m_network->cookieJar(), this);
        m_probes.append(probe);
        auto* timer = new QTimer(probe);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, probe, &PlainHttpProbe::abort);
        timer->start(timeout);
        probe->done = [this, probe, index, deadline](const PlainHttpProbe::Outcome& outcome) {
            m_probes.removeOne(probe);
            probe->deleteLater();
            if (!outcome.https.isEmpty())
                ask(index, outcome.https, outcome.redirectsLeft, deadline);
            else
                settle(index, outcome.found);
            // Not from inside the probe's own socket signal.
            QTimer::singleShot(0, this, &RemoteLinkCheck::startRows);
        };
        probe->start(url);
        return;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kUserAgent));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(redirects);
    if (m_ssl)
        request.setSslConfiguration(*m_ssl);
    QNetworkReply* reply = m_network->get(request);
    m_replies.append(reply);
    // The whole request, redirects included, has its time; a silent or
    // trickling server is then missing.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort); // finished() follows with an error
    timer->start(timeout);
    // The status decides; the body is not kept. Qt holds no more of it than
    // this at a time, and what arrives is dropped as it comes.
    reply->setReadBufferSize(kSmallBody);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, index] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
            return; // a redirect the manager follows
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() <= kSmallBody)
            return; // read to its end
        end(reply, index, status.toInt() >= 200 && status.toInt() < 300);
        // Not from inside the reply's own signal.
        QTimer::singleShot(0, this, &RemoteLinkCheck::startRows);
    });
    auto bodyRead = std::make_shared<qint64>(0);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, index, bodyRead] {
        // A "small" body that goes on past its length is judged by its status.
        *bodyRead += reply->skip(reply->bytesAvailable());
        if (*bodyRead <= kSmallBody)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        end(reply, index, status >= 200 && status < 300);
        QTimer::singleShot(0, this, &RemoteLinkCheck::startRows);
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
