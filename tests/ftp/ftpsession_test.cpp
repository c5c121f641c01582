/*
 * Drives FtpSession end to end against a scripted fake server, the same fake with tight size and
 * time bounds, and a real FTP server run in passive and active mode. The scripted tests read back
 * the exact commands the server received, which pins down which commands go out, in what order and
 * with which bytes, and that a refused argument never reaches the wire. Most tests end by asking
 * for the working folder to prove the control connection is still in step after an error, or by
 * checking connected() where the error must close it. Progress is watched through the work signal,
 * and its handlers also abort, disconnect or quit from inside a running transfer.
 */
#include "ftp/common/ftpsession.h"
#include "tests/ftp/fakeftpserver.h"
#include "tests/ftp/pyftpserver.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Draws each byte separately. bounded(256) gives 0 to 255, which char() wraps into the signed
// range where char is signed.
QByteArray randomBytes(int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// Many megabytes at once, faster than randomBytes.
QByteArray randomMegabytes(qint64 size)
{
    // Rounds the buffer up to whole 32-bit words so fillRange can fill size/4 words. For example,
    // size 5 makes an 8-byte buffer filled with two words, and truncate then cuts it back to 5.
    QByteArray b((size + 3) / 4 * 4, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(b.data()), b.size() / 4);
    b.truncate(size);
    return b;
}

// An upload source: sequential like a pipe, or not, like a file; its reads
// fail from failAt on when that is set.
class Source : public QIODevice {
public:
    // Opens itself unbuffered so every read the session makes reaches readData, and the failure at
    // failAt shows on that exact read instead of being hidden behind a QIODevice buffer.
    Source(QByteArray data, bool sequential, qint64 failAt = -1)
        : m_data(std::move(data))
        , m_sequential(sequential)
        , m_failAt(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return m_sequential; }
    // A sequential source reports only what is left, as a pipe cannot know its total; a file-like
    // one reports its whole length.
    qint64 size() const override { return m_sequential ? bytesAvailable() : m_data.size(); }
    qint64 bytesAvailable() const override { return m_data.size() - m_at; }
    // Refused for sequential sources. Otherwise QIODevice::seek must accept the position first, so
    // its own position stays in step with m_at.
    bool seek(qint64 to) override
    {
        if (m_sequential || !QIODevice::seek(to))
            return false;
        m_at = to;
        return true;
    }

protected:
    qint64 readData(char* to, qint64 most) override
    {
        // Once the position reaches failAt, every read returns -1 and sets the error string that
        // the session is expected to report instead of treating the read as end of file.
        if (m_failAt >= 0 && m_at >= m_failAt) {
            setErrorString(QStringLiteral("odczyt nie powiódł się"));
            return -1;
        }
        qint64 n = qMin(most, m_data.size() - m_at);
        // Reads stop short at failAt, so the read that reaches it returns the bytes before it and
        // the next read fails. With failAt at 300 KiB, a 64 KiB read from 256 KiB returns 44 KiB.
        if (m_failAt >= 0)
            n = qMin(n, m_failAt - m_at);
        std::memcpy(to, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    // The source is read-only, so every write fails.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    bool m_sequential;
    qint64 m_failAt;
    // Next byte to hand out; only readData and seek move it.
    qint64 m_at = 0;
};

// A session on the scripted server, logged in as joe.
class ScriptedSession : public testing::Test {
protected:
    // Short time-outs keep a stuck test from stalling the run. Passive mode and the hookup of
    // protocolLine into log are in place before any test calls login().
    void SetUp() override
    {
        FtpTimeouts t;
        t.connectMs = 3000;
        t.replyMs = 3000;
        t.abortMs = 1000;
        session.setTimeouts(t);
        session.setPassive(true);
        QObject::connect(&session, &FtpSession::protocolLine, [this](const QString& l) { log << l; });
    }
    // Connects and logs in, so the conversation each test checks starts with USER, PASS and SYST.
    void login()
    {
        session.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        session.login(QStringLiteral("joe"), QStringLiteral("secret"));
    }

    // Declared before session, so the server is constructed first and destroyed after the session.
    FakeFtpServer server;
    FtpSession session;
    // Every protocol line the session emitted, in order; the masking and disconnect tests search
    // it.
    QStringList log;
};

// received text joins the commands with newlines. CWD / comes before PASV, and LIST goes out
// without an argument when list() gets none. The listing comes back split into lines without their
// CR LF, and the session is closed after quit().
TEST_F(ScriptedSession, connectingAndEnteringAFolderSendsExactlyTheseCommands)
{
    server.listing = "drwxr-xr-x 2 u g 4096 Mar 10 2003 images\r\n-rw-r--r-- 1 u g 12 Jan 5 12:34 index.html\r\n";
    login();
    session.cwd(QStringLiteral("/"));
    session.cwd(QStringLiteral("www"));
    const QStringList lines = session.list();
    session.quit();

    EXPECT_EQ(server.receivedText().toStdString(), "USER joe\nPASS secret\nSYST\nCWD /\nCWD www\nPASV\nLIST\nQUIT\n");
    EXPECT_EQ(lines, QStringList({"drwxr-xr-x 2 u g 4096 Mar 10 2003 images", "-rw-r--r-- 1 u g 12 Jan 5 12:34 index.html"}));
    EXPECT_EQ(session.system(), QStringLiteral("UNIX Type: L8"));
    EXPECT_FALSE(session.connected());
}

// login() sends PASS itself, and command() then sends a lowercase pass by hand. Both must appear
// masked, the password must appear nowhere, and the 230 reply line passes through unchanged.
TEST_F(ScriptedSession, thePasswordIsMaskedInEveryProtocolLine)
{
    login();
    session.command(QStringLiteral("pass secret"));
    const QString all = log.join(u'\n');
    EXPECT_FALSE(all.contains(QStringLiteral("secret"))) << all.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Sent: PASS ***<EOL>"))) << all.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Sent: pass ***<EOL>"))) << all.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Recv: 230 welcome<EOL>")));
}

