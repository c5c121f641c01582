#pragma once

// What both FTP benchmarks start: the interpreter that runs the test server,
// and a whole process timed from start to end.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

namespace FtpBenchPeers {

// Debian's python3 first, then the one on PATH: the first that can import
// pyftpdlib; empty when none can.
inline QString python()
{
    for (const QString& c : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (c.isEmpty())
            continue;
        QProcess p;
        p.start(c, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        if (p.waitForFinished(10000) && p.exitCode() == 0)
            return c;
    }
    return {};
}

// CPU seconds (user and system) of the children waited for so far.
inline double childrenCpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds (user and system) a running process has used so far, from
// /proc/PID/stat; -1 when it cannot be read.
inline double processCpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command name, which is in parentheses and may hold blanks.
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // utime and stime, fields 14 and 15 of the line.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// Seconds a program took, or nothing when it failed; with cpuSeconds, the CPU
// time it used too. Its output is not read, so it goes nowhere; its errors show.
inline std::optional<double> timedOnce(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                                       double* cpuSeconds = nullptr)
{
    const double cpuBefore = childrenCpuSeconds();
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(program, args);
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (%d)\n", qPrintable(program), p.exitCode());
        return std::nullopt;
    }
    const double took = clock.nsecsElapsed() / 1e9;
    if (cpuSeconds)
        *cpuSeconds = childrenCpuSeconds() - cpuBefore;
    return took;
}

} // namespace FtpBenchPeers
