// The link checker's remote check against curl's command-line client, both
// asking the same 500 paths (400 files of 4 KiB present, 100 missing) of
// python3 -m http.server on loopback. Ours runs in this process's event
// loop and asks one address at a time, as in the window; a 20 ms timer
// measures the longest gap between its ticks, which is how long the window
// would stop answering. The two take turns for a few rounds, each going
// first in every other round, so a machine whose load changes meanwhile
// weighs on both; the medians are printed. Every round both sides must find
// the 400 present and miss the 100 absent, or no comparison was made and the
// run exits non-zero.
//
//   bench_links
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

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Round {
    double ms = 0;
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
    check.start(&rows);
    loop.exec();
    round.ms = double(clock.elapsed());
    round.found = std::count_if(rows.begin(), rows.end(), [](const LinkRow& r) { return r.picture == LinkRow::Found; });
    round.missing = std::count_if(rows.begin(), rows.end(), [](const LinkRow& r) { return r.picture == LinkRow::Missing; });
    return round;
}

// One curl process given the same URLs in turn.
std::optional<Round> runCurl(const QStringList& urls)
{
    QStringList args {"-s", "-w", "%{http_code}\\n"};
    for (const QString& u : urls)
        args << "-o"
             << "/dev/null" << u;
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), args);
    if (!curl.waitForStarted() || !curl.waitForFinished(600000) || curl.exitStatus() != QProcess::NormalExit
        || curl.exitCode() != 0)
        return std::nullopt;
    Round round;
    round.ms = double(clock.elapsed());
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

    constexpr int kRounds = 5;
    std::vector<double> oursRates;
    std::vector<double> curlRates;
    qint64 longestGap = 0;
    qint64 found = 0;
    qint64 curlFound = 0;
    for (int i = 0; i < kRounds; ++i) {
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
        longestGap = std::max(longestGap, ours.longestGap);
        found = ours.found;
        curlFound = theirs->found;
    }
    server.kill();
    server.waitForFinished();

    const double oursRate = median(oursRates);
    const double curlRate = median(curlRates);
    std::printf("BENCH links remote check: ours %.0f links/s; curl %.0f links/s; ratio %.2f\n", oursRate, curlRate,
                oursRate / curlRate);
    std::printf("      goal: ratio at least 1.00: %s; longest gap at most 100 ms: %s\n", oursRate >= curlRate ? "met" : "NOT met",
                longestGap <= 100 ? "met" : "NOT met");
    std::printf("links: medians of %d alternating rounds; %lld found by ours, %lld by curl; longest gap between 20 ms ticks %lld ms\n",
                kRounds, static_cast<long long>(found), static_cast<long long>(curlFound),
                static_cast<long long>(longestGap));
    return 0;
}
