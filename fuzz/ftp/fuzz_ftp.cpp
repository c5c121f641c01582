// What an FTP server sends, read by our session and listing parser. The
// input's first byte picks the reader: even, the bytes are the server's
// replies on a real loopback connection (greeting, login, PWD, then NOOPs);
// odd, they are LIST lines.
#include "ftp/common/ftplisting.h"
#include "ftp/common/ftpsession.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Sends the input to whoever connects, then hangs up.
class ReplyServer : public QTcpServer {
public:
    QByteArray replies;

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        socket->write(replies);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

ReplyServer* server()
{
    static ReplyServer* s = [] {
        auto* r = new ReplyServer;
        if (!r->listen(QHostAddress::LocalHost, 0))
            fail("no loopback port");
        return r;
    }();
    return s;
}

void session(const QByteArray& replies)
{
    server()->replies = replies;
    FtpTimeouts timeouts;
    timeouts.connectMs = 5000;
    timeouts.replyMs = 2000;
    timeouts.abortMs = 200;
    // Small bounds, so inputs of a few kilobytes reach them too.
    FtpLimits limits;
    limits.lineBytes = 512;
    limits.replyBytes = 4096;
    limits.replyDeadlineMs = 2000;
    FtpSession ftp(timeouts, limits);
    try {
        ftp.connectToHost(QStringLiteral("127.0.0.1"), server()->serverPort());
        ftp.login(QStringLiteral("anonymous"), QStringLiteral("haslo"));
        ftp.pwd();
        for (int i = 0; i < 4 && ftp.connected(); ++i)
            ftp.command(QStringLiteral("NOOP"));
    } catch (const FtpError&) {
        // Refusals and a closed connection are answers too.
    }
    ftp.disconnectFromHost();
}

void listing(const QByteArray& bytes)
{
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        SplitListingLine(line);
        if (const auto item = ParseListingLine(line)) {
            if (item->name.isEmpty() || item->name == QLatin1String(".") || item->name == QLatin1String(".."))
                fail("a listing item without a usable name");
            IconForFile(item->name);
        }
        NameFromListLine(line);
        potnij(line);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0)
        session(bytes);
    else
        listing(bytes);
    return 0;
}
