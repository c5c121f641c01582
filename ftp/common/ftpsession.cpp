#include "ftp/common/ftpsession.h"

#include "ftp/common/ftplog.h"
#include "platform/core/busy.h"
#include "platform/core/codec.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtNetwork/private/qabstractsocket_p.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr qint64 kChunk = 256 * 1024;
// STOR: the piece read from the file and handed to the kernel at once, small
// enough to stay in the cache between the read and the send.
constexpr qint64 kSendChunk = 64 * 1024;
// STOR: what one pass writes before it lets the event loop run.
constexpr qint64 kSendPerPass = 4 * 1024 * 1024;
// RETR, LIST: what one pass reads before it lets the event loop run, so a
// fast download still repaints its progress and takes "&Anuluj" as it goes;
// a small file and the end of its data still come in one pass.
constexpr qint64 kReceivePerPass = 128 * 1024;

// A listener whose accepted socket is opened without Qt's buffers (see
// feedData and readData).
// Qt exports no type information for its private classes, which the
// sanitizers' check of dynamic types would need to link.
#if defined(__clang__)
__attribute__((no_sanitize("vptr")))
#endif
void
turnBuffersOff(QTcpSocket* socket)
{
    static_cast<QAbstractSocketPrivate*>(QObjectPrivate::get(socket))->isBuffered = false;
}

class DataListener : public QTcpServer {
public:
    DataListener(QIODevice::OpenMode mode, QObject* parent)
        : QTcpServer(parent)
        , m_mode(mode)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* s = new QTcpSocket(this);
        s->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, m_mode);
        // Qt 6.4 turns its buffers off for Unbuffered in connectToHost
        // only: an accepted socket would still copy every piece through them
        // and send what it writes from the event loop.
        if (m_mode & QIODevice::Unbuffered)
            turnBuffersOff(s);
        addPendingConnection(s);
    }

private:
    QIODevice::OpenMode m_mode;
};

// A listening socket on a free port of `address`, for an active-mode data
// connection; -1 with the reason in `error`. Not QTcpServer::listen: it sets
// SO_REUSEADDR, with which Linux looks for a free port in half its range
// only, and every file of a walk leaves a TIME_WAIT socket on the port its
// listener had, so after a few thousand small files each bind() searched
// that crowded half for most of the file's CPU time.
qintptr listeningSocket(const QHostAddress& address, QString& error)
{
    sockaddr_storage storage {};
    socklen_t length = 0;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
        a->sin6_family = AF_INET6;
        const Q_IPV6ADDR ip = address.toIPv6Address();
        std::memcpy(&a->sin6_addr, &ip, sizeof ip);
        a->sin6_scope_id = uint32_t(qMax(0, QNetworkInterface::interfaceIndexFromName(address.scopeId())));
        length = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&storage);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof *a;
    }
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&storage), length) == 0 && ::listen(fd, 50) == 0)
        return fd;
    error = qt_error_string(errno);
    if (fd >= 0)
        ::close(fd);
    return -1;
}

bool hasControlChars(const QString& text)
{
    for (QChar c : text)
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    return false;
}

QString sizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes / 1024);
    return QStringLiteral("%1 B").arg(bytes);
}

QString withArgument(const char* verb, const QString& argument)
{
    const QString v = QLatin1String(verb);
    return argument.isEmpty() ? v : v + QLatin1Char(' ') + argument;
}

} // namespace

FtpError::FtpError(const QString& message, int code)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{
}

FtpReplyError::FtpReplyError(const FtpReply& reply)
    : FtpError(reply.lines.isEmpty() ? QStringLiteral("Serwer odrzucił polecenie.") : reply.text(), reply.code)
{
}

// The data side of the one transfer that runs.
struct FtpSession::Transfer {
    FtpWorkMode mode = FtpWorkMode::Read;
    QString commandLine; // as logged
    QByteArray wire; // as sent; empty: commandLine encoded
    QIODevice* device = nullptr; // target of RETR, source of STOR
    QByteArray* collected = nullptr; // target of LIST
    qint64 maximum = 0;
    qint64 count = 0;
    bool preliminary = false; // 1xx seen: the server is moving data
    std::optional<FtpReply> final;
    bool dataDone = false; // the data connection has closed
    bool sourceDone = false; // STOR: everything handed to the socket
    qint64 sourceLeft = 0; // STOR from a file: bytes left of the size last asked
    QString localError; // the device failed
    bool overLimit = false; // LIST: more than FtpLimits::listingBytes came
    qsizetype lineStart = 0; // LIST: where the line being received begins in collected
    bool skippingLine = false; // LIST: the line being received is past FtpLimits::lineBytes
    int skippedLines = 0; // LIST: lines dropped for their length
    QHostAddress passivePeer; // passive mode: where the data connection goes once the command is sent
    quint16 passivePort = 0;
    QIODevice::OpenMode dataMode;
};

// The busy guard of one call: a second call from a pumped event is refused.
class FtpSession::CallGuard {
public:
    explicit CallGuard(FtpSession* s)
        : m_session(s)
    {
        if (s->m_busy)
            throw FtpBusy(QStringLiteral("Poprzednie polecenie FTP jeszcze trwa."));
        s->m_busy = true;
        if (!Busy::active()) {
            QList<QObject*> controls;
            for (const auto& c : s->m_cancelControls)
                if (c)
                    controls << c.data();
            m_busy.emplace(controls, QList<int> {});
        }
    }
    ~CallGuard() { m_session->m_busy = false; }

private:
    FtpSession* m_session;
    std::optional<Busy> m_busy;
};

