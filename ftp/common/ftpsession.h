#pragma once

#include "platform/core/textfile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <stdexcept>

class QEventLoop;
class QIODevice;
class QTcpServer;
class QTcpSocket;
class QTimer;

// One reply of the server: its code and every line as received.
struct FtpReply {
    int code = 0;
    QStringList lines;

    QString text() const { return lines.join(QLatin1Char('\n')); }
    bool preliminary() const { return code >= 100 && code < 200; }
    bool completed() const { return code >= 200 && code < 300; }
    bool intermediate() const { return code >= 300 && code < 400; }
};

// What the session throws. what() is a text for the user.
class FtpError : public std::runtime_error {
public:
    explicit FtpError(const QString& message, int code = 0);
    int code() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int m_code;
};
// The server refused a command; code() is its reply code.
class FtpReplyError : public FtpError {
public:
    explicit FtpReplyError(const FtpReply& reply);
};
// No connection, or it was closed underneath the call.
class FtpNotConnected : public FtpError {
public:
    using FtpError::FtpError;
};
// The running transfer was aborted by abortTransfer().
class FtpAborted : public FtpError {
public:
    using FtpError::FtpError;
};
// The server did not answer in time; the connection is closed.
class FtpTimeout : public FtpError {
public:
    using FtpError::FtpError;
};
// A command was asked for while another one runs.
class FtpBusy : public FtpError {
public:
    using FtpError::FtpError;
};
// An argument holding CR, LF or NUL, refused before anything is sent.
class FtpBadArgument : public FtpError {
public:
    using FtpError::FtpError;
};
// The server passed one of the session's bounds (FtpLimits). After a reply
// bound the connection is closed; after the listing bound it stays usable.
class FtpLimitExceeded : public FtpError {
public:
    using FtpError::FtpError;
};

// A remote name exactly as the server sent it in a listing: commands on a
// listed entry send these bytes back, since decoding a legacy name and
// encoding it again need not give the same bytes.
struct FtpName {
    QByteArray bytes;
    explicit FtpName(QByteArray b)
        : bytes(std::move(b))
    {
    }
};

enum class FtpWorkMode { Read,
                         Write };
enum class FtpTransferType { Ascii,
                             Binary };

struct FtpTimeouts {
    int connectMs = 30000;
    int replyMs = 60000; // per reply, and for a data connection without progress
    int abortMs = 5000; // draining the replies after ABOR
};

// What the server may send before the session gives up on it: a server
// that never ends a line, a reply or a listing would otherwise hold the
// call and grow memory without end.
struct FtpLimits {
    qsizetype lineBytes = 64 * 1024; // one line of a reply or of a listing
    qsizetype replyBytes = 1024 * 1024; // one reply, and the replies not read yet
    qint64 listingBytes = 256 * 1024 * 1024; // the data of one LIST
    int replyDeadlineMs = 60000; // from a reply's first byte to its last, and for a command's final reply
};

// Our FTP client: one control connection whose server-side current folder is
// the callers' state. Every call blocks until its reply, pumping events; while
// it runs, only abortTransfer(), quit() and disconnectFromHost() may be called
// from those events (anything else throws FtpBusy), and user input reaches
// only the registered cancel controls (Busy).
class FtpSession : public QObject {
    Q_OBJECT
public:
    explicit FtpSession(QObject* parent = nullptr);
    FtpSession(const FtpTimeouts& timeouts, const FtpLimits& limits, QObject* parent = nullptr);
    ~FtpSession() override;

    void setTimeouts(const FtpTimeouts& timeouts) { m_timeouts = timeouts; }
    const FtpTimeouts& timeouts() const { return m_timeouts; }
    const FtpLimits& limits() const { return m_limits; }
    // Applies to the next data connection.
    void setPassive(bool passive) { m_passive = passive; }
    bool passive() const { return m_passive; }
    // How names travel: UTF-8 (lines that are not valid UTF-8 are read as
    // code page 1250) or code page 1250.
    void setEncoding(TextFile::Encoding encoding) { m_encoding = encoding; }
    // Controls that stay usable while a call runs (when no Busy is active yet).
    void setCancelControls(const QList<QObject*>& controls);

    bool connected() const;
    bool busy() const { return m_busy; }
    bool transferring() const { return m_transferring; }
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    // The reply to SYST after the login.
    QString system() const { return m_system; }
    const FtpReply& lastReply() const { return m_lastReply; }

    // Connects and reads the greeting.
    void connectToHost(const QString& host, quint16 port = 21);
    // USER, PASS when asked, then SYST. A refused login closes the connection.
    void login(const QString& user, const QString& password);
    // QUIT and close; never throws. From inside a running call it aborts the
    // transfer, sends QUIT without waiting and closes.
    void quit();
    // Closes at once; the running call, if any, ends with FtpNotConnected.
    void disconnectFromHost();
    // Ends the running transfer with ABOR; the call ends with FtpAborted and
    // the session stays connected. Does nothing when no transfer runs.
    void abortTransfer();