// A multi-line reply ends only at a line that starts with its code and a blank. The line with a
// leading blank before "215" and the "215-more" line don't end it, so lastReply keeps all four
// lines. A reply read short would leave lines behind that would then be taken as the answer to
// PWD.
TEST_F(ScriptedSession, multiLineRepliesAreReadWholeAndKeepTheConversationInStep)
{
    server.greeting = "220-Welcome\r\n220-second line\r\n220 ready\r\n";
    server.replies["SYST"] = "215-System\r\n 215 an inner line that only looks like an end\r\n215-more\r\n215 UNIX\r\n";
    login();
    EXPECT_EQ(session.lastReply().code, 215);
    EXPECT_EQ(session.lastReply().lines.size(), 4);
    EXPECT_EQ(session.pwd(), QStringLiteral("/"));
}

// After a 530 the session closes itself, so a later call that needs the connection throws
// FtpNotConnected instead of sending anything.
TEST_F(ScriptedSession, aRefusedLoginThrowsWithTheReplyAndCloses)
{
    session.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    try {
        session.login(QStringLiteral("joe"), QStringLiteral("wrong"));
        FAIL() << "login accepted";
    } catch (const FtpReplyError& e) {
        EXPECT_EQ(e.code(), 530);
    }
    EXPECT_FALSE(session.connected());
    EXPECT_THROW(session.pwd(), FtpNotConnected);
}

TEST_F(ScriptedSession, aRefusedConnectionThrowsNotConnected)
{
    // Listening on port 0 and then closing yields a local port that is most likely free, so
    // connecting to it is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_THROW(session.connectToHost(QStringLiteral("127.0.0.1"), port), FtpNotConnected);
    EXPECT_FALSE(session.connected());
    // And the session can be used again.
    login();
    EXPECT_TRUE(session.connected());
}

// Each argument holds CR, LF or NUL. Every call that takes text must throw FtpBadArgument before
// writing anything, so received must not grow.
TEST_F(ScriptedSession, controlCharactersInAnyArgumentAreRefusedBeforeAnythingIsSent)
{
    login();
    const int before = server.received.size();
    const QStringList bad {QStringLiteral("a\r\nDELE y"), QStringLiteral("a\nb"), QStringLiteral("a\rb"),
                           QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b")};
    const std::vector<std::function<void(const QString&)>> calls {
        [&](const QString& a) { session.cwd(a); },
        [&](const QString& a) { session.mkd(a); },
        [&](const QString& a) { session.rmd(a); },
        [&](const QString& a) { session.dele(a); },
        [&](const QString& a) { session.rename(QStringLiteral("x"), a); },
        [&](const QString& a) { session.rename(a, QStringLiteral("x")); },
        [&](const QString& a) { session.size(a); },
        [&](const QString& a) { session.site(a); },
        [&](const QString& a) { session.command(a); },
        [&](const QString& a) { session.list(a); },
        [&](const QString& a) {
            QBuffer b;
            b.open(QIODevice::WriteOnly);
            session.retrieve(a, b);
        },
        [&](const QString& a) {
            QBuffer b;
            b.open(QIODevice::ReadOnly);
            session.store(a, b);
        },
    };
    for (const QString& arg : bad)
        for (const auto& call : calls)
            EXPECT_THROW(call(arg), FtpBadArgument);
    // Runs the event loop so bytes already written to the socket could reach the fake server
    // before its received list is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.received.size(), before) << server.receivedText().toStdString();
    EXPECT_TRUE(session.connected());

    // A session that never connected still checks host and user first, so the argument error is
    // thrown rather than one for not being connected.
    FtpSession other;
    EXPECT_THROW(other.connectToHost(QStringLiteral("127.0.0.1\r\nx"), server.port()), FtpBadArgument);
    EXPECT_THROW(other.login(QStringLiteral("joe\r\nDELE x"), QStringLiteral("p")), FtpBadArgument);
}

// The final reply arrives before the data, and the data arrives 10 bytes at a time. list() must
// still collect the whole stream, and PWD must get its own reply, not the early one.
TEST_F(ScriptedSession, aListingIsCompleteWhenTheFinalReplyComesBeforeTheDataEnds)
{
    server.finalBeforeData = true;
    server.trickleBytes = 10;
    server.listing = "-rw-r--r-- 1 u g 1 Jan 1 2000 first.txt\r\n-rw-r--r-- 1 u g 1 Jan 1 2000 second.txt\r\n";
    login();
    const QStringList lines = session.list();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("second.txt")));
    EXPECT_EQ(session.pwd(), QStringLiteral("/"));
}

