/*
 * Tests link checking for a page. listLinks pulls the links out of the markup, checkLocal resolves
 * one link against the page's folder, and HttpReplyHead parses the head of an HTTP reply.
 * RemoteLinkCheck walks a list of rows over the network, writes each verdict and picture into its
 * row, and emits finished at the end. The remote tests answer from loopback servers built here: a
 * scripted plain-HTTP server, Python's http.server, and a TLS server whose certificate is signed
 * by a test authority. Rows start as "nie zweryfikowano", and a checker refuses a new start until
 * its run has finished.
 */
#include "editor/site/httpreplyhead.h"
#include "editor/site/linkcheck.h"
#include "platform/core/textfile.h"
#include "tests/support/kit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

TEST(LinkRows, everyHrefSrcAndBackgroundOfAnyTagInOrderDuplicatesKept)
{
    // Attribute names match in any case and values may be unquoted; the word "src" inside a title
    // value is not taken as an attribute.
    const QList<LinkRow> rows = listLinks(QByteArrayView(
        "<body background=\"bg.gif\"><a href=\"a.html\">x</a><img src=p.gif><IMG SRC=\"p.gif\">"
        "<link rel=stylesheet Href=\"s.css\"><td background=t.gif><p title=\"src\">"));
    QStringList links;
    for (const LinkRow& r : rows) {
        links << r.link;
        EXPECT_EQ(r.result, QStringLiteral("nie zweryfikowano"));
        EXPECT_EQ(r.picture, LinkRow::None);
    }
    // The order follows the markup, and the repeated p.gif stays twice.
    EXPECT_EQ(links, (QStringList {"bg.gif", "a.html", "p.gif", "p.gif", "s.css", "t.gif"}));
}

TEST(LinkRows, theLocalCheckResolvesAgainstThePagesFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub/img")));
    ASSERT_TRUE(TextFile::writeBytes(dir.filePath(QStringLiteral("sub/img/a.gif")), "GIF89a"));
    ASSERT_TRUE(TextFile::writeBytes(dir.filePath(QStringLiteral("top.html")), "x"));
    const QString folder = dir.filePath(QStringLiteral("sub"));
    // Relative links resolve against the sub folder, with backslashes accepted as separators and
    // ".." climbing out of it; an absolute path is used as it stands. A folder, a link with a "#"
    // fragment, a name in different case and an empty link all miss. Anything with a scheme or a
    // leading "//" is marked as an internet resource.
    const struct {
        QString link;
        const char* result;
        int picture;
    } cases[] = {
        {"img/a.gif", "plik istnieje", LinkRow::Found},
        {"img\\a.gif", "plik istnieje", LinkRow::Found},
        {"../top.html", "plik istnieje", LinkRow::Found},
        {dir.filePath(QStringLiteral("top.html")), "plik istnieje", LinkRow::Found},
        {"img", "nie ma takiego pliku !", LinkRow::None},
        {"img/a.gif#x", "nie ma takiego pliku !", LinkRow::None},
        {"img/A.gif", "nie ma takiego pliku !", LinkRow::None},
        {"nothing.html", "nie ma takiego pliku !", LinkRow::None},
        {"", "nie ma takiego pliku !", LinkRow::None},
        {"mailto:x@y.pl", "zasób internetowy !", LinkRow::None},
        {"//host/x", "zasób internetowy !", LinkRow::None},
        {"http://host/x.html", "zasób internetowy !", LinkRow::None},
    };
    for (const auto& c : cases) {
        LinkRow row {c.link, QStringLiteral("nie zweryfikowano"), LinkRow::None};
        checkLocal(row, folder);
        EXPECT_EQ(row.result, QString::fromUtf8(c.result)) << c.link.toStdString();
        EXPECT_EQ(row.picture, c.picture) << c.link.toStdString();
    }
}

