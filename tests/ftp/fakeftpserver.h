#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

// A scripted FTP server inside the test: it answers from what the test set
// up, records every line it received, and can misbehave on purpose (drop the
// connection in mid-transfer, send the final reply before the data, send
// hostile listings). Passive mode only.
class FakeFtpServer : public QObject {
    Q_OBJECT
public:
    FakeFtpServer();
    ~FakeFtpServer() override;

    quint16 port() const { return m_server.serverPort(); }

    // What the server says on connecting ("220 fake ready\r\n").
    QByteArray greeting = "220 fake ready\r\n";
    QByteArray password = "secret";
    // Exact replies for a verb (upper case), CR LF included; may be multi-line.
    QMap<QByteArray, QByteArray> replies;
    // Folders CWD refuses (550).
    QSet<QByteArray> refusedFolders;
    QByteArray listing;
    // LIST: instead of the listing, this many bytes of made-up lines, sent as
    // fast as the client takes them (a listing with no end in sight).
    qint64 generatedListingBytes = 0;
    // LIST: one made-up line every this many ms, for ever (until ABOR or the
    // connection closes): a slow listing with no end.
    int endlessListingEveryMs = 0;
    // A reply for a verb sent piece by piece, one piece every 20 ms.
    QMap<QByteArray, QList<QByteArray>> slowReplies;
    QMap<QByteArray, QByteArray> files;
    // RETR and LIST: send this many data bytes, then "421" and close everything;
    // STOR: the same once this many bytes came.
    int dropAfterBytes = -1;
    // RETR: send this many data bytes, then close the data connection and
    // answer 451 (the session stays).
    int failAfterBytes = -1;
    // STOR: once this many bytes came, close the data connection at once and
    // answer with storeFailReply (the session stays).
    qint64 storeFailAfterBytes = -1;
    QByteArray storeFailReply = "426 connection closed; transfer aborted\r\n";
    // RETR and LIST: send 226 before the data connection closes.
    bool finalBeforeData = false;
    // RETR: bytes per 20 ms (0: all at once), for transfers that take a while.
    int trickleBytes = 0;
    // Stay silent after this verb (for time-outs).
    QByteArray silentAfter;
    // PASV: answer with this address instead of ours.
    QByteArray pasvAddress = "127,0,0,1";

    QList<QByteArray> received;
    QMap<QByteArray, QByteArray> stored;
    int aborts = 0;

    QByteArray receivedText() const;

private:
    void onConnection();
    void onLine(const QByteArray& line);
    void reply(const QByteArray& text);
    void startSending(const QByteArray& data);
    void sendSome();
    void sendGenerated();
    void sendEndlessLine();
    void sendPieces(QPointer<QTcpSocket> to, QList<QByteArray> pieces);
    void dataFinished();
    void withData(std::function<void()> fn);

    QTcpServer m_server;
    QTcpServer m_dataServer;
    QPointer<QTcpSocket> m_ctrl;
    QPointer<QTcpSocket> m_data;
    QByteArray m_buffer;
    QByteArray m_pending;
    qint64 m_sent = 0;
    bool m_sending = false;
    bool m_generating = false;
    QTimer* m_endless = nullptr;
    int m_endlessLines = 0;
    bool m_silent = false;
    QByteArray m_storeName;
    std::function<void()> m_whenData;
};