// The connection is cut after 30000 of 100000 bytes. retrieve throws and the session is closed.
// disconnected is counted after processEvents, so a queued second emission would also show.
TEST_F(ScriptedSession, aDropInMidTransferEndsTheCallAndTheConnection)
{
    server.files["big.bin"] = randomBytes(100000);
    server.dropAfterBytes = 30000;
    int disconnects = 0;
    QObject::connect(&session, &FtpSession::disconnected, [&] { ++disconnects; });
    login();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_THROW(session.retrieve(QStringLiteral("big.bin"), out), FtpError);
    EXPECT_FALSE(session.connected());
    QCoreApplication::processEvents();
    EXPECT_EQ(disconnects, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Disconnected.")));
}

// The second name holds a lone CR. list() hands it back as text, CR included. section(' ', 8)
// takes everything from the ninth blank-separated field on, here "a\rDELE y", and dele() must
// refuse it so no DELE reaches the server.
TEST_F(ScriptedSession, hostileNamesInAListingComeBackAsTextAndCannotBeSentOn)
{
    server.listing = "-rw-r--r-- 1 u g 1 Jan 1 2000 ../x\r\n-rw-r--r-- 1 u g 1 Jan 1 2000 a\rDELE y\r\n";
    login();
    const QStringList lines = session.list();
    ASSERT_EQ(lines.size(), 2);
    const QString hostile = lines[1].section(u' ', 8);
    EXPECT_TRUE(hostile.contains(u'\r'));
    EXPECT_THROW(session.dele(hostile), FtpBadArgument);
    QCoreApplication::processEvents();
    for (const QByteArray& l : server.received)
        EXPECT_FALSE(l.startsWith("DELE")) << l.toStdString();
}

TEST_F(ScriptedSession, aListedNameIsSentBackAsTheBytesTheServerGave)
{
    // "zażółć.html" in code page 1250 on a UTF-8 session: decoding falls back
    // to the code page, and encoding that text again would give other bytes.
    const QByteArray cp1250 = "za\xbf\xf3\xb3\xe6.html";
    server.listing = "-rw-r--r-- 1 u g 3 Jan 5 12:34 " + cp1250 + "\r\n";
    server.files[cp1250] = "abc";
    login();
    // listRaw gives the line bytes exactly as received, so they end with the name bytes.
    const QList<QByteArray> raw = session.listRaw();
    ASSERT_EQ(raw.size(), 1);
    EXPECT_TRUE(raw[0].endsWith(cp1250));
    // list() decodes to text, and encoding that text again gives other bytes. An FtpName carrying
    // the raw bytes is therefore the only way to address this file.
    EXPECT_EQ(session.list().value(0).section(u' ', 8), QStringLiteral("zażółć.html"));
    EXPECT_NE(session.encode(QStringLiteral("zażółć.html")), cp1250);

    const FtpName name(cp1250);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    session.retrieve(name, out);
    EXPECT_EQ(out.data(), "abc");
    session.cwd(name);
    session.dele(name);
    session.rename(name, QStringLiteral("b.html"));
    EXPECT_EQ(session.siteChmod(QStringLiteral("644"), name).code, 250);
    // A 0xFF byte goes out doubled (Telnet's IAC), the server reads one.
    session.dele(FtpName("x\xff"));
    // RNTO takes plain text, so it goes out encoded; every other command carries the listed bytes
    // unchanged.
    for (const QByteArray& expected : {"RETR " + cp1250, "CWD " + cp1250, "DELE " + cp1250, "RNFR " + cp1250,
                                       QByteArray("RNTO b.html"), "SITE CHMOD 644 " + cp1250, QByteArray("DELE x\xff\xff")})
        EXPECT_TRUE(server.received.contains(expected)) << expected.toStdString();
    // The log shows the name as text.
    EXPECT_TRUE(log.contains(QStringLiteral("Sent: DELE zażółć.html<EOL>"))) << log.join(u'\n').toStdString();

    // A listed name holding CR, LF or NUL never reaches the wire.
    const int before = server.received.size();
    // The length is given for "a\0b", because the char-pointer constructor would stop at the NUL
    // and leave just "a".
    for (const QByteArray& bad : {QByteArray("a\r\nDELE y"), QByteArray("a\nb"), QByteArray("a\0b", 3)}) {
        EXPECT_THROW(session.cwd(FtpName(bad)), FtpBadArgument);
        EXPECT_THROW(session.dele(FtpName(bad)), FtpBadArgument);
        EXPECT_THROW(session.retrieve(FtpName(bad), out), FtpBadArgument);
        EXPECT_THROW(session.siteChmod(QStringLiteral("644"), FtpName(bad)), FtpBadArgument);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(server.received.size(), before);
}

// The listing still arrives, so the data connection goes to the control connection's host and uses
// only the port from the PASV reply.
TEST_F(ScriptedSession, theAddressInAPassiveReplyIsIgnored)
{
    // 127.0.0.2 stays on this machine; nothing listens there for us.
    server.pasvAddress = "127,0,0,2";
    server.listing = "-rw-r--r-- 1 u g 1 Jan 1 2000 a.txt\r\n";
    login();
    EXPECT_EQ(session.list().size(), 1);
}

TEST_F(ScriptedSession, aDataConnectionThatCannotOpenIsAbortedAndTheSessionGoesOn)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    // The closed port goes into the reply as its high and low byte, so port 50000 is written as
    // 195,80. The data connection then fails, one abort is counted, and the control connection
    // stays usable.
    server.replies["PASV"] = "227 Entering Passive Mode (127,0,0,1," + QByteArray::number(port >> 8) + ","
        + QByteArray::number(port & 255) + ")\r\n";
    login();
    EXPECT_THROW(session.list(), FtpError);
    EXPECT_EQ(server.aborts, 1);
    EXPECT_TRUE(session.connected());
    EXPECT_EQ(session.pwd(), QStringLiteral("/"));
}

TEST_F(ScriptedSession, aServerThatStopsAnsweringTimesOutAndIsDisconnected)
{
    // From the CWD on the server stays silent. The reply time-out must throw FtpTimeout and close
    // the session.
    server.silentAfter = "CWD";
    login();
    // Short only now: the login must not race the time-out on a busy machine.
    FtpTimeouts t = session.timeouts();
    t.replyMs = 300;
    session.setTimeouts(t);
    EXPECT_THROW(session.cwd(QStringLiteral("x")), FtpTimeout);
    EXPECT_FALSE(session.connected());
}

TEST_F(ScriptedSession, typeIsSentOnlyWhenItChanges)
{
    login();
    session.setTransferType(FtpTransferType::Binary);
    session.setTransferType(FtpTransferType::Binary);
    session.setTransferType(FtpTransferType::Ascii);
    session.command(QStringLiteral("TYPE I"));
    session.setTransferType(FtpTransferType::Ascii);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.received.mid(3), QList<QByteArray>({"TYPE I", "TYPE A", "TYPE I", "TYPE A"}));
}

