// The link checker's remote check against curl's command-line client, both
// asking the same 500 paths (400 files of 4 KiB present, 100 missing) of
// python3 -m http.server on loopback. Ours runs in this process's event
// loop, a few requests under way at once as in the window; a 20 ms timer
// measures the longest gap between its ticks, which is how long the window
// would stop answering.
//
//   bench_links
#include "bench/common/loopback.h"
#include "editor/site/linkcheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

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
    const int port = BenchLoopback::freePort();
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"), {"-m", "http.server", QString::number(port), "--bind", "127.0.0.1", "--directory", dir.path()});
    if (!server.waitForStarted() || !BenchLoopback::waitForPort(port)) {
        std::fprintf(stderr, "python3 -m http.server did not start\n");
        return 1;
    }
    QStringList urls;
    for (int i = 0; i < 500; ++i)
        urls << QStringLiteral("http://127.0.0.1:%1/f%2.html").arg(port).arg(i);

    // Ours.
    QList<LinkRow> rows;
    for (const QString& u : urls)
        rows.append({u, {}, LinkRow::None});
    RemoteLinkCheck check;
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    QElapsedTimer ours;
    QObject::connect(&check, &RemoteLinkCheck::finished, &app, &QCoreApplication::quit);
    ours.start();
    sinceTick.start();
    ticker.start(20);
    check.start(&rows);
    app.exec();
    const double oursMs = double(ours.elapsed());
    ticker.stop();
    const auto found = std::count_if(rows.begin(), rows.end(), [](const LinkRow& r) { return r.picture == LinkRow::Found; });

    // curl, one process given the same URLs in turn.
    QStringList args {"-s", "-w", "%{http_code}\\n"};
    for (const QString& u : urls)
        args << "-o"
             << "/dev/null" << u;
    QProcess curl;
    QElapsedTimer theirs;
    theirs.start();
    curl.start(QStringLiteral("curl"), args);
    if (!curl.waitForStarted() || !curl.waitForFinished(600000)) {
        std::fprintf(stderr, "curl did not run\n");
        return 1;
    }
    const double curlMs = double(theirs.elapsed());
    const auto curlFound = QString::fromLatin1(curl.readAllStandardOutput()).count(QStringLiteral("200"));
    server.kill();
    server.waitForFinished();

    const double oursRate = urls.size() / (oursMs / 1000);
    const double curlRate = urls.size() / (curlMs / 1000);
    std::printf("BENCH links remote check: ours %.0f links/s; curl %.0f links/s; ratio %.2f\n", oursRate, curlRate,
                oursRate / curlRate);
    std::printf("links: %lld found by ours, %lld by curl; longest gap between 20 ms ticks %lld ms (goal <= 100)\n",
                static_cast<long long>(found), static_cast<long long>(curlFound), static_cast<long long>(longestGap));
    return 0;
}