TEST(HttpReplyHead, theHeadEndsAtTheFirstEmptyLineWhetherLinesEndInCrLfOrLf)
{
    // bodyStart is the offset just past the empty line: in the first case, 17 bytes of status
    // line, 19 of Content-Length and 2 of the empty line give 38. A CRLF empty line also ends an
    // LF head. Until the empty line arrives the head is NeedMore, and every non-Complete case
    // gives status 0, length -1 and bodyStart 0. A missing or negative Content-Length reads as -1.
    const struct {
        QByteArray bytes;
        HttpReplyHead::State state;
        int status;
        qint64 length;
        qsizetype bodyStart;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", HttpReplyHead::Complete, 200, 5, 38},
        {"HTTP/1.1 200 OK\nContent-Length: 5\n\nhello", HttpReplyHead::Complete, 200, 5, 35},
        {"HTTP/1.0 404 Not Found\r\nContent-Length: 1\n\r\nx", HttpReplyHead::Complete, 404, 1, 44},
        {"HTTP/1.1 204\n\n", HttpReplyHead::Complete, 204, -1, 14},
        {"HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\n", HttpReplyHead::Complete, 200, -1, 39},
        {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", HttpReplyHead::NeedMore, 0, -1, 0},
        {"HTTP/1.1 200 OK\r\n\r", HttpReplyHead::NeedMore, 0, -1, 0},
        {"", HttpReplyHead::NeedMore, 0, -1, 0},
        {"\r\n\r\nHTTP/1.1 200 OK\r\n\r\n", HttpReplyHead::Bad, 0, -1, 0},
        {"SSH-2.0-OpenSSH\r\n\r\n", HttpReplyHead::Bad, 0, -1, 0},
        {"HTTP/1.1 2x0 OK\n\n", HttpReplyHead::Bad, 0, -1, 0},
        {"HTTP/1.1 200 OK\r\nX: " + QByteArray(HttpReplyHead::MaxBytes, 'f'), HttpReplyHead::Bad, 0, -1, 0},
    };
    for (const auto& c : cases) {
        // Bad covers an empty line before the status line, a reply that is not HTTP, a non-numeric
        // status, and a head that grows past MaxBytes without ending.
        const HttpReplyHead head = HttpReplyHead::read(c.bytes);
        EXPECT_EQ(head.state, c.state) << c.bytes.left(60).toStdString();
        EXPECT_EQ(head.status, c.status) << c.bytes.left(60).toStdString();
        EXPECT_EQ(head.contentLength, c.length) << c.bytes.left(60).toStdString();
        EXPECT_EQ(head.bodyStart, c.bodyStart) << c.bytes.left(60).toStdString();
    }
    // Header names match in any case, Location is trimmed of blanks, and every Set-Cookie is kept
    // in order.
    const HttpReplyHead moved = HttpReplyHead::read(
        "HTTP/1.1 302 Found\nSet-Cookie: a=1\nlocation:  /x \nSET-COOKIE: b=2; Path=/\n\n");
    EXPECT_EQ(moved.location, "/x");
    EXPECT_EQ(moved.setCookies, (QList<QByteArray> {"a=1", "b=2; Path=/"}));
}

// A loopback HTTP server answering by path: /ok 200, /404, /500,
// /moved -> /ok, /loop -> /loop, /login -> /member with a cookie that
// /member wants, /away -> redirectTarget, /close (closed before any header),
// /silent (never answers), /big (200 with a body that never ends),
// /hugehead (a head that never ends), /lf and /lf404 (200 and 404 with bare
// LF line ends).
class ScriptedHttpServer {
public:
    // Listening on port 0 takes a free port, which url() reads back. Each socket is parented to
    // the server so it goes away with it.
    ScriptedHttpServer()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(&m_server);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
            }
        });
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }
    QStringList requests;
    QList<QByteArray> headers;
    // Where /away sends the client.
    QByteArray redirectTarget;

private:
    void answer(QTcpSocket* s)
    {
        // Requests may arrive in pieces, so each socket's bytes are buffered until the blank line
        // ends the head. The path is the second word of the request line, and each request line
        // and head is recorded for the tests.
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QByteArray head = buffer.left(buffer.indexOf("\r\n\r\n"));
        buffer.clear();
        const QByteArray path = head.split(' ').value(1);
        requests << QString::fromLatin1(head.left(head.indexOf("\r\n")));
        headers << head;
        // Each reply built here carries a Content-Length that matches its body, one byte by
        // default.
        auto reply = [s](const QByteArray& status, const QByteArray& extra = {}, const QByteArray& body = "x") {
            s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra
                     + "\r\n" + body);
        };
        // /member answers 200 only when the request carried the cookie /login set, so /login is
        // found only if cookies follow the redirect.
        if (path == "/ok")
            reply("200 OK");
        else if (path == "/404")
            reply("404 Not Found");
        else if (path == "/500")
            reply("500 Internal Server Error");
        else if (path == "/moved")
            reply("302 Found", "Location: /ok\r\n");
        else if (path == "/loop")
            reply("301 Moved Permanently", "Location: /loop\r\n");
        else if (path == "/login")
            reply("302 Found", "Set-Cookie: s=1; Path=/\r\nLocation: /member\r\n");
        else if (path == "/member")
            reply(head.contains("\r\nCookie: s=1") ? "200 OK" : "403 Forbidden");
        else if (path == "/away")
            reply("302 Found", "Location: " + redirectTarget + "\r\n");
        else if (path == "/lf")
            s->write("HTTP/1.1 200 OK\nContent-Length: 1\n\nx");
        else if (path == "/lf404")
            s->write("HTTP/1.1 404 Not Found\nContent-Length: 1\n\nx");
        else if (path == "/hugehead")
            s->write("HTTP/1.1 200 OK\r\nX-Filler: " + QByteArray(80 * 1024, 'f'));
        else if (path == "/close")
            s->disconnectFromHost();
        else if (path == "/big") {
            // /big claims a billion bytes but sends 64 KiB, so the verdict has to come from the
            // status without waiting for the body.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\n");
            s->write(QByteArray(64 * 1024, 'a'));
        } else if (path != "/silent")
            reply("404 Not Found");
    }
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// Builds rows as a page's list starts them: unverified and without a picture.
QList<LinkRow> rowsOf(const QStringList& links)
{
    QList<LinkRow> rows;
    for (const QString& l : links)
        rows.append({l, QStringLiteral("nie zweryfikowano"), LinkRow::None});
    return rows;
}