// size() returns -1 for a missing file instead of throwing. pwd() undoes the doubled quotes of the
// 257 reply, so "/a ""b""" gives /a "b". rename accepts 350 then 250.
TEST_F(ScriptedSession, repliesAreReadIntoTheirValues)
{
    server.files["small.txt"] = "12345";
    server.replies["PWD"] = "257 \"/a \"\"b\"\"\" is current\r\n";
    server.replies["RNFR"] = "350 ready\r\n";
    server.replies["RNTO"] = "250 renamed\r\n";
    login();
    EXPECT_EQ(session.size(QStringLiteral("small.txt")), 5);
    EXPECT_EQ(session.size(QStringLiteral("missing")), -1);
    EXPECT_EQ(session.pwd(), QStringLiteral("/a \"b\""));
    session.rename(QStringLiteral("a"), QStringLiteral("b"));
    // A raw command accepts any reply.
    EXPECT_EQ(session.command(QStringLiteral("NOOP")).code, 502);
    server.refusedFolders.insert("nope");
    EXPECT_THROW(session.cwd(QStringLiteral("nope")), FtpReplyError);
}

TEST_F(ScriptedSession, sizesBeyondThirtyTwoBitsAreKept)
{
    // 5000000000 is beyond both 32-bit ranges, so the size must be parsed as a 64-bit number to
    // come back exact.
    server.replies["SIZE"] = "213 5000000000\r\n";
    login();
    EXPECT_EQ(session.size(QStringLiteral("huge.iso")), Q_INT64_C(5000000000));
}

// The slow transfer makes work fire many times. Inside the handler, cwd() must throw FtpBusy
// without sending anything, while abortTransfer() is taken once 1000 bytes have arrived. retrieve
// then ends with FtpAborted and one abort, and the session stays in step.
TEST_F(ScriptedSession, duringATransferOtherCommandsAreRefusedButAbortIsTaken)
{
    server.files["slow.bin"] = randomBytes(4000);
    server.trickleBytes = 200;
    login();
    int refused = 0;
    bool asked = false;
    QObject::connect(&session, &FtpSession::work, [&](FtpWorkMode, qint64 count) {
        try {
            session.cwd(QStringLiteral("x"));
        } catch (const FtpBusy&) {
            ++refused;
        }
        if (count >= 1000 && !asked) {
            asked = true;
            session.abortTransfer();
        }
    });
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_THROW(session.retrieve(QStringLiteral("slow.bin"), out), FtpAborted);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(server.aborts, 1);
    EXPECT_TRUE(session.connected());
    EXPECT_EQ(session.pwd(), QStringLiteral("/"));
    for (const QByteArray& l : server.received)
        EXPECT_FALSE(l.startsWith("CWD")) << "a refused command reached the server";
}

// disconnectFromHost inside the handler ends retrieve with FtpNotConnected and leaves busy()
// false, so the next call is not refused as busy.
TEST_F(ScriptedSession, disconnectingFromInsideATransferEndsIt)
{
    server.files["slow.bin"] = randomBytes(4000);
    server.trickleBytes = 200;
    login();
    QObject::connect(&session, &FtpSession::work, [&](FtpWorkMode, qint64 count) {
        if (count >= 1000)
            session.disconnectFromHost();
    });
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_THROW(session.retrieve(QStringLiteral("slow.bin"), out), FtpNotConnected);
    EXPECT_FALSE(session.connected());
    EXPECT_FALSE(session.busy());
}

// quit inside the handler still sends QUIT, as the log shows, and retrieve ends as for a
// disconnect.
TEST_F(ScriptedSession, quitFromInsideATransferAbortsAndCloses)
{
    server.files["slow.bin"] = randomBytes(4000);
    server.trickleBytes = 200;
    login();
    QObject::connect(&session, &FtpSession::work, [&](FtpWorkMode, qint64 count) {
        if (count >= 1000)
            session.quit();
    });
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_THROW(session.retrieve(QStringLiteral("slow.bin"), out), FtpNotConnected);
    EXPECT_FALSE(session.connected());
    EXPECT_TRUE(log.contains(QStringLiteral("Sent: QUIT<EOL>")));
}

