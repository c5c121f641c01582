/*
 * A loopback FTP server scripted by a test's public fields. Control lines are cut at CR LF and
 * passed to onLine, which records each one and answers from slowReplies, replies or built-in
 * answers by verb. PASV opens a fresh data listener. LIST, RETR and STOR wait for its connection
 * through withData. Data is then sent by sendSome, sendGenerated or sendEndlessLine, and
 * dataFinished closes the link and sends 226 once it is closed. STOR bytes collect in stored under
 * m_storeName until the client closes. m_ctrl and m_data track one control and one data connection
 * at a time, and the fault fields cut a transfer at a byte count.
 */
#include "tests/ftp/fakeftpserver.h"

#include <QTimer>

// The timer is a child of the server, so it is deleted with it.
FakeFtpServer::FakeFtpServer()
    : m_endless(new QTimer(this))
{
    connect(m_endless, &QTimer::timeout, this, &FakeFtpServer::sendEndlessLine);
    // Port 0 lets the system choose a free port; port() reports the one chosen.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeFtpServer::onConnection);
    connect(&m_dataServer, &QTcpServer::newConnection, this, [this] {
        QTcpSocket* s = m_dataServer.nextPendingConnection();
        // One data connection at a time: any further one is dropped while m_data is set.
        if (m_data) {
            s->abort();
            return;
        }
        m_data = s;
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            // Bytes arriving while no STOR is pending are left unread.
            if (m_storeName.isEmpty())
                return;
            QByteArray& into = stored[m_storeName];
            into += s->readAll();
            // storeFailAfterBytes is checked first, so it wins when both limits are set. Whole
            // chunks are appended, so stored may hold more than the limit: with a limit of 1000,
            // chunks of 700 give 1400 bytes before the cut.
            if (storeFailAfterBytes >= 0 && into.size() >= storeFailAfterBytes) {
                // The name is cleared before abort(), so the disconnected handler finds no pending
                // store and sends no 226.
                m_storeName.clear();
                m_data = nullptr;
                s->abort();
                reply(storeFailReply);
            } else if (dropAfterBytes >= 0 && into.size() >= dropAfterBytes) {
                m_storeName.clear();
                m_data = nullptr;
                s->abort();
                reply("421 service closing\r\n");
                if (m_ctrl) {
                    // abort() throws away unsent data, so the 421 is flushed first to reach the
                    // client before the control link is cut.
                    m_ctrl->flush();
                    m_ctrl->abort();
                }
            }
        });
        // A STOR ends when the client closes the data link. The last bytes are read and 226 is
        // sent, unless an abort or a fault above already cleared the name.
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            if (!m_storeName.isEmpty()) {
                stored[m_storeName] += s->readAll();
                m_storeName.clear();
                reply("226 stored\r\n");
            }
        });
        if (m_whenData) {
            // Moved out and cleared before the call, so the action runs once even if it schedules
            // another.
            auto fn = std::move(m_whenData);
            m_whenData = nullptr;
            fn();
        }
    });
}

FakeFtpServer::~FakeFtpServer()
{
    // Sockets still open close after the members are gone: their handlers
    // must not run then.
    QList<QTcpSocket*> sockets = findChildren<QTcpSocket*>();
    // Accepted sockets are children of the server that accepted them, so both servers are searched
    // as well as this object.
    sockets += m_server.findChildren<QTcpSocket*>();
    sockets += m_dataServer.findChildren<QTcpSocket*>();
    for (QTcpSocket* s : sockets)
        s->disconnect(this);
}

QByteArray FakeFtpServer::receivedText() const
{
    // Every line ends with '\n': {"USER joe", "PASS x"} gives "USER joe\nPASS x\n".
    QByteArray out;
    for (const QByteArray& l : received)
        out += l + '\n';
    return out;
}

void FakeFtpServer::onConnection()
{
    QTcpSocket* s = m_server.nextPendingConnection();
    // A new control connection replaces the one tracked before, and buffer and silence start
    // afresh for it.
    m_ctrl = s;
    m_buffer.clear();
    m_silent = false;
    connect(s, &QTcpSocket::readyRead, this, [this, s] {
        m_buffer += s->readAll();
        qsizetype eol;
        // Handles several commands from one read and keeps a partial line in m_buffer until its CR
        // LF arrives. A lone LF does not end a line.
        while ((eol = m_buffer.indexOf("\r\n")) >= 0) {
            const QByteArray line = m_buffer.left(eol);
            m_buffer.remove(0, eol + 2);
            onLine(line);
        }
    });
    s->write(greeting);
}

void FakeFtpServer::reply(const QByteArray& text)
{
    // Text is dropped when no control connection is tracked or after silentAfter has taken effect.
    if (m_ctrl && !m_silent)
        m_ctrl->write(text);
}