FtpSession::FtpSession(QObject* parent)
    : FtpSession(FtpTimeouts {}, FtpLimits {}, parent)
{
}

FtpSession::FtpSession(const FtpTimeouts& timeouts, const FtpLimits& limits, QObject* parent)
    : QObject(parent)
    , m_timeouts(timeouts)
    , m_limits(limits)
    , m_ctrl(new QTcpSocket(this))
    , m_replyDeadline(new QTimer(this))
{
    m_replyDeadline->setSingleShot(true);
    connect(m_replyDeadline, &QTimer::timeout, this, [this] {
        if (m_inMultiline || !m_inbuf.isEmpty())
            overLimit(QStringLiteral("Serwer FTP nie dokończył odpowiedzi w ciągu %1 s; połączenie zamknięto.")
                          .arg(QString::number(m_limits.replyDeadlineMs / 1000.0)));
    });
    connect(m_ctrl, &QTcpSocket::readyRead, this, &FtpSession::onControlReadyRead);
    connect(m_ctrl, &QTcpSocket::disconnected, this, &FtpSession::onControlClosed);
    connect(m_ctrl, &QTcpSocket::errorOccurred, this, [this] {
        if (m_ctrl->state() == QAbstractSocket::UnconnectedState)
            onControlClosed();
        wake();
    });
    connect(m_ctrl, &QTcpSocket::connected, this, [this] {
        m_wasConnected = true;
        // Commands are small and each waits for its reply: no Nagle delay.
        m_ctrl->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        wake();
    });
    connect(m_ctrl, &QTcpSocket::bytesWritten, this, [this] { m_activity.restart(); });
    m_activity.start();
}

FtpSession::~FtpSession()
{
    m_destroying = true;
    closeData();
    m_ctrl->abort();
}

void FtpSession::setCancelControls(const QList<QObject*>& controls)
{
    m_cancelControls.clear();
    for (QObject* c : controls)
        m_cancelControls << QPointer<QObject>(c);
}

bool FtpSession::connected() const
{
    return m_greeted && m_ctrl->state() == QAbstractSocket::ConnectedState;
}