// Each transfer is framed by workBegin and workEnd, with mode 0 for retrieve and 1 for store.
// begin carries the size passed to retrieve (70000), the source size for store (5000), or 0 when
// retrieve gets none. A retrieve that throws still emits both.
TEST_F(ScriptedSession, workEventsFrameEveryTransfer)
{
    server.files["f.bin"] = randomBytes(70000);
    login();
    QStringList events;
    qint64 last = 0;
    QObject::connect(&session, &FtpSession::workBegin, [&](FtpWorkMode m, qint64 max) {
        events << QStringLiteral("begin %1 %2").arg(int(m)).arg(max);
    });
    QObject::connect(&session, &FtpSession::work, [&](FtpWorkMode, qint64 c) { last = c; });
    QObject::connect(&session, &FtpSession::workEnd, [&](FtpWorkMode m) { events << QStringLiteral("end %1").arg(int(m)); });
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    session.retrieve(QStringLiteral("f.bin"), out, 70000);
    EXPECT_EQ(last, 70000);
    EXPECT_EQ(out.data(), server.files["f.bin"]);
    QBuffer in;
    in.setData(randomBytes(5000));
    in.open(QIODevice::ReadOnly);
    session.store(QStringLiteral("up.bin"), in);
    EXPECT_EQ(server.stored["up.bin"], in.data());
    EXPECT_THROW(session.retrieve(QStringLiteral("missing.bin"), out), FtpReplyError);
    EXPECT_EQ(events, QStringList({"begin 0 70000", "end 0", "begin 1 5000", "end 1", "begin 0 0", "end 0"}));
}

// ---------------------------------------------------------------- uploads