void FakeFtpServer::withData(std::function<void()> fn)
{
    // Runs now if the data link is up, otherwise once it connects. Only one action waits, so a
    // second call before the connection replaces the first.
    if (m_data)
        fn();
    else
        m_whenData = std::move(fn);
}

void FakeFtpServer::onLine(const QByteArray& line)
{
    received << line;
    // The verb is the text before the first blank, in upper case, and the argument is the rest as
    // sent: "stor my file.txt" gives "STOR" and "my file.txt".
    const QByteArray verb = (line.indexOf(' ') >= 0 ? line.left(line.indexOf(' ')) : line).toUpper();
    const QByteArray arg = line.indexOf(' ') >= 0 ? line.mid(line.indexOf(' ') + 1) : QByteArray();
    // Lines are recorded before the silence check, so a test still sees what came after the server
    // went quiet.
    if (m_silent)
        return;
    // The silentAfter verb itself gets no reply either.
    if (!silentAfter.isEmpty() && verb == silentAfter) {
        m_silent = true;
        return;
    }
    // ABOR comes before the scripted replies, so it cannot be overridden. 426 is sent only when a
    // data link was open, and 226 follows in every case.
    if (verb == "ABOR") {
        ++aborts;
        m_sending = false;
        m_generating = false;
        m_endless->stop();
        // An aborted STOR is not a stored file.
        m_storeName.clear();
        if (m_data) {
            m_data->abort();
            reply("426 aborted\r\n");
        }
        reply("226 abort done\r\n");
        return;
    }
    // slowReplies are checked before replies, and both before the built-in answers, so a test can
    // override any verb but ABOR.
    if (slowReplies.contains(verb)) {
        sendPieces(m_ctrl, slowReplies.value(verb));
        return;
    }
    if (replies.contains(verb)) {
        reply(replies.value(verb));
        return;
    }
    if (verb == "USER")
        reply("331 password please\r\n");
    else if (verb == "PASS")
        reply(arg == password ? "230 welcome\r\n" : "530 login incorrect\r\n");
    else if (verb == "SYST")
        reply("215 UNIX Type: L8\r\n");
    else if (verb == "CWD")
        reply(refusedFolders.contains(arg) ? "550 no such folder\r\n" : "250 ok\r\n");
    else if (verb == "PWD")
        reply("257 \"/\" is the current folder\r\n");
    else if (verb == "TYPE" || verb == "MKD" || verb == "RMD" || verb == "DELE" || verb == "SITE")
        reply("250 ok\r\n");
    else if (verb == "QUIT") {
        reply("221 bye\r\n");
        if (m_ctrl)
            m_ctrl->disconnectFromHost();
    } else if (verb == "PASV") {
        // Each PASV drops the earlier data link and listener and takes a new port. The port
        // travels as two bytes: 50000 gives 195 (50000 >> 8) and 80 (50000 & 255).
        if (m_data) {
            m_data->abort();
            m_data = nullptr;
        }
        m_dataServer.close();
        m_dataServer.listen(QHostAddress::LocalHost, 0);
        const quint16 p = m_dataServer.serverPort();
        reply("227 Entering Passive Mode (" + pasvAddress + "," + QByteArray::number(p >> 8) + ","
              + QByteArray::number(p & 255) + ")\r\n");
    } else if (verb == "LIST" || verb == "RETR") {
        // An unknown file is refused before any data link is used.
        if (verb == "RETR" && !files.contains(arg)) {
            reply("550 no such file\r\n");
            return;
        }
        // An endless listing takes precedence over a generated one, which takes precedence over
        // the fixed listing.
        if (verb == "LIST" && endlessListingEveryMs > 0) {
            withData([this] {
                reply("150 here it comes\r\n");
                m_endlessLines = 0;
                m_endless->start(endlessListingEveryMs);
                sendEndlessLine();
            });
            return;
        }
        if (verb == "LIST" && generatedListingBytes > 0) {
            withData([this] {
                reply("150 here it comes\r\n");
                m_generating = true;
                m_sent = 0;
                // Each bytesWritten on the data link asks sendGenerated for more, so the listing
                // is paced by how fast the client reads.
                connect(m_data, &QTcpSocket::bytesWritten, this, &FakeFtpServer::sendGenerated);
                sendGenerated();
            });
            return;
        }
        // Copied into the action by value, because the action may run later, after the data link
        // connects.
        const QByteArray data = verb == "LIST" ? listing : files.value(arg);
        withData([this, data] {
            reply("150 here it comes\r\n");
            startSending(data);
        });
    } else if (verb == "STOR") {
        // A STOR replaces earlier content under the same name. The name is set before the data
        // link opens, so the readyRead handler collects from the first byte.
        m_storeName = arg;
        stored[arg].clear();
        withData([this] { reply("150 send it\r\n"); });
    } else if (verb == "RNFR") {
        reply("350 go on\r\n");
    } else if (verb == "RNTO") {
        reply("250 renamed\r\n");
    } else if (verb == "SIZE") {
        reply(files.contains(arg) ? "213 " + QByteArray::number(files.value(arg).size()) + "\r\n"
                                  : "550 no such file\r\n");
    } else {
        reply("502 not implemented\r\n");
    }
}