QString FtpSession::decode(const QByteArray& bytes) const
{
    if (m_encoding == TextFile::Encoding::Cp1250)
        return Codec::decode1250(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? Codec::decode1250(bytes) : text;
}

QByteArray FtpSession::encode(const QString& text) const
{
    return m_encoding == TextFile::Encoding::Cp1250 ? Codec::encode1250(text) : text.toUtf8();
}

// Ends the running wait only when it can end: each quit of the loop wakes the
// event dispatcher once more, and a walk of small files paid several of those
// per file for waits that went straight on.
void FtpSession::wake()
{
    if (m_loop && (!m_waitDone || (*m_waitDone)() || m_ctrl->state() == QAbstractSocket::UnconnectedState))
        m_loop->quit();
}

void FtpSession::checkArgument(const QString& text) const
{
    if (hasControlChars(text))
        throw FtpBadArgument(QStringLiteral("Nazwa lub polecenie zawiera niedozwolony znak (CR, LF lub NUL)."));
}

void FtpSession::checkArgument(const QByteArray& bytes) const
{
    if (bytes.contains('\r') || bytes.contains('\n') || bytes.contains('\0'))
        throw FtpBadArgument(QStringLiteral("Nazwa lub polecenie zawiera niedozwolony znak (CR, LF lub NUL)."));
}

QByteArray FtpSession::wireLine(const char* verb, const QByteArray& argument) const
{
    return argument.isEmpty() ? QByteArray(verb) : QByteArray(verb) + ' ' + argument;
}

QString FtpSession::shownLine(const char* verb, const QByteArray& argument) const
{
    return withArgument(verb, decode(argument));
}

void FtpSession::requireConnected() const
{
    if (!connected())
        throw FtpNotConnected(QStringLiteral("Brak połączenia z serwerem FTP."));
}

// ---------------------------------------------------------------- control

void FtpSession::onControlReadyRead()
{
    m_activity.restart();
    m_inbuf += m_ctrl->readAll();
    qsizetype eol;
    while ((eol = m_inbuf.indexOf('\n')) >= 0) {
        if (eol > m_limits.lineBytes) {
            overLimit(QStringLiteral("Serwer FTP przysłał wiersz odpowiedzi dłuższy niż %1; połączenie zamknięto.")
                          .arg(sizeText(m_limits.lineBytes)));
            return;
        }
        QByteArray raw = m_inbuf.left(eol);
        m_inbuf.remove(0, eol + 1);
        m_partialBytes += eol + 1;
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = decode(raw);
        const bool coded = raw.size() >= 3 && std::isdigit(uchar(raw[0])) && std::isdigit(uchar(raw[1]))
            && std::isdigit(uchar(raw[2]));
        const int code = coded ? raw.left(3).toInt() : 0;
        const char sep = raw.size() > 3 ? raw[3] : ' ';
        if (!m_inMultiline) {
            m_partial = FtpReply {};
            m_partial.code = coded ? code : 0;
            m_partial.lines << line;
            if (coded && sep == '-') {
                m_inMultiline = true;
                continue;
            }
        } else {
            m_partial.lines << line;
            if (!(coded && code == m_partial.code && sep == ' ')) {
                if (unreadBytes() + m_partialBytes > m_limits.replyBytes) {
                    overLimit(replyTooLarge());
                    return;
                }
                continue;
            }
            m_inMultiline = false;
        }
        // The reply is whole: its deadline ends here, the next one's begins with its first byte.
        m_replyDeadline->stop();
        emit protocolLine(FtpLog::maskPassword(QStringLiteral("Recv: ") + m_partial.lines.join(QStringLiteral("<EOL>"))
                                               + QStringLiteral("<EOL>")));
        // Replies the calls do not read as fast as they come count together.
        m_unreadBytes = unreadBytes() + m_partialBytes;
        m_partialBytes = 0;
        m_replies.push_back(m_partial);
        m_partial = FtpReply {};
        if (m_unreadBytes > m_limits.replyBytes) {
            overLimit(replyTooLarge());
            return;
        }
        if (m_replies.back().code == 421) {
            // The server is closing the connection: so do we, keeping the reply.
            disconnectFromHost();
            return;
        }
    }
    if (m_inbuf.size() > m_limits.lineBytes) {
        overLimit(QStringLiteral("Serwer FTP przysłał wiersz odpowiedzi dłuższy niż %1; połączenie zamknięto.")
                      .arg(sizeText(m_limits.lineBytes)));
        return;
    }
    if (unreadBytes() + m_partialBytes + m_inbuf.size() > m_limits.replyBytes) {
        overLimit(replyTooLarge());
        return;
    }
    if ((m_inMultiline || !m_inbuf.isEmpty()) && !m_replyDeadline->isActive())
        m_replyDeadline->start(m_limits.replyDeadlineMs);
    wake();
}

qsizetype FtpSession::unreadBytes() const
{
    // Counted from the last time every reply had been read.
    return m_replies.empty() ? 0 : m_unreadBytes;
}

QString FtpSession::replyTooLarge() const
{
    return QStringLiteral("Odpowiedź serwera FTP przekroczyła %1; połączenie zamknięto.").arg(sizeText(m_limits.replyBytes));
}

void FtpSession::overLimit(const QString& message)
{
    // The control connection is out of step for good: the replies read so far
    // mean nothing, and the waiting call ends with the reason.
    m_limitError = message;
    m_replies.clear();
    emit protocolLine(message);
    disconnectFromHost();
}

void FtpSession::throwClosed()
{
    if (!m_limitError.isEmpty())
        throw FtpLimitExceeded(std::exchange(m_limitError, QString()));
    throw FtpNotConnected(QStringLiteral("Połączenie z serwerem FTP zostało zamknięte."));
}

void FtpSession::onControlClosed()
{
    if (!m_open)
        return;
    m_open = false;
    m_greeted = false;
    m_replyDeadline->stop();
    m_type = -1;
    if (m_ctrl->state() != QAbstractSocket::UnconnectedState)
        m_ctrl->abort();
    closeData();
    wake();
    if (m_wasConnected && !m_destroying) {
        emit protocolLine(QStringLiteral("Disconnected."));
        emit status(QStringLiteral("Rozłączono."));
        emit disconnected();
    }
}

void FtpSession::send(const QString& line)
{
    checkArgument(line);
    sendWire(encode(line), line);
}

void FtpSession::sendWire(const QByteArray& wire, const QString& shown)
{
    checkArgument(wire);
    // Replies nobody waited for (a late 226, a 421 before closing) are stale now.
    m_replies.clear();
    emit protocolLine(FtpLog::maskPassword(QStringLiteral("Sent: ") + shown + QStringLiteral("<EOL>")));
    // A 0xFF byte is Telnet's IAC: the server reads it doubled as one.
    QByteArray out = wire;
    out.replace(QByteArray(1, char(0xff)), QByteArray(2, char(0xff)));
    out += "\r\n";
    // Straight to the kernel when nothing waits in the socket: a buffered
    // write turns the socket's write notifier on and off again, two wake-ups
    // of the event loop for every command. What the kernel does not take, or
    // an error, goes the socket's way.
    qint64 sent = 0;
    if (m_ctrl->state() == QAbstractSocket::ConnectedState && m_ctrl->bytesToWrite() == 0)
        sent = qMax<qint64>(0, ::send(int(m_ctrl->socketDescriptor()), out.constData(), size_t(out.size()), MSG_NOSIGNAL));
    if (sent < out.size()) {
        m_ctrl->write(out.constData() + sent, out.size() - sent);
        m_ctrl->flush();
    }
    m_activity.restart();
}

FtpReply FtpSession::exchangeWire(const QByteArray& wire, const QString& shown)
{
    sendWire(wire, shown);
    return readFinalReply();
}

template <typename Done>
void FtpSession::waitUntil(Done done, int timeoutMs)
{
    QEventLoop loop;
    const std::function<bool()> check = [&done] { return done(); };
    struct Restore {
        FtpSession* s;
        QEventLoop* outerLoop;
        const std::function<bool()>* outerDone;
        ~Restore()
        {
            s->m_loop = outerLoop;
            s->m_waitDone = outerDone;
        }
    } restore {this, m_loop, m_waitDone};
    m_loop = &loop;
    m_waitDone = &check;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    m_activity.restart();
    while (!done()) {
        if (m_ctrl->state() == QAbstractSocket::UnconnectedState && m_ctrl->bytesAvailable() == 0
            && m_replies.empty()) {
            if (m_limitError.isEmpty() && !m_host.isEmpty() && !m_greeted
                && m_ctrl->error() != QAbstractSocket::UnknownSocketError
                && m_ctrl->error() != QAbstractSocket::RemoteHostClosedError)
                throw FtpNotConnected(QStringLiteral("Nie można połączyć się z %1:%2 (%3).")
                                          .arg(m_host)
                                          .arg(m_port)
                                          .arg(m_ctrl->errorString()));
            throwClosed();
        }
        const qint64 left = timeoutMs - m_activity.elapsed();
        if (left <= 0) {
            disconnectFromHost();
            throw FtpTimeout(QStringLiteral("Serwer FTP nie odpowiada (przekroczono czas oczekiwania)."));
        }
        timer.start(int(left));
        loop.exec();
    }
}

FtpReply FtpSession::readReply()
{
    waitUntil([this] { return !m_replies.empty(); }, m_timeouts.replyMs);
    FtpReply r = m_replies.front();
    m_replies.pop_front();
    m_lastReply = r;
    return r;
}

// The reply after any preliminary ones, within the reply deadline: a server
// may not hold a call with an endless row of 1xx replies either.
FtpReply FtpSession::readFinalReply()
{
    QElapsedTimer since;
    since.start();
    FtpReply r = readReply();
    while (r.preliminary()) {
        if (since.elapsed() > m_limits.replyDeadlineMs) {
            overLimit(QStringLiteral("Serwer FTP nie dał ostatecznej odpowiedzi w ciągu %1 s; połączenie zamknięto.")
                          .arg(QString::number(m_limits.replyDeadlineMs / 1000.0)));
            throwClosed();
        }
        r = readReply();
    }
    return r;
}

FtpReply FtpSession::exchange(const QString& line)
{
    send(line);
    return readFinalReply();
}

FtpReply FtpSession::expectCompleted(const QString& line)
{
    FtpReply r = exchange(line);
    if (!r.completed())
        throw FtpReplyError(r);
    return r;
}

// ---------------------------------------------------------------- session

void FtpSession::connectToHost(const QString& host, quint16 port)
{
    checkArgument(host);
    CallGuard guard(this);
    if (m_ctrl->state() != QAbstractSocket::UnconnectedState)
        throw FtpError(QStringLiteral("Połączenie z serwerem FTP jest już otwarte."));
    m_host = host;
    m_port = port;
    m_greeted = false;
    m_open = true;
    m_wasConnected = false;
    m_type = -1;
    m_system.clear();
    m_inbuf.clear();
    m_inMultiline = false;
    m_partialBytes = 0;
    m_replies.clear();
    m_limitError.clear();
    m_replyDeadline->stop();
    emit status(QStringLiteral("Łączenie z %1:%2...").arg(host).arg(port));
    m_ctrl->connectToHost(host, port);
    try {
        waitUntil([this] { return m_ctrl->state() == QAbstractSocket::ConnectedState; }, m_timeouts.connectMs);
        const FtpReply greeting = readFinalReply();
        if (!greeting.completed())
            throw FtpReplyError(greeting);
    } catch (...) {
        // A refused greeting still closes what was opened.
        disconnectFromHost();
        throw;
    }
    m_greeted = true;
    emit status(QStringLiteral("Połączono."));
}

void FtpSession::login(const QString& user, const QString& password)
{
    checkArgument(user);
    checkArgument(password);
    requireConnected();
    CallGuard guard(this);
    try {
        FtpReply r = exchange(withArgument("USER", user));
        if (r.intermediate() && r.code == 331)
            r = exchange(withArgument("PASS", password));
        if (!r.completed())
            throw FtpReplyError(r);
        const FtpReply syst = exchange(QStringLiteral("SYST"));
        if (syst.completed())
            m_system = syst.text().mid(4);
    } catch (const FtpError&) {
        disconnectFromHost();
        throw;
    }
    emit status(QStringLiteral("Zalogowano."));
}

void FtpSession::quit()
{
    if (!m_open)
        return;
    if (m_busy) {
        // Inside a running call: no waiting here; the call unwinds.
        if (m_transferring && m_ctrl->state() == QAbstractSocket::ConnectedState) {
            emit protocolLine(QStringLiteral("Sent: ABOR<EOL>"));
            m_ctrl->write("ABOR\r\n");
        }
        if (m_ctrl->state() == QAbstractSocket::ConnectedState) {
            emit protocolLine(QStringLiteral("Sent: QUIT<EOL>"));
            m_ctrl->write("QUIT\r\n");
            m_ctrl->flush();
        }
        disconnectFromHost();
        return;
    }
    try {
        if (connected()) {
            CallGuard guard(this);
            send(QStringLiteral("QUIT"));
            const int saved = m_timeouts.replyMs;
            m_timeouts.replyMs = qMin(saved, m_timeouts.abortMs);
            try {
                readReply();
            } catch (const FtpError&) {
            }
            m_timeouts.replyMs = saved;
        }
    } catch (const FtpError&) {
    }
    disconnectFromHost();
}

void FtpSession::disconnectFromHost()
{
    if (!m_open) {
        closeData();
        wake();
        return;
    }
    if (m_wasConnected)
        emit status(QStringLiteral("Rozłączanie..."));
    m_ctrl->abort();
    onControlClosed();
}

void FtpSession::abortTransfer()
{
    if (m_transferring) {
        m_abortRequested = true;
        wake();
    }
}

// ---------------------------------------------------------------- commands

FtpReply FtpSession::command(const QString& line)
{
    checkArgument(line);
    requireConnected();
    CallGuard guard(this);
    // A typed TYPE leaves us unsure which type the server has now.
    if (line.trimmed().startsWith(QStringLiteral("TYPE"), Qt::CaseInsensitive))
        m_type = -1;
    return exchange(line);
}

void FtpSession::cwd(const QString& folder)
{
    checkArgument(folder);
    requireConnected();
    CallGuard guard(this);
    expectCompleted(withArgument("CWD", folder));
}

QString FtpSession::pwd()
{
    requireConnected();
    CallGuard guard(this);
    const FtpReply r = expectCompleted(QStringLiteral("PWD"));
    // 257 "<folder>" text; a quote inside the folder is doubled.
    const QString text = r.lines.value(0).mid(4);
    const qsizetype open = text.indexOf(u'"');
    if (open < 0)
        return text.section(u' ', 0, 0);
    QString folder;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] == u'"') {
            if (i + 1 < text.size() && text[i + 1] == u'"') {
                folder += u'"';
                ++i;
                continue;
            }
            break;
        }
        folder += text[i];
    }
    return folder;
}