TEST_F(ScriptedSession, uploadsArriveByteForByteFromEverySourceAndSize)
{
    // Around the piece the session reads at once, and past what one pass of
    // the event loop writes.
    const qint64 sizes[] = {0, 1, 65535, 65536, 65537, 9 * 1024 * 1024 + 7};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    login();
    // Numbers the uploads so every source and size lands under its own name.
    int n = 0;
    for (const qint64 size : sizes) {
        const QByteArray data = randomMegabytes(size);
        QFile file(dir.filePath(QStringLiteral("f%1").arg(size)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == size);
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        // The same bytes offered as a pipe, whose size() shrinks as it is read.
        Source stream(data, true);
        const std::pair<const char*, QIODevice*> sources[] = {{"file", &file}, {"buffer", &buffer}, {"stream", &stream}};
        for (const auto& [what, source] : sources) {
            const QString name = QStringLiteral("up%1.bin").arg(++n);
            qint64 last = -1;
            const auto counting = QObject::connect(&session, &FtpSession::work, [&](FtpWorkMode, qint64 c) { last = c; });
            session.store(name, *source);
            QObject::disconnect(counting);
            const QByteArray& got = server.stored[name.toUtf8()];
            EXPECT_EQ(got.size(), size) << what << " " << size;
            EXPECT_TRUE(got == data) << what << " " << size;
            // An empty upload must emit no work count, so last stays at -1; otherwise the last
            // count equals the size.
            EXPECT_EQ(last, size == 0 ? -1 : size) << what << " " << size;
        }
    }
    EXPECT_EQ(server.aborts, 0);
    EXPECT_EQ(session.pwd(), QStringLiteral("/"));
}

TEST_F(ScriptedSession, anUploadTheServerBreaksOffFails)
{
    // Far more than the socket buffers hold, so the break comes in mid-file.
    const QByteArray data = randomMegabytes(16 * 1024 * 1024);
    // failAfter makes the server close the data connection after that many bytes and answer
    // failReply; dropAfter closes every connection instead.
    struct Case {
        const char* what;
        qint64 failAfter;
        QByteArray failReply;
        qint64 dropAfter;
        bool staysConnected;
    };
    const Case cases[] = {
        {"data connection closed, 426", 64 * 1024, "426 connection closed; transfer aborted\r\n", -1, true},
        {"quota, 552", 64 * 1024, "552 quota exceeded\r\n", -1, true},
        // The server's reply cannot make a short copy whole.
        {"data connection closed, yet 226", 64 * 1024, "226 stored\r\n", -1, true},
        {"everything closed, 421", -1, {}, 64 * 1024, false},
    };
    for (const Case& c : cases) {
        // A case that closed the session needs a fresh login before the next one.
        if (!session.connected())
            login();
        server.storeFailAfterBytes = c.failAfter;
        server.storeFailReply = c.failReply;
        server.dropAfterBytes = c.dropAfter;
        QBuffer in;
        in.setData(data);
        in.open(QIODevice::ReadOnly);
        EXPECT_THROW(session.store(QStringLiteral("up.bin"), in), FtpError) << c.what;
        // A short copy on the server shows the break came in mid-file.
        EXPECT_LT(server.stored["up.bin"].size(), data.size()) << c.what;
        EXPECT_EQ(session.connected(), c.staysConnected) << c.what;
        EXPECT_FALSE(session.busy()) << c.what;
        if (c.staysConnected) {
            EXPECT_EQ(session.pwd(), QStringLiteral("/")) << c.what;
        }
    }
    // With both failure points reset, an upload of the same 16 MiB must arrive whole.
    server.storeFailAfterBytes = -1;
    server.dropAfterBytes = -1;
    login();
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    session.store(QStringLiteral("up.bin"), in);
    EXPECT_TRUE(server.stored["up.bin"] == data);
}

TEST_F(ScriptedSession, aSourceThatFailsInMidUploadFailsItAndTheSessionGoesOn)
{
    login();
    // Reads fail at 300 KiB of 4 MiB. store must report the source's error string behind its own
    // prefix, send one abort and keep the control connection.
    Source failing(randomMegabytes(4 * 1024 * 1024), false, 300 * 1024);
    try {
        session.store(QStringLiteral("up.bin"), failing);
        FAIL() << "a failed read was taken for the end of the file";
    } catch (const FtpError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Błąd pliku lokalnego: odczyt nie powiódł się"));
    }
    EXPECT_EQ(server.aborts, 1);
    EXPECT_TRUE(session.connected());
    EXPECT_EQ(session.pwd(), QStringLiteral("/"));
}

TEST_F(ScriptedSession, anUploadEndsWhenCancelledFromItsProgress)
{
    const QByteArray data = randomMegabytes(16 * 1024 * 1024);
    login();
    // The first pass aborts at the first progress and keeps the connection. The second
    // disconnects, which closes it without an abort, so the server counts one abort in all.
    for (const bool drop : {false, true}) {
        const auto cancel = QObject::connect(&session, &FtpSession::work, [&](FtpWorkMode, qint64 count) {
            if (count > 0) {
                if (drop)
                    session.disconnectFromHost();
                else
                    session.abortTransfer();
            }
        });
        QBuffer in;
        in.setData(data);
        in.open(QIODevice::ReadOnly);
        if (drop) {
            EXPECT_THROW(session.store(QStringLiteral("up.bin"), in), FtpNotConnected);
        } else {
            EXPECT_THROW(session.store(QStringLiteral("up.bin"), in), FtpAborted);
        }
        // Disconnects the handler before the next pass, so it doesn't fire during the other mode.
        QObject::disconnect(cancel);
        EXPECT_FALSE(session.busy());
        EXPECT_EQ(session.connected(), !drop);
    }
    EXPECT_EQ(server.aborts, 1);
    login();
    EXPECT_EQ(session.pwd(), QStringLiteral("/"));
}

// ---------------------------------------------------------------- bounds

// A session with small bounds on the scripted server.
class BoundedSession : public testing::Test {
protected:
    // Time-outs far above replyDeadlineMs, so each failure here must come from a bound, not from a
    // plain time-out.
    static FtpTimeouts timeouts()
    {
        FtpTimeouts t;
        t.connectMs = 10000;
        t.replyMs = 10000;
        t.abortMs = 5000;
        return t;
    }
    // 1 KiB per line, 8 KiB per reply, 1 MiB per listing and half a second for a whole reply. The
    // expected messages quote these numbers.
    static FtpLimits limits()
    {
        FtpLimits l;
        l.lineBytes = 1024;
        l.replyBytes = 8 * 1024;
        l.listingBytes = 1024 * 1024;
        l.replyDeadlineMs = 500;
        return l;
    }
    void SetUp() override { session.setPassive(true); }
    void login()
    {
        session.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        session.login(QStringLiteral("joe"), QStringLiteral("secret"));
    }

    FakeFtpServer server;
    // The bounds are given at construction, before any connection.
    FtpSession session {timeouts(), limits()};
};

TEST_F(BoundedSession, aReplyPastItsBoundsEndsTheCallWithTheReasonAndClosesTheSession)
{
    // 200 lines of 86 bytes each make 17200 bytes, past 8 KiB, while every line stays under 1 KiB.
    QByteArray manyLines = "211-status\r\n";
    for (int i = 0; i < 200; ++i)
        manyLines += "211-" + QByteArray(80, 'x') + "\r\n";
    manyLines += "211 end\r\n";
    // Slow replies take ten seconds or more; the deadline is half a second.
    QList<QByteArray> slowLines {"211-status\r\n"};
    QList<QByteArray> waits;
    // waits is a row of 110 preliminary replies ending in a final one; only the overall deadline
    // can stop it.
    for (int i = 0; i < 500; ++i) {
        slowLines << " line\r\n";
        waits << "110 wait\r\n";
    }
    slowLines << "211 end\r\n";
    waits << "211 end\r\n";
    const struct {
        const char* what;
        QByteArray reply;
        QList<QByteArray> slowReply;
        const char* reason;
    } cases[] = {
        {"a long line", "211 " + QByteArray(2000, 'x') + "\r\n", {}, "wiersz odpowiedzi dłuższy niż 1 KiB"},
        {"a long line that never ends", "211 " + QByteArray(2000, 'x'), {}, "wiersz odpowiedzi dłuższy niż 1 KiB"},
        {"a reply of many lines", manyLines, {}, "Odpowiedź serwera FTP przekroczyła 8 KiB"},
        {"a slow multi-line reply", {}, slowLines, "nie dokończył odpowiedzi w ciągu 0.5 s"},
        {"an endless row of preliminary replies", {}, waits, "nie dał ostatecznej odpowiedzi w ciągu 0.5 s"},
    };
    for (const auto& c : cases) {
        server.replies.clear();
        server.slowReplies.clear();
        if (c.slowReply.isEmpty())
            server.replies["STAT"] = c.reply;
        else
            server.slowReplies["STAT"] = c.slowReply;
        login();
        QElapsedTimer took;
        took.start();
        try {
            session.command(QStringLiteral("STAT"));
            ADD_FAILURE() << c.what << ": the reply was taken";
        } catch (const FtpLimitExceeded& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << c.what << ": " << e.message().toStdString();
        } catch (const FtpError& e) {
            ADD_FAILURE() << c.what << ": " << e.message().toStdString();
        }
        // Each case must end well before the slow replies would finish.
        EXPECT_LT(took.elapsed(), 8000) << c.what;
        EXPECT_FALSE(session.connected()) << c.what;
        EXPECT_FALSE(session.busy()) << c.what;
        // Closed, not stuck: the next connection works.
        server.replies.clear();
        server.slowReplies.clear();
        // A fresh login works, so the bound closed the session cleanly.
        login();
        EXPECT_EQ(session.pwd(), QStringLiteral("/")) << c.what;
        session.quit();
    }
}

TEST_F(ScriptedSession, aGreetingOfLongLinesIsCutAtTheDefaultReplyBound)
{
    // Each line just under the line bound: the reply as a whole passes 1 MiB.
    server.greeting.clear();
    // 20 lines of 65006 bytes make 1300120 bytes, past 1048576, so connecting throws and leaves
    // the session closed.
    for (int i = 0; i < 20; ++i)
        server.greeting += "220-" + QByteArray(65000, 'x') + "\r\n";
    server.greeting += "220 ready\r\n";
    try {
        session.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        FAIL() << "the greeting was taken";
    } catch (const FtpLimitExceeded& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("1 MiB"))) << e.message().toStdString();
    }
    EXPECT_FALSE(session.connected());
}