    // One raw command line; any reply is returned, none is refused.
    FtpReply command(const QString& line);
    void cwd(const QString& folder);
    QString pwd();
    void mkd(const QString& folder);
    void rmd(const QString& folder);
    void dele(const QString& name);
    void rename(const QString& from, const QString& to);
    // The size from SIZE, -1 when the reply is not 213.
    qint64 size(const QString& name);
    // Sends TYPE only when the type changes.
    void setTransferType(FtpTransferType type);
    FtpReply site(const QString& arguments);

    // The same commands on a listed name's own bytes.
    void cwd(const FtpName& folder);
    void rmd(const FtpName& folder);
    void dele(const FtpName& name);
    void rename(const FtpName& from, const QString& to);
    qint64 size(const FtpName& name);
    // SITE CHMOD <mode> <name>; the reply, whatever it is.
    FtpReply siteChmod(const QString& octalMode, const FtpName& name);
    void retrieve(const FtpName& name, QIODevice& to, qint64 expectedSize = 0);

    // LIST (with optional arguments): the lines of the listing. A line longer
    // than FtpLimits::lineBytes is left out (listingLinesSkipped tells how many).
    QStringList list(const QString& arguments = {});
    // The same lines as the server sent them, not decoded.
    QList<QByteArray> listRaw(const QString& arguments = {});
    // RETR into the device (open for writing). expectedSize goes to workBegin.
    void retrieve(const QString& name, QIODevice& to, qint64 expectedSize = 0);
    // STOR from the device (open for reading), replacing the remote file.
    void store(const QString& name, QIODevice& from);

    QString decode(const QByteArray& bytes) const;
    QByteArray encode(const QString& text) const;

signals:
    void workBegin(FtpWorkMode mode, qint64 maximum);
    void work(FtpWorkMode mode, qint64 count);
    void workEnd(FtpWorkMode mode);
    void status(const QString& text);
    // "Sent: ...<EOL>", "Recv: ...<EOL>" and "Disconnected.", PASS masked.
    void protocolLine(const QString& line);
    void disconnected();
    // After a listing that left out lines longer than the bound: the text for the log.
    void listingLinesSkipped(const QString& message);

private:
    class CallGuard;
    struct Transfer;

    void checkArgument(const QString& text) const;
    void checkArgument(const QByteArray& bytes) const;
    QByteArray wireLine(const char* verb, const QByteArray& argument) const;
    QString shownLine(const char* verb, const QByteArray& argument) const;
    FtpReply sendNamed(const char* verb, const FtpName& name, bool mustComplete);
    void sendWire(const QByteArray& wire, const QString& shown);
    FtpReply exchangeWire(const QByteArray& wire, const QString& shown);
    void requireConnected() const;
    void send(const QString& line);
    FtpReply readReply();
    FtpReply readFinalReply();
    FtpReply exchange(const QString& line);
    FtpReply expectCompleted(const QString& line);
    template <typename Done>
    void waitUntil(Done done, int timeoutMs);
    void wake();

    void openDataChannel(Transfer& t);
    void runTransfer(Transfer& t);
    void finishAbort();
    void closeData();
    void feedData(Transfer& t, bool flushNow);
    void readData();
    void collectListing(Transfer& t, QByteArrayView chunk);
    bool dataClosed() const;
    bool dataFailed() const;

    void onControlReadyRead();
    void overLimit(const QString& message);
    qsizetype unreadBytes() const;
    QString replyTooLarge() const;
    [[noreturn]] void throwClosed();
    void onControlClosed();
    void onNewDataConnection();

    FtpTimeouts m_timeouts;
    FtpLimits m_limits;
    bool m_passive = false;
    TextFile::Encoding m_encoding = TextFile::Encoding::Utf8;
    QList<QPointer<QObject>> m_cancelControls;

    QTcpSocket* m_ctrl = nullptr;
    QPointer<QTcpSocket> m_data;
    bool m_dataConnected = false;
    QTcpServer* m_listener = nullptr;
    Transfer* m_transfer = nullptr;

    QString m_host;
    quint16 m_port = 0;
    QString m_system;
    bool m_greeted = false;
    bool m_open = false; // from connectToHost until the connection closes
    bool m_wasConnected = false; // the socket got connected during this opening
    bool m_destroying = false;
    bool m_busy = false;
    bool m_transferring = false;
    bool m_abortRequested = false;
    int m_type = -1; // FtpTransferType as the server has it, -1 unknown

    QByteArray m_sendBuffer; // STOR: each piece of the source passes here
    QByteArray m_recvBuffer; // RETR, LIST: each piece from the data connection passes here
    bool m_feedQueued = false; // STOR: a pass of feedData waits in the event loop
    QByteArray m_inbuf;
    FtpReply m_partial;
    qsizetype m_partialBytes = 0; // the lines of m_partial as received
    qsizetype m_unreadBytes = 0; // of the replies in m_replies
    bool m_inMultiline = false;
    std::deque<FtpReply> m_replies;
    FtpReply m_lastReply;
    QTimer* m_replyDeadline = nullptr; // runs while a reply has begun and not ended
    QString m_limitError; // why the connection was closed, for the waiting call

    QEventLoop* m_loop = nullptr;
    const std::function<bool()>* m_waitDone = nullptr; // when the running wait may end
    QElapsedTimer m_activity;
};