void FtpSession::mkd(const QString& folder)
{
    checkArgument(folder);
    requireConnected();
    CallGuard guard(this);
    expectCompleted(withArgument("MKD", folder));
}

void FtpSession::rmd(const QString& folder)
{
    checkArgument(folder);
    requireConnected();
    CallGuard guard(this);
    expectCompleted(withArgument("RMD", folder));
}

void FtpSession::dele(const QString& name)
{
    checkArgument(name);
    requireConnected();
    CallGuard guard(this);
    expectCompleted(withArgument("DELE", name));
}

void FtpSession::rename(const QString& from, const QString& to)
{
    checkArgument(from);
    checkArgument(to);
    requireConnected();
    CallGuard guard(this);
    const FtpReply r = exchange(withArgument("RNFR", from));
    if (r.code != 350)
        throw FtpReplyError(r);
    expectCompleted(withArgument("RNTO", to));
}

FtpReply FtpSession::sendNamed(const char* verb, const FtpName& name, bool mustComplete)
{
    checkArgument(name.bytes);
    requireConnected();
    CallGuard guard(this);
    const FtpReply r = exchangeWire(wireLine(verb, name.bytes), shownLine(verb, name.bytes));
    if (mustComplete && !r.completed())
        throw FtpReplyError(r);
    return r;
}

