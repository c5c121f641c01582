// The link checker's remote check against curl's command-line client, both
// asking the same 500 paths (400 files of 4 KiB present, 100 missing) of
// python3 -m http.server on loopback. Ours runs in this process's event
// loop and asks one address at a time, as in the window; a 20 ms timer
// measures the longest gap between its ticks, which is how long the window
// would stop answering. The two take turns for a number of rounds, each
// going first in every other round. A round's ratio compares the two runs
// made back to back, so a machine whose load changes between rounds weighs
// on both sides of each ratio alike; the median of the rounds' ratios is
// the figure. Each side's CPU time per link is printed beside it (curl's
// whole process, start-up included). Every round both sides must find the
// 400 present and miss the 100 absent, or no comparison was made and the
// run exits non-zero.
//
//   bench_links [--rounds=N]   (odd, at least 3; 11 by default)
#include "bench/common/loopback.h"
#include "editor/site/linkcheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// User and system time of this process, or of its children reaped so far.
double cpuMs(int who)
{
    rusage r {};
    getrusage(who, &r);
    return (double(r.ru_utime.tv_sec) + double(r.ru_stime.tv_sec)) * 1e3
        + (double(r.ru_utime.tv_usec) + double(r.ru_stime.tv_usec)) / 1e3;
}

struct Round {
    double ms = 0;
    double cpuMs = 0;
    qint64 found = 0;
    qint64 missing = 0;
    qint64 longestGap = 0;
};

Round runOurs(const QStringList& urls)
{
    QList<LinkRow> rows;
    for (const QString& u : urls)
        rows.append({u, {}, LinkRow::None});
    RemoteLinkCheck check;
    Round round;
    QElapsedTimer sinceTick;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { round.longestGap = std::max(round.longestGap, sinceTick.restart()); });
    QEventLoop loop;
    QObject::connect(&check, &RemoteLinkCheck::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start(20);
    const double cpuBefore = cpuMs(RUSAGE_SELF);
    check.start(&rows);
    loop.exec();
    round.ms = double(clock.elapsed());
    round.cpuMs = cpuMs(RUSAGE_SELF) - cpuBefore;
    round.found = std::count_if(rows.begin(), rows.end(), [](const LinkRow& r) { return r.picture == LinkRow::Found; });
    round.missing = std::count_if(rows.begin(), rows.end(), [](const LinkRow& r) { return r.picture == LinkRow::Missing; });
    return round;
}

// One curl process given the same URLs in turn. The server is a child too,
// but its time counts only once it is reaped, at the end.
std::optional<Round> runCurl(const QStringList& urls)
{
    QStringList args {"-s", "-w", "%{http_code}\\n"};
    for (const QString& u : urls)
        args << "-o"
             << "/dev/null" << u;
    QProcess curl;
    const double cpuBefore = cpuMs(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), args);
    if (!curl.waitForStarted() || !curl.waitForFinished(600000) || curl.exitStatus() != QProcess::NormalExit
        || curl.exitCode() != 0)
        return std::nullopt;
    Round round;
    round.ms = double(clock.elapsed());
    round.cpuMs = cpuMs(RUSAGE_CHILDREN) - cpuBefore;
    for (const QByteArray& code : curl.readAllStandardOutput().split('\n')) {
        round.found += code == "200";
        round.missing += code == "404";
    }
    return round;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 11;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--rounds=")) && arg.mid(9).toInt() >= 3 && arg.mid(9).toInt() % 2 == 1)
            rounds = arg.mid(9).toInt();
        else {
            std::fprintf(stderr, "usage: bench_links [--rounds=N]   (N odd, at least 3)\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    const QByteArray body(4096, 'x');
    for (int i = 0; i < 400; ++i) {
        QFile f(dir.filePath(QStringLiteral("f%1.html").arg(i)));
        if (!f.open(QIODevice::WriteOnly) || f.write(body) != body.size())
            return 1;
    }
    QProcess server;
    // Its log of every request would otherwise be read by this process while ours runs.
    server.setStandardErrorFile(QProcess::nullDevice());
    const int port = BenchLoopback::startOnAnnouncedPort(
        server, QStringLiteral("/usr/bin/python3"),
        {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir.path()},
        QRegularExpression(QStringLiteral("port (\\d+)")));
    if (port == 0) {
        std::fprintf(stderr, "python3 -m http.server did not start\n");
        return 1;
    }
    QStringList urls;
    for (int i = 0; i < 500; ++i)
        urls << QStringLiteral("http://127.0.0.1:%1/f%2.html").arg(port).arg(i);

    std::vector<double> ratios;
    std::vector<double> oursRates;
    std::vector<double> curlRates;
    std::vector<double> oursCpu;
    std::vector<double> curlCpu;
    qint64 longestGap = 0;
    qint64 found = 0;
    qint64 curlFound = 0;
    for (int i = 0; i < rounds; ++i) {
        Round ours;
        std::optional<Round> theirs;
        if (i % 2 == 0) {
            ours = runOurs(urls);
            theirs = runCurl(urls);
        } else {
            theirs = runCurl(urls);
            ours = runOurs(urls);
        }
        if (!theirs) {
            std::fprintf(stderr, "curl did not run\n");
            return 1;
        }
        if (ours.found != 400 || ours.missing != 100 || theirs->found != 400 || theirs->missing != 100) {
            std::printf("links: round %d: found %lld and missing %lld by ours, %lld and %lld by curl, of 400 present "
                        "and 100 absent: no comparison\n",
                        i + 1, static_cast<long long>(ours.found), static_cast<long long>(ours.missing),
                        static_cast<long long>(theirs->found), static_cast<long long>(theirs->missing));
            return 1;
        }
        oursRates.push_back(urls.size() / (ours.ms / 1000));
        curlRates.push_back(urls.size() / (theirs->ms / 1000));
        ratios.push_back(theirs->ms / ours.ms);
        oursCpu.push_back(ours.cpuMs * 1000 / urls.size());
        curlCpu.push_back(theirs->cpuMs * 1000 / urls.size());
        longestGap = std::max(longestGap, ours.longestGap);
        found = ours.found;
        curlFound = theirs->found;
    }
    server.kill();
    server.waitForFinished();

    const double ratio = median(ratios);
    std::printf("BENCH links remote check: ours %.0f links/s; curl %.0f links/s; ratio %.2f\n", median(oursRates),
                median(curlRates), ratio);
    std::printf("      goal: ratio at least 1.00: %s; longest gap at most 100 ms: %s\n", ratio >= 1.0 ? "met" : "NOT met",
                longestGap <= 100 ? "met" : "NOT met");
    std::printf("links: median of the ratios of %d alternating rounds (%.2f-%.2f), the rates their medians; CPU per "
                "link ours %.0f us, curl %.0f us; %lld found by ours, %lld by curl; longest gap between 20 ms ticks "
                "%lld ms\n",
                rounds, *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                median(oursCpu), median(curlCpu), static_cast<long long>(found), static_cast<long long>(curlFound),
                static_cast<long long>(longestGap));
    return 0;
}