bool runToEnd(RemoteLinkCheck& check, QList<LinkRow>& rows, int timeoutMs = 20000)
{
    // The spy exists before start so a run that finishes at once is still seen; start returning
    // false means the checker refused the run.
    QSignalSpy done(&check, &RemoteLinkCheck::finished);
    if (!check.start(&rows))
        return false;
    return done.wait(timeoutMs);
}

TEST(RemoteLinkCheck, eachAnswerOfARealServerGetsItsVerdictAndTheRunGoesOn)
{
    ScriptedHttpServer server;
    // A loopback port with nothing listening, so the connection is refused.
    const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(Kit::freeLoopbackPort());
    // Redirects are followed: /moved is found, and /loop is given up as missing. An error status,
    // a refused or closed connection, a silent server and an endless head all give missing. A link
    // without an http or https scheme is either skipped as local or marked missing. The final /ok
    // shows the run goes on after all those failures.
    const struct {
        QString link;
        const char* result;
        int picture;
    } cases[] = {
        {server.url("/ok"), "plik istnieje", LinkRow::Found},
        {server.url("/404"), "nie ma takiego pliku", LinkRow::Missing},
        {server.url("/500"), "nie ma takiego pliku", LinkRow::Missing},
        {server.url("/moved"), "plik istnieje", LinkRow::Found},
        {server.url("/loop"), "nie ma takiego pliku", LinkRow::Missing},
        {refused, "nie ma takiego pliku", LinkRow::Missing},
        {server.url("/close"), "nie ma takiego pliku", LinkRow::Missing},
        {server.url("/silent"), "nie ma takiego pliku", LinkRow::Missing},
        {server.url("/big"), "plik istnieje", LinkRow::Found},
        {server.url("/login"), "plik istnieje", LinkRow::Found},
        {server.url("/hugehead"), "nie ma takiego pliku", LinkRow::Missing},
        {server.url("/lf"), "plik istnieje", LinkRow::Found},
        {server.url("/lf404"), "nie ma takiego pliku", LinkRow::Missing},
        {"mailto:x@y.pl", "plik lokalny - nie sprawdzam", LinkRow::None},
        {"strona.html", "plik lokalny - nie sprawdzam", LinkRow::None},
        {"ftp://127.0.0.1/x", "nie ma takiego pliku", LinkRow::Missing},
        {"//", "nie ma takiego pliku", LinkRow::Missing},
        {server.url("/ok"), "plik istnieje", LinkRow::Found},
    };
    QStringList links;
    for (const auto& c : cases)
        links << c.link;
    QList<LinkRow> rows = rowsOf(links);
    RemoteLinkCheck check;
    // A short time-out keeps /silent from stalling the run.
    check.setTimeoutMs(700);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runToEnd(check, rows));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].result, QString::fromUtf8(cases[i].result)) << cases[i].link.toStdString();
        EXPECT_EQ(rows[i].picture, cases[i].picture) << cases[i].link.toStdString();
    }
    // The silent server cost one time-out, not the default 15 s.
    EXPECT_LT(clock.elapsed(), 12000);
    ASSERT_FALSE(server.headers.isEmpty());
    // The first request is for /ok, and its head carries the Accept and User-Agent lines the
    // checker sends.
    EXPECT_TRUE(server.requests.first().startsWith(QStringLiteral("GET /ok ")));
    EXPECT_TRUE(server.headers.first().contains("Accept: text/html, */*"));
    EXPECT_TRUE(server.headers.first().contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)"));
}