TEST_F(BoundedSession, aListingPastItsBoundIsAbortedAndTheSessionGoesOn)
{
    // 16 MiB of listing passes the 1 MiB bound. The session must abort the data transfer once,
    // keep the control connection, and take a normal listing afterwards.
    server.generatedListingBytes = 16 * 1024 * 1024;
    login();
    try {
        session.list();
        FAIL() << "the listing was taken";
    } catch (const FtpLimitExceeded& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Lista katalogu przekroczyła 1 MiB; przerwano jej pobieranie."));
    }
    EXPECT_EQ(server.aborts, 1);
    EXPECT_TRUE(session.connected());
    EXPECT_EQ(session.pwd(), QStringLiteral("/"));
    server.generatedListingBytes = 0;
    server.listing = "-rw-r--r-- 1 u g 1 Jan 1 2000 a.txt\r\n";
    EXPECT_EQ(session.list().size(), 1);
}

TEST_F(BoundedSession, listingLinesPastTheLineBoundAreLeftOutAndCounted)
{
    // 30 bytes of prefix plus 994 letters make exactly 1024 bytes, the bound itself, so the line
    // is kept; one byte more and it is skipped.
    const QByteArray at = "-rw-r--r-- 1 u g 1 Jan 1 2000 " + QByteArray(1024 - 30, 'a');
    ASSERT_EQ(at.size(), 1024);
    const QByteArray over = at + 'b';
    const QByteArray ok1 = "-rw-r--r-- 1 u g 1 Jan 1 2000 one.txt";
    const QByteArray ok2 = "-rw-r--r-- 1 u g 1 Jan 1 2000 two.txt";
    const struct {
        const char* what;
        QByteArray listing;
        int trickle; // bytes per piece: a long line across many reads
        QList<QByteArray> kept;
        int skipped;
    } cases[] = {
        {"at the bound", ok1 + "\r\n" + at + "\r\n", 0, {ok1, at}, 0},
        {"one byte over", ok1 + "\r\n" + over + "\r\n" + ok2 + "\r\n", 0, {ok1, ok2}, 1},
        {"over, in small pieces", over + "\n" + ok1 + "\r\n" + over + "\r\n" + ok2 + "\r\n", 100, {ok1, ok2}, 2},
        {"a huge last line without its end", ok1 + "\r\n" + QByteArray(200000, 'x'), 0, {ok1}, 1},
    };
    login();
    for (const auto& c : cases) {
        server.listing = c.listing;
        server.trickleBytes = c.trickle;
        QStringList told;
        const auto tell = QObject::connect(&session, &FtpSession::listingLinesSkipped, [&](const QString& m) { told << m; });
        // listRaw leaves out the over-long lines. listingLinesSkipped reports their count once per
        // listing, and stays silent when there are none.
        EXPECT_EQ(session.listRaw(), c.kept) << c.what;
        QObject::disconnect(tell);
        if (c.skipped == 0)
            EXPECT_TRUE(told.isEmpty()) << c.what;
        else
            EXPECT_EQ(told, QStringList {QStringLiteral("Pominięto wiersze listy katalogu dłuższe niż 1 KiB: %1").arg(c.skipped)}) << c.what;
    }
    EXPECT_TRUE(session.connected());
}

// ---------------------------------------------------------------- real server

class RealSession : public testing::TestWithParam<bool> {
protected:
    // GetParam picks passive (true) or active (false) mode. The time-outs are longer than the
    // scripted ones.
    void open(PyFtpServer& server)
    {
        FtpTimeouts t;
        t.connectMs = 5000;
        t.replyMs = 10000;
        t.abortMs = 3000;
        session.setTimeouts(t);
        session.setPassive(GetParam());
        session.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
        session.login(server.user(), server.password());
    }
    FtpSession session;
};

// The upload's name holds non-ASCII letters and a blank, and is checked on the server's own disk
// under root(). CHMOD 600 must show as -rw------- in the listing. Cleanup goes on until the
// listing is empty and CWD into the removed folder fails.
TEST_P(RealSession, filesAndFoldersMakeTheRoundTrip)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    open(server);
    const QByteArray data = randomBytes(1 << 20);
    session.mkd(QStringLiteral("www"));
    session.cwd(QStringLiteral("www"));
    EXPECT_EQ(session.pwd(), QStringLiteral("/www"));
    session.setTransferType(FtpTransferType::Binary);
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    session.store(QStringLiteral("zażółć plik.bin"), in);
    EXPECT_EQ(session.size(QStringLiteral("zażółć plik.bin")), data.size());
    QFile onDisk(server.root() + QStringLiteral("/www/zażółć plik.bin"));
    ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
    EXPECT_EQ(onDisk.readAll(), data);

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    session.retrieve(QStringLiteral("zażółć plik.bin"), out);
    EXPECT_EQ(out.data(), data);

    session.rename(QStringLiteral("zażółć plik.bin"), QStringLiteral("b.bin"));
    EXPECT_EQ(session.site(QStringLiteral("CHMOD 600 b.bin")).code, 200);
    const QStringList lines = session.list();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("-rw-------"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" b.bin")));
    session.dele(QStringLiteral("b.bin"));
    session.cwd(QStringLiteral(".."));
    session.rmd(QStringLiteral("www"));
    EXPECT_TRUE(session.list().isEmpty());
    EXPECT_THROW(session.cwd(QStringLiteral("www")), FtpReplyError);
    session.quit();
    EXPECT_FALSE(session.connected());
}