void FakeFtpServer::startSending(const QByteArray& data)
{
    m_pending = data;
    m_sent = 0;
    m_sending = true;
    // With finalBeforeData, 226 is sent before the first data byte instead of after the data link
    // closes.
    if (finalBeforeData)
        reply("226 done\r\n");
    sendSome();
}

void FakeFtpServer::sendSome()
{
    if (!m_sending || !m_data)
        return;
    // Chunk size: trickleBytes or everything left, cut at the drop and fail limits and at the end
    // of the data. With 1000 bytes, trickle 300 and fail 500, the sends are 300, then 200, and the
    // failure follows.
    qint64 n = trickleBytes > 0 ? trickleBytes : m_pending.size() - m_sent;
    if (dropAfterBytes >= 0)
        n = qMin<qint64>(n, dropAfterBytes - m_sent);
    if (failAfterBytes >= 0)
        n = qMin<qint64>(n, failAfterBytes - m_sent);
    n = qMin<qint64>(n, m_pending.size() - m_sent);
    m_data->write(m_pending.mid(m_sent, n));
    m_sent += n;
    // Data and 421 are flushed, then both links are cut 20 ms later, so the client can receive the
    // bytes before the links are cut.
    if (dropAfterBytes >= 0 && m_sent >= dropAfterBytes) {
        m_sending = false;
        m_data->flush();
        reply("421 service closing\r\n");
        if (m_ctrl)
            m_ctrl->flush();
        QTimer::singleShot(20, this, [this] {
            if (m_data)
                m_data->abort();
            if (m_ctrl)
                m_ctrl->abort();
        });
        return;
    }
    // Only the data link closes; the 451 goes out on the control link, which stays open for
    // further commands.
    if (failAfterBytes >= 0 && m_sent >= failAfterBytes) {
        m_sending = false;
        if (m_data) {
            m_data->flush();
            m_data->abort();
            m_data = nullptr;
        }
        reply("451 local error in processing\r\n");
        return;
    }
    // The rest follows every 20 ms. With trickleBytes at 0 and no limits, the first call sends
    // everything and finishes.
    if (m_sent < m_pending.size()) {
        QTimer::singleShot(20, this, &FakeFtpServer::sendSome);
        return;
    }
    dataFinished();
}

void FakeFtpServer::sendGenerated()
{
    if (!m_generating || !m_data)
        return;
    // Built once; each chunk repeats it until it holds at least 64 KiB.
    static const QByteArray line = "-rw-r--r-- 1 u g 100 Jan 1 2000 plik.html\r\n";
    QByteArray chunk;
    while (chunk.size() < 64 * 1024)
        chunk += line;
    // Keep a little ahead of the client, never the whole listing in memory.
    while (m_generating && m_data && m_data->bytesToWrite() < 1024 * 1024) {
        if (m_sent >= generatedListingBytes) {
            dataFinished();
            return;
        }
        const QByteArray piece = chunk.left(qMin<qint64>(chunk.size(), generatedListingBytes - m_sent));
        m_data->write(piece);
        m_sent += piece.size();
    }
}

void FakeFtpServer::sendEndlessLine()
{
    // Stops the timer once the data link is gone or no longer connected, for example after ABOR or
    // a client close.
    if (!m_data || m_data->state() != QAbstractSocket::ConnectedState) {
        m_endless->stop();
        return;
    }
    // Lines are numbered from 0: plik0.html, plik1.html and so on, one per timer tick.
    m_data->write("-rw-r--r-- 1 u g 100 Jan 1 2000 plik" + QByteArray::number(m_endlessLines++) + ".html\r\n");
}

void FakeFtpServer::sendPieces(QPointer<QTcpSocket> to, QList<QByteArray> pieces)
{
    // Only to the connection that asked: a later one must not get the rest.
    if (pieces.isEmpty() || !to || to != m_ctrl)
        return;
    // Each call sends one piece and schedules itself with the rest. The QPointer becomes null if
    // the socket is deleted, which stops the chain.
    reply(pieces.takeFirst());
    QTimer::singleShot(20, this, [this, to, pieces] { sendPieces(to, pieces); });
}

void FakeFtpServer::dataFinished()
{
    m_sending = false;
    m_generating = false;
    // m_data is cleared first, so a new transfer can start while this link is still closing.
    // Without a data link nothing is closed and no 226 is sent.
    QTcpSocket* d = m_data;
    m_data = nullptr;
    if (!d)
        return;
    // disconnectFromHost() closes only after pending data is written, so the 226 follows all the
    // data.
    connect(d, &QTcpSocket::disconnected, this, [this] {
        if (!finalBeforeData)
            reply("226 done\r\n");
    });
    d->disconnectFromHost();
}