TEST(RemoteLinkCheck, rowsGoInTheirOrderAndAStopStartsNoFurtherRow)
{
    ScriptedHttpServer server;
    QStringList links;
    // Overlap silent rows fill every place the checker runs at once, so the two /ok rows after
    // them cannot start.
    for (int i = 0; i < RemoteLinkCheck::Overlap; ++i)
        links << server.url("/silent");
    links << server.url("/ok") << server.url("/ok");
    QList<LinkRow> rows = rowsOf(links);
    RemoteLinkCheck check;
    check.setTimeoutMs(3000);
    QSignalSpy done(&check, &RemoteLinkCheck::finished);
    ASSERT_TRUE(check.start(&rows));
    QList<LinkRow> other = rowsOf({server.url("/ok")});
    // A second start while a run is going is refused and leaves the other list untouched.
    EXPECT_FALSE(check.start(&other));
    // The silent rows hold every place, so the next row waits.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), qsizetype(RemoteLinkCheck::Overlap), 5000);
    EXPECT_TRUE(check.busy());
    // A row in progress reads "weryfikowanie ...".
    EXPECT_EQ(rows[0].result, QStringLiteral("weryfikowanie ..."));
    EXPECT_EQ(rows[RemoteLinkCheck::Overlap].result, QStringLiteral("nie zweryfikowano"));
    // stop ends the rows in progress as missing, starts no more rows and still emits finished.
    // Rows never started keep their first text, and the server never sees their requests.
    check.stop();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(check.running());
    EXPECT_FALSE(check.busy());
    for (int i = 0; i < RemoteLinkCheck::Overlap; ++i)
        EXPECT_EQ(rows[i].result, QStringLiteral("nie ma takiego pliku")) << i;
    EXPECT_EQ(rows[RemoteLinkCheck::Overlap].result, QStringLiteral("nie zweryfikowano"));
    EXPECT_EQ(rows.last().result, QStringLiteral("nie zweryfikowano"));
    EXPECT_EQ(server.requests.size(), RemoteLinkCheck::Overlap);
    EXPECT_EQ(other[0].result, QStringLiteral("nie zweryfikowano"));
    // Once ended, a new run starts.
    ASSERT_TRUE(runToEnd(check, other));
    EXPECT_EQ(other[0].result, QStringLiteral("plik istnieje"));
}

TEST(RemoteLinkCheck, againstPythonsHttpServerPresentFilesAreFoundAndOthersMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(TextFile::writeBytes(dir.filePath(QStringLiteral("a.html")), "<html></html>"));
    // Python's http.server serves the temporary folder on a free port and announces the port in
    // its output, where the regular expression finds it.
    Kit::PeerProcess server(QStringLiteral("/usr/bin/python3"),
                            {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir.path()});
    const int port = server.waitForAnnouncedPort(QRegularExpression(QStringLiteral("port (\\d+)")));
    ASSERT_GT(port, 0) << server.output().toStdString();
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    QList<LinkRow> rows = rowsOf({base + "a.html", base + "b.html", "//127.0.0.1:" + QString::number(port) + "/a.html"});
    RemoteLinkCheck check;
    check.setTimeoutMs(5000);
    ASSERT_TRUE(runToEnd(check, rows));
    EXPECT_EQ(rows[0].result, QStringLiteral("plik istnieje"));
    EXPECT_EQ(rows[1].result, QStringLiteral("nie ma takiego pliku"));
    // The scheme-relative address counts as missing even though the same file is found over http.
    EXPECT_EQ(rows[2].result, QStringLiteral("nie ma takiego pliku"));
}

} // namespace

namespace {

QString tlsFixture(const char* name)
{
    // Certificate and key files for the TLS tests sit under the source tree.
    return Kit::sourceDir() + QStringLiteral("/tests/site/tls/") + QLatin1String(name);
}

// What the checker trusts: the tests' own authority, which signed the
// loopback server's certificate (tests/site/tls/make-certificates.sh).
QSslConfiguration trustingTheTestAuthority()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // setCaCertificates replaces the default list, so this configuration trusts only the test
    // authority's certificates.
    config.setCaCertificates(QSslCertificate::fromPath(tlsFixture("ca.pem")));
    return config;
}