TEST_P(RealSession, aLargeFileGoesUpWhole)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    open(server);
    session.setTransferType(FtpTransferType::Binary);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 9 MiB plus 5 bytes, read from a file on disk, well past the size the session reads at once.
    const QByteArray data = randomMegabytes(9 * 1024 * 1024 + 5);
    QFile in(dir.filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly) && in.write(data) == data.size());
    in.close();
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    session.store(QStringLiteral("big.bin"), in);
    QFile onDisk(server.root() + QStringLiteral("/big.bin"));
    ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
    EXPECT_TRUE(onDisk.readAll() == data);
    EXPECT_EQ(session.size(QStringLiteral("big.bin")), data.size());
}

// In both modes a STOR's pieces go to the kernel in the write itself, not
// into a copy in the socket that the event loop sends later.
TEST_P(RealSession, anUploadIsHandedToTheKernelAsItIsWritten)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    open(server);
    session.setTransferType(FtpTransferType::Binary);
    const QByteArray data = randomBytes(1000);
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    // -1 until the progress report for the last byte arrives; that report then sums bytesToWrite
    // over every socket the session owns, and the sum must be 0.
    qint64 waiting = -1;
    QObject::connect(&session, &FtpSession::work, [&](FtpWorkMode, qint64 count) {
        if (count == data.size() && waiting < 0) {
            waiting = 0;
            for (const QTcpSocket* s : session.findChildren<QTcpSocket*>())
                waiting += s->bytesToWrite();
        }
    });
    session.store(QStringLiteral("small.bin"), in);
    EXPECT_EQ(waiting, 0);
    QFile onDisk(server.root() + QStringLiteral("/small.bin"));
    ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
    EXPECT_EQ(onDisk.readAll(), data);
}

// The listener of an active-mode data connection binds without SO_REUSEADDR:
// with it Linux takes a free port from half its range only, which the
// TIME_WAIT sockets left by every file of a walk soon crowd, and each bind()
// then searched them for most of a small file's CPU time.
TEST(ActiveSession, theDataListenerTakesItsPortWithoutReusingAddresses)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    FtpSession session;
    session.setPassive(false);
    session.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
    session.login(server.user(), server.password());
    session.setTransferType(FtpTransferType::Binary);
    std::vector<int> reuse;
    // Asked as the PORT goes, before the server connects and the listener closes.
    QObject::connect(&session, &FtpSession::protocolLine, [&](const QString& line) {
        if (!line.startsWith(QLatin1String("Sent: PORT")))
            return;
        for (const QTcpServer* listener : session.findChildren<QTcpServer*>()) {
            if (!listener->isListening())
                continue;
            // Starts at -1, so a getsockopt that fails shows as -1 rather than passing as 0.
            int on = -1;
            socklen_t size = sizeof on;
            ::getsockopt(int(listener->socketDescriptor()), SOL_SOCKET, SO_REUSEADDR, &on, &size);
            reuse.push_back(on);
        }
    });
    const QByteArray data = randomBytes(3000);
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    session.store(QStringLiteral("a.bin"), in);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    session.retrieve(QStringLiteral("a.bin"), out);
    EXPECT_EQ(out.data(), data);
    // One listener each for the store and the retrieve, both without SO_REUSEADDR.
    EXPECT_EQ(reuse, (std::vector<int> {0, 0}));
}

TEST_P(RealSession, cancellingASlowTransferEndsItAndTheSessionGoesOn)
{
    // 40 seconds for the whole file: the abort must not wait for it.
    PyFtpServer server(10000);
    START_FTP_SERVER(server);
    QFile f(server.root() + QStringLiteral("/slow.bin"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(randomBytes(400000));
    f.close();
    open(server);
    session.setTransferType(FtpTransferType::Binary);
    // Once the data moves.
    const auto abortOnData = QObject::connect(&session, &FtpSession::work, [this](FtpWorkMode, qint64 count) {
        if (count > 0)
            session.abortTransfer();
    });
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(session.retrieve(QStringLiteral("slow.bin"), out), FtpAborted);
    // The abort must end the call in under half the time the whole file would take.
    EXPECT_LT(clock.elapsed(), 20000);
    QObject::disconnect(abortOnData);
    EXPECT_LT(out.data().size(), 400000);
    EXPECT_TRUE(session.connected());
    EXPECT_EQ(session.pwd(), QStringLiteral("/"));
    // The control connection stays in step, and the listing still shows slow.bin.
    EXPECT_EQ(session.list().size(), 1);
}

TEST_P(RealSession, aWrongPasswordIsRefused)
{
    PyFtpServer server;
    START_FTP_SERVER(server);
    session.setPassive(GetParam());
    session.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.port()));
    // A refused password throws FtpReplyError and closes the session.
    EXPECT_THROW(session.login(server.user(), QStringLiteral("not the password")), FtpReplyError);
    EXPECT_FALSE(session.connected());
}

// Runs every RealSession test once per mode, naming each run passive or active.
INSTANTIATE_TEST_SUITE_P(Modes, RealSession, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "passive" : "active"; });

} // namespace
