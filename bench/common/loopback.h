#pragma once

// Loopback peers of the benchmarks: a free port to start a server on, and
// waiting until it listens; or, safer on a busy machine, a server started on
// port 0 that names the port it bound.

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace BenchLoopback {

inline int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

inline bool waitForPort(int port)
{
    for (int i = 0; i < 200; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (probe.waitForConnected(100))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Starts `program` (whose arguments ask for port 0) and reads its standard
// output until `announcement` captures the port; 0 when it ends or stays
// silent. Its error output goes where the caller set it.
inline int startOnAnnouncedPort(QProcess& server, const QString& program, const QStringList& arguments,
                                const QRegularExpression& announcement)
{
    server.start(program, arguments);
    if (!server.waitForStarted())
        return 0;
    QByteArray seen;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        seen += server.readAllStandardOutput();
        const QRegularExpressionMatch m = announcement.match(QString::fromLocal8Bit(seen));
        if (m.hasMatch())
            return m.captured(1).toInt();
        if (server.state() == QProcess::NotRunning)
            return 0;
        server.waitForReadyRead(200);
    }
    return 0;
}

} // namespace BenchLoopback