// An https server on loopback: /ok 200 with one byte; /endless 404 with a
// body that goes on (without a length) until the client goes, or until
// `cap` bytes; anything else 404 with one byte.
class HttpsServer {
public:
    HttpsServer()
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate::fromPath(tlsFixture("server.pem")).value(0));
        QFile keyFile(tlsFixture("server-key.pem"));
        // If the key file cannot be read, the constructor returns before listening and ready()
        // stays false.
        if (!keyFile.open(QIODevice::ReadOnly))
            return;
        config.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        m_server.setSslConfiguration(config);
        // QSslServer hands out a connection once its TLS handshake is done; each readyRead then
        // answers on that socket.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(&m_server);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(static_cast<QSslSocket*>(s)); });
            }
        });
        m_ready = m_server.listen(QHostAddress::LocalHost, 0);
    }
    bool ready() const { return m_ready; }
    QString url(const char* path = "/ok") const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }
    // Body bytes sent on /endless.
    qint64 endlessSent = 0;
    // Upper bound on the /endless body (256 MiB), so even a client that keeps reading sees the
    // stream stop.
    static constexpr qint64 cap = 256 * 1024 * 1024;

private:
    void answer(QSslSocket* s)
    {
        const QByteArray head = s->readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        const QByteArray path = head.split(' ').value(1);
        if (path == "/ok")
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx");
        else if (path == "/endless") {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n");
            // More whenever little waits to be sent, so the client's reading sets the pace.
            const auto more = [this, s] {
                while (s->encryptedBytesToWrite() + s->bytesToWrite() < 1024 * 1024 && endlessSent < cap) {
                    s->write(QByteArray(64 * 1024, 'a'));
                    endlessSent += 64 * 1024;
                }
            };
            QObject::connect(s, &QSslSocket::encryptedBytesWritten, s, more);
            more();
        } else
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 1\r\n\r\nx");
    }
    QSslServer m_server;
    bool m_ready = false;
};

TEST(RemoteLinkCheck, httpsIsCheckedWithTheCertificateVerified)
{
    // Skipped when Qt has no TLS backend.
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    HttpsServer server;
    ASSERT_TRUE(server.ready());

    // Also when a plain http address sends the client there.
    ScriptedHttpServer plain;
    plain.redirectTarget = server.url().toLatin1();
    // The second row is a plain http address that redirects to the https one; the third is an
    // https 404.
    QList<LinkRow> rows = rowsOf({server.url(), plain.url("/away"), server.url("/404")});
    RemoteLinkCheck untrusted;
    untrusted.setTimeoutMs(5000);
    // With the default trust the test certificate fails verification, so both the direct and the
    // redirected https rows are missing.
    ASSERT_TRUE(runToEnd(untrusted, rows));
    EXPECT_EQ(rows[0].result, QStringLiteral("nie ma takiego pliku"));
    EXPECT_EQ(rows[1].result, QStringLiteral("nie ma takiego pliku"));

    RemoteLinkCheck trusted;
    trusted.setTimeoutMs(5000);
    trusted.setSslConfiguration(trustingTheTestAuthority());
    // The same rows go through a second checker that trusts the test authority, and its verdicts
    // overwrite the first run's.
    ASSERT_TRUE(runToEnd(trusted, rows));
    EXPECT_EQ(rows[0].result, QStringLiteral("plik istnieje"));
    EXPECT_EQ(rows[1].result, QStringLiteral("plik istnieje"));
    EXPECT_EQ(rows[2].result, QStringLiteral("nie ma takiego pliku"));
}

TEST(RemoteLinkCheck, anHttpsErrorWithAnEndlessBodyEndsItsRowAtTheStatusAndKeepsNoneOfTheBody)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    HttpsServer server;
    ASSERT_TRUE(server.ready());
    QList<LinkRow> rows = rowsOf({server.url("/endless"), server.url("/ok")});
    RemoteLinkCheck check;
    // A long time-out, so finishing in under half of it shows the verdict came from the status
    // line.
    const int timeoutMs = 60000;
    check.setTimeoutMs(timeoutMs);
    check.setSslConfiguration(trustingTheTestAuthority());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runToEnd(check, rows, 2 * timeoutMs));
    EXPECT_EQ(rows[0].result, QStringLiteral("nie ma takiego pliku"));
    EXPECT_EQ(rows[0].picture, LinkRow::Missing);
    EXPECT_EQ(rows[1].result, QStringLiteral("plik istnieje"));
    // Decided at the status, not at the time-out.
    EXPECT_LT(clock.elapsed(), timeoutMs / 2);
    // What the server could push is what a few socket buffers hold, not the body.
    EXPECT_LT(server.endlessSent, 32 * 1024 * 1024);
}

} // namespace