void FtpSession::cwd(const FtpName& folder) { sendNamed("CWD", folder, true); }
void FtpSession::rmd(const FtpName& folder) { sendNamed("RMD", folder, true); }
void FtpSession::dele(const FtpName& name) { sendNamed("DELE", name, true); }

void FtpSession::rename(const FtpName& from, const QString& to)
{
    checkArgument(from.bytes);
    checkArgument(to);
    requireConnected();
    CallGuard guard(this);
    const FtpReply r = exchangeWire(wireLine("RNFR", from.bytes), shownLine("RNFR", from.bytes));
    if (r.code != 350)
        throw FtpReplyError(r);
    expectCompleted(withArgument("RNTO", to));
}

qint64 FtpSession::size(const FtpName& name)
{
    const FtpReply r = sendNamed("SIZE", name, false);
    if (r.code != 213)
        return -1;
    bool ok = false;
    const qint64 n = r.lines.value(0).mid(4).trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

FtpReply FtpSession::siteChmod(const QString& octalMode, const FtpName& name)
{
    checkArgument(octalMode);
    return sendNamed(QStringLiteral("SITE CHMOD %1").arg(octalMode).toLatin1().constData(), name, false);
}

qint64 FtpSession::size(const QString& name)
{
    checkArgument(name);
    requireConnected();
    CallGuard guard(this);
    const FtpReply r = exchange(withArgument("SIZE", name));
    if (r.code != 213)
        return -1;
    bool ok = false;
    const qint64 n = r.lines.value(0).mid(4).trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

void FtpSession::setTransferType(FtpTransferType type)
{
    requireConnected();
    if (m_type == int(type))
        return;
    CallGuard guard(this);
    expectCompleted(type == FtpTransferType::Ascii ? QStringLiteral("TYPE A") : QStringLiteral("TYPE I"));
    m_type = int(type);
}

FtpReply FtpSession::site(const QString& arguments)
{
    checkArgument(arguments);
    requireConnected();
    CallGuard guard(this);
    return exchange(withArgument("SITE", arguments));
}

// ---------------------------------------------------------------- data

QStringList FtpSession::list(const QString& arguments)
{
    QStringList lines;
    for (const QByteArray& line : listRaw(arguments))
        lines << decode(line);
    return lines;
}

QList<QByteArray> FtpSession::listRaw(const QString& arguments)
{
    checkArgument(arguments);
    requireConnected();
    CallGuard guard(this);
    QByteArray bytes;
    Transfer t;
    t.mode = FtpWorkMode::Read;
    t.commandLine = withArgument("LIST", arguments);
    t.collected = &bytes;
    runTransfer(t);
    if (t.skippedLines > 0)
        emit listingLinesSkipped(QStringLiteral("Pominięto wiersze listy katalogu dłuższe niż %1: %2")
                                     .arg(sizeText(m_limits.lineBytes))
                                     .arg(t.skippedLines));
    QList<QByteArray> lines;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

void FtpSession::retrieve(const QString& name, QIODevice& to, qint64 expectedSize)
{
    checkArgument(name);
    requireConnected();
    CallGuard guard(this);
    Transfer t;
    t.mode = FtpWorkMode::Read;
    t.commandLine = withArgument("RETR", name);
    t.device = &to;
    t.maximum = expectedSize;
    runTransfer(t);
}

void FtpSession::retrieve(const FtpName& name, QIODevice& to, qint64 expectedSize)
{
    checkArgument(name.bytes);
    requireConnected();
    CallGuard guard(this);
    Transfer t;
    t.mode = FtpWorkMode::Read;
    t.commandLine = shownLine("RETR", name.bytes);
    t.wire = wireLine("RETR", name.bytes);
    t.device = &to;
    t.maximum = expectedSize;
    runTransfer(t);
}

void FtpSession::store(const QString& name, QIODevice& from)
{
    checkArgument(name);
    requireConnected();
    CallGuard guard(this);
    Transfer t;
    t.mode = FtpWorkMode::Write;
    t.commandLine = withArgument("STOR", name);
    t.device = &from;
    t.maximum = from.isSequential() ? 0 : from.size() - from.pos();
    t.sourceLeft = t.maximum; // a file's size, asked once here, not again for its first read
    runTransfer(t);
}

void FtpSession::openDataChannel(Transfer& t)
{
    const QHostAddress peer = m_ctrl->peerAddress();
    const bool v6 = peer.protocol() == QAbstractSocket::IPv6Protocol && !peer.toIPv4Address();
    // Both ways without a copy in the socket: a STOR writes from the
    // session's buffer, a RETR or LIST reads into it, straight from the kernel.
    const QIODevice::OpenMode dataMode = QIODevice::ReadWrite | QIODevice::Unbuffered;
    if (m_passive) {
        const FtpReply r = exchange(v6 ? QStringLiteral("EPSV") : QStringLiteral("PASV"));
        if (r.code != (v6 ? 229 : 227))
            throw FtpReplyError(r);
        int port = -1;
        const QString text = r.text();
        if (v6) {
            static const QRegularExpression re(QStringLiteral("\\(\\|\\|\\|(\\d{1,5})\\|\\)"));
            const auto m = re.match(text);
            if (m.hasMatch())
                port = m.captured(1).toInt();
        } else {
            static const QRegularExpression re(
                QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
            const auto m = re.match(text);
            if (m.hasMatch()) {
                const int hi = m.captured(5).toInt(), lo = m.captured(6).toInt();
                if (hi < 256 && lo < 256)
                    port = hi * 256 + lo;
            }
        }
        if (port <= 0 || port > 65535)
            throw FtpError(QStringLiteral("Niezrozumiała odpowiedź serwera: %1").arg(text), r.code);
        // Always the control connection's peer: the address in the reply
        // could point the data connection at any other host. It connects
        // once the command has gone (runTransfer).
        t.passivePeer = peer;
        t.passivePort = quint16(port);
        t.dataMode = dataMode;
        m_data = new QTcpSocket(this);
        m_data->setReadBufferSize(0);
        connect(m_data, &QTcpSocket::connected, this, [this] {
            m_dataConnected = true;
            // The last short segment of a file goes out at once, not after an
            // ACK (a download sends nothing: no option to set).
            if (m_transfer && m_transfer->mode == FtpWorkMode::Write)
                m_data->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            // What the server sent before the connection was seen is read
            // now, not after another round of the event loop.
            readData();
            if (m_transfer)
                feedData(*m_transfer, true);
            wake();
        });
        connect(m_data, &QTcpSocket::errorOccurred, this, &FtpSession::wake);
    } else {
        m_listener = new DataListener(dataMode, this);
        QString error;
        const qintptr fd = listeningSocket(m_ctrl->localAddress(), error);
        const bool listening = fd >= 0 && m_listener->setSocketDescriptor(fd);
        if (fd >= 0 && !listening) {
            error = m_listener->errorString();
            ::close(int(fd));
        }
        if (!listening)
            throw FtpError(QStringLiteral("Nie można otworzyć połączenia danych: %1").arg(error));
        connect(m_listener, &QTcpServer::newConnection, this, &FtpSession::onNewDataConnection);
        const quint16 port = m_listener->serverPort();
        QString line;
        if (v6) {
            line = QStringLiteral("EPRT |2|%1|%2|").arg(m_ctrl->localAddress().toString()).arg(port);
        } else {
            const quint32 a = m_ctrl->localAddress().toIPv4Address();
            line = QStringLiteral("PORT %1,%2,%3,%4,%5,%6")
                       .arg((a >> 24) & 255)
                       .arg((a >> 16) & 255)
                       .arg((a >> 8) & 255)
                       .arg(a & 255)
                       .arg(port >> 8)
                       .arg(port & 255);
        }
        expectCompleted(line);
    }
    if (m_data)
        t.count = 0;
}

void FtpSession::onNewDataConnection()
{
    while (m_listener && m_listener->hasPendingConnections()) {
        QTcpSocket* s = m_listener->nextPendingConnection();
        // Only the server we talk to may open our data connection.
        const QHostAddress peer = m_ctrl->peerAddress();
        const bool same = s->peerAddress().isEqual(peer, QHostAddress::TolerantConversion);
        if (!same || m_data) {
            s->abort();
            s->deleteLater();
            continue;
        }
        s->setParent(this);
        s->setReadBufferSize(0);
        m_data = s;
        if (m_transfer && m_transfer->mode == FtpWorkMode::Write)
            s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_dataConnected = true;
        if (m_transfer) {
            connect(s, &QTcpSocket::readyRead, this, &FtpSession::readData);
            connect(s, &QTcpSocket::disconnected, this, &FtpSession::readData);
            connect(s, &QTcpSocket::bytesWritten, this, [this] {
                if (m_transfer)
                    feedData(*m_transfer, false);
            });
        }
        m_listener->close();
        if (m_transfer) {
            readData();
            if (m_transfer)
                feedData(*m_transfer, true);
        }
    }
    wake();
}

void FtpSession::readData()
{
    Transfer* t = m_transfer;
    if (!t || !m_data)
        return;
    m_activity.restart();
    if (t->mode == FtpWorkMode::Read) {
        // Read until the kernel has nothing more, or a pass's worth: the
        // socket has no buffer of its own (openDataChannel), and the read
        // that finds the end of the data is the one that closes it. What is
        // left comes with the next read notification.
        if (m_recvBuffer.size() < kChunk)
            m_recvBuffer.resize(kChunk);
        for (qint64 pass = 0; pass < kReceivePerPass;) {
            const qint64 got = m_data->read(m_recvBuffer.data(), kChunk);
            if (got <= 0)
                break;
            pass += got;
            const QByteArrayView chunk(m_recvBuffer.constData(), got);
            if (t->collected) {
                if (t->count + chunk.size() > m_limits.listingBytes) {
                    t->overLimit = true;
                    wake();
                    return;
                }
                collectListing(*t, chunk);
            } else if (t->device && t->localError.isEmpty() && t->device->write(chunk.data(), got) != got) {
                t->localError = t->device->errorString();
                wake();
                return;
            }
            t->count += chunk.size();
            emit work(t->mode, t->count);
            if (!m_data || m_transfer != t)
                return; // closed by a handler of work()
        }
    } else {
        m_data->readAll(); // nothing is expected from the server on a store
    }
    if (dataClosed())
        t->dataDone = true;
    wake();
}

// A line longer than a reply line may be is dropped as it comes, so one
// endless name neither fills memory nor reaches the lists.
void FtpSession::collectListing(Transfer& t, QByteArrayView chunk)
{
    QByteArray& out = *t.collected;
    qsizetype pos = 0;
    while (pos < chunk.size()) {
        const qsizetype eol = chunk.indexOf('\n', pos);
        const qsizetype end = eol < 0 ? chunk.size() : eol + 1;
        if (t.skippingLine) {
            t.skippingLine = eol < 0;
            pos = end;
            continue;
        }
        out.append(chunk.sliced(pos, end - pos));
        pos = end;
        qsizetype length = out.size() - t.lineStart;
        if (eol >= 0) // without its CR LF
            length -= out.endsWith("\r\n") ? 2 : 1;
        if (length > m_limits.lineBytes) {
            out.truncate(t.lineStart);
            ++t.skippedLines;
            t.skippingLine = eol < 0;
        }
        if (eol >= 0)
            t.lineStart = out.size();
    }
}

bool FtpSession::dataClosed() const
{
    return m_data && m_dataConnected && m_data->state() == QAbstractSocket::UnconnectedState
        && m_data->bytesAvailable() == 0;
}

bool FtpSession::dataFailed() const
{
    return m_data && !m_dataConnected && m_data->state() == QAbstractSocket::UnconnectedState;
}

// The data socket of a STOR has no write buffer of its own (DataListener,
// openDataChannel): each piece goes from the session's buffer straight to the
// kernel, and only what the kernel did not take waits in the socket; the next
// piece is read once that has gone (bytesWritten).
void FtpSession::feedData(Transfer& t, bool flushNow)
{
    if (!m_data || t.mode != FtpWorkMode::Write || !t.preliminary || t.sourceDone)
        return;
    if (m_data->state() != QAbstractSocket::ConnectedState)
        return;
    m_activity.restart();
    if (m_sendBuffer.size() < kSendChunk)
        m_sendBuffer.resize(kSendChunk);
    const qint64 before = t.count;
    qint64 pass = 0;
    while (m_data->bytesToWrite() == 0) {
        if (pass >= kSendPerPass) {
            // The kernel takes everything: let the event loop run, then go on.
            if (!m_feedQueued) {
                m_feedQueued = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_feedQueued = false;
                        if (m_transfer)
                            feedData(*m_transfer, false);
                    },
                    Qt::QueuedConnection);
            }
            break;
        }
        qint64 want = kSendChunk;
        if (!t.device->isSequential()) {
            // A file is read in what is left of it, so a small one takes one
            // read; its size is asked again only when that is used up.
            if (t.sourceLeft <= 0)
                t.sourceLeft = t.device->size() - t.device->pos();
            want = qMin(want, t.sourceLeft);
        }
        const qint64 got = want > 0 ? t.device->read(m_sendBuffer.data(), want) : 0;
        if (got <= 0) {
            // Nothing left by the size just asked is the end; a read that fails before it is an error.
            if (want > 0 && !t.device->isSequential() && !t.device->atEnd()) {
                t.localError = t.device->errorString();
                wake();
                return;
            }
            t.sourceDone = true;
            break;
        }
        t.sourceLeft -= got;
        if (m_data->write(m_sendBuffer.constData(), got) != got) {
            // The connection broke under the write: closed here, and the
            // call fails since the source did not all go (runTransfer).
            m_data->abort();
            t.dataDone = true;
            wake();
            return;
        }
        t.count += got;
        pass += got;
    }
    if (t.count != before) {
        emit work(t.mode, t.count);
        if (!m_data || m_transfer != &t)
            return; // closed by a handler of work()
    }
    // Not from bytesWritten: a flush there would swallow the next such signal.
    if (flushNow)
        m_data->flush();
    if (!m_data)
        return;
    if (t.sourceDone) {
        // Closes once every byte is written; the server then sends its 226.
        m_data->disconnectFromHost();
    }
    wake();
}

void FtpSession::closeData()
{
    if (m_listener) {
        m_listener->close();
        m_listener->deleteLater();
        m_listener = nullptr;
    }
    if (m_data) {
        QTcpSocket* s = m_data;
        m_data = nullptr;
        m_dataConnected = false;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

void FtpSession::runTransfer(Transfer& t)
{
    m_abortRequested = false;
    m_transfer = &t;
    m_transferring = true;
    struct End {
        FtpSession* s;
        Transfer& t;
        bool begun = false;
        ~End()
        {
            s->m_transfer = nullptr;
            s->m_transferring = false;
            s->m_abortRequested = false;
            s->closeData();
            if (begun)
                emit s->workEnd(t.mode);
        }
    } end {this, t};

    openDataChannel(t);
    if (m_data) {
        connect(m_data, &QTcpSocket::readyRead, this, &FtpSession::readData);
        connect(m_data, &QTcpSocket::disconnected, this, &FtpSession::readData);
        connect(m_data, &QTcpSocket::bytesWritten, this, [this] {
            if (m_transfer)
                feedData(*m_transfer, false);
        });
    }
    end.begun = true;
    emit workBegin(t.mode, t.maximum);
    if (t.wire.isEmpty())
        send(t.commandLine);
    else
        sendWire(t.wire, t.commandLine);
    // The command first: the server then finds it and the new connection in
    // one wake-up, not one for each (a walk of small files pays per file).
    // A failure to connect shows in the waits.
    if (t.passivePort != 0 && m_data)
        m_data->connectToHost(t.passivePeer, t.passivePort, t.dataMode);

    auto aborting = [&] { return m_abortRequested || t.overLimit || !connected(); };
    // The first reply: 1xx when the data moves, an error otherwise. Data may
    // already be flowing before it arrives.
    waitUntil([&] { return !m_replies.empty() || aborting() || !t.localError.isEmpty() || dataFailed(); },
              m_timeouts.replyMs);
    if (!m_replies.empty() && !m_abortRequested && t.localError.isEmpty()) {
        FtpReply r = m_replies.front();
        m_replies.pop_front();
        m_lastReply = r;
        if (r.preliminary()) {
            t.preliminary = true;
        } else if (r.completed()) {
            t.preliminary = true;
            t.final = r;
        } else {
            throw FtpReplyError(r);
        }
    }
    feedData(t, true);

    // Then both: the data connection closed and the final reply.
    auto finished = [&] {
        if (!t.final && t.preliminary && !m_replies.empty()) {
            FtpReply r = m_replies.front();
            m_replies.pop_front();
            if (!r.preliminary()) {
                m_lastReply = r;
                t.final = r;
            }
        }
        if (t.final && !t.final->completed())
            return true;
        return t.dataDone && t.final.has_value();
    };
    waitUntil([&] {
        if (dataClosed())
            t.dataDone = true;
        return finished() || aborting() || !t.localError.isEmpty() || dataFailed();
    },
              m_timeouts.replyMs);

    if (dataFailed() && !m_abortRequested && t.localError.isEmpty() && connected()) {
        const QString why = m_data->errorString();
        finishAbort();
        throw FtpError(QStringLiteral("Nie można otworzyć połączenia danych: %1").arg(why));
    }
    if (t.overLimit && connected()) {
        finishAbort();
        throw FtpLimitExceeded(QStringLiteral("Lista katalogu przekroczyła %1; przerwano jej pobieranie.")
                                   .arg(sizeText(m_limits.listingBytes)));
    }
    if (m_abortRequested || !t.localError.isEmpty()) {
        const QString localError = t.localError;
        finishAbort();
        if (!localError.isEmpty())
            throw FtpError(QStringLiteral("Błąd pliku lokalnego: %1").arg(localError));
        throw FtpAborted(QStringLiteral("Przerwano przesyłanie."));
    }
    if (t.final && !t.final->completed())
        throw FtpReplyError(*t.final);
    if (!t.final || !t.dataDone)
        throwClosed();
    // The data connection of a STOR closed before the whole source went: the
    // server's copy is short, whatever it replied.
    if (t.mode == FtpWorkMode::Write && t.device && !t.sourceDone)
        throw FtpError(QStringLiteral("Połączenie danych zostało zerwane przed wysłaniem całego pliku."));
}

void FtpSession::finishAbort()
{
    closeData();
    if (!connected())
        throwClosed();
    send(QStringLiteral("ABOR"));
    // 426 for the broken transfer then 226, or 225/226 alone when it had ended.
    const int saved = m_timeouts.replyMs;
    m_timeouts.replyMs = m_timeouts.abortMs;
    struct Restore {
        FtpTimeouts& t;
        int v;
        ~Restore() { t.replyMs = v; }
    } restore {m_timeouts, saved};
    for (int i = 0; i < 3; ++i) {
        const FtpReply r = readReply();
        if (r.completed())
            return;
    }
}
