// sitepush's folder walks against lftp's mirror, one connection and one
// file at a time each: a tree of 2,000 files of 1-64 KiB in 50 folders (a
// fixed seed) uploaded into an empty remote folder and downloaded into an
// empty local one, against the same pyftpdlib server on loopback. Each side
// is a whole program run (start-up, login, the walk; ours with its window
// shown); the medians of three fresh rounds, the first side alternating,
// are compared, with the CPU time per file of each client and of the server
// serving it. Every copy of every round must hold the tree's files byte for
// byte, or no comparison is made and the run exits non-zero.
//
// Every side gets a server of its own on a loopback address of its own.
// Each data connection the server closes first (every file of a download)
// leaves a TIME_WAIT socket on the server's passive port for a minute; with
// some 14,000 of them on one address the kernel's search for a free port,
// when the server binds its next passive port, takes most of the run
// (inet_bhash2_conflict in the server's profile): 2-second walks took 8-13
// seconds, whichever side came after the others, and whatever other
// programs on the machine had left there.
//
//   bench_ftp_tree [--files N] [--folders N]
#include "bench/common/loopback.h"
#include "bench/ftp/benchpeers.h"
#include "ftp/sitepush/sitepushwindow.h"
#include "ftp/sitepush/sitetransfers.h"
#include "platform/core/datapaths.h"
#include "platform/ui/errorbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

// --walk up|down HOST PORT USER LOCAL REMOTE; the password is in FTP_BENCH_PASSWORD.
// up: LOCAL (a folder) goes into the remote folder REMOTE.
// down: the remote folder REMOTE (a path) comes into the local folder LOCAL.
int runWalk(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SuiteApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 7)
        return 2;
    QTemporaryDir home;
    ProgramDir::set(home.path());
    SitepushSettings settings;
    settings.registryPath = home.path() + QStringLiteral("/registry.ini");
    settings.keyPath = home.path() + QStringLiteral("/secret.key");
    SitepushWindow window(settings);
    // On screen, as a user has it: the log and the progress window are drawn.
    window.show();
    FtpSession& session = window.session();
    session.setPassive(true);
    try {
        session.connectToHost(args[2], quint16(args[3].toUInt()));
        session.login(args[4], qEnvironmentVariable("FTP_BENCH_PASSWORD"));
        int failures = 0;
        if (args[1] == QLatin1String("up")) {
            failures = window.transfers().uploadFolder(args[5], args[6]);
        } else {
            const QString remote = args[6];
            session.cwd(remote.section(u'/', 0, -2) + u'/');
            ListingEntry folder;
            folder.name = remote.section(u'/', -1);
            folder.rawName = session.encode(folder.name);
            folder.kind = ListingEntry::Kind::Folder;
            failures = window.transfers().downloadFolder(folder, args[5], false);
        }
        session.quit();
        return failures == 0 ? 0 : 1;
    } catch (const FtpError& e) {
        std::fprintf(stderr, "ftp: %s\n", e.what());
        return 1;
    }
}

using FtpBenchPeers::processCpuSeconds;
using FtpBenchPeers::python;
using FtpBenchPeers::timedOnce;

// One side's run: wall and CPU seconds of the client, CPU seconds of the server.
struct Sample {
    double wall = 0;
    double clientCpu = 0;
    double serverCpu = 0;
};

// Starts a server on `host`, runs the side against its port, stops the server.
std::optional<Sample> withServer(const QString& py, const QString& host, const QString& user, const QString& root,
                                 const QProcessEnvironment& env,
                                 const std::function<std::optional<double>(int port, double* cpu)>& side)
{
    QProcess server;
    server.setProcessEnvironment(env);
    // Port 0: the server binds a free one and names it on its output.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int port = BenchLoopback::startOnAnnouncedPort(
        server, py,
        {QStringLiteral(SUITE_FTP_SERVER_SCRIPT), QStringLiteral("0"), user, root, QStringLiteral("--host"), host,
         QStringLiteral("--deadline"), QStringLiteral("3600")},
        QRegularExpression(QStringLiteral("listening on (\\d+)")));
    if (port == 0) {
        std::printf("bench ftp tree: the server did not start on %s\n", qPrintable(host));
        server.kill();
        server.waitForFinished();
        return std::nullopt;
    }
    const double before = processCpuSeconds(server.processId());
    Sample s;
    const auto wall = side(port, &s.clientCpu);
    s.serverCpu = processCpuSeconds(server.processId()) - before;
    server.kill();
    server.waitForFinished();
    if (!wall || before < 0)
        return std::nullopt;
    s.wall = *wall;
    return s;
}

// The tree: files of 1-64 KiB spread over the folders, from a fixed seed.
bool makeTree(const QString& root, int files, int folders)
{
    QRandomGenerator random(20261215);
    for (int f = 0; f < folders; ++f)
        QDir().mkpath(root + QStringLiteral("/d%1").arg(f, 2, 10, QLatin1Char('0')));
    for (int i = 0; i < files; ++i) {
        QByteArray bytes(int(random.bounded(1024, 64 * 1024 + 1)), '\0');
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        QFile out(root + QStringLiteral("/d%1/f%2.bin").arg(i % folders, 2, 10, QLatin1Char('0')).arg(i));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            return false;
    }
    return true;
}

// Relative path -> digest of the bytes, for checking that a copy is whole.
QMap<QString, QByteArray> listing(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        out.insert(QDir(root).relativeFilePath(p),
                   f.open(QIODevice::ReadOnly) && hash.addData(&f) ? hash.result() : QByteArray());
    }
    return out;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--walk")
        return runWalk(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int files = 2000;
    int folders = 50;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--files"))
            files = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--folders"))
            folders = qMax(1, args[i + 1].toInt());
    }
    const QString py = python();
    const QString lftp = QStandardPaths::findExecutable(QStringLiteral("lftp"));
    if (py.isEmpty() || lftp.isEmpty()) {
        std::printf("bench ftp tree: needs python3-pyftpdlib and lftp; no comparison\n");
        return 1;
    }
    QTemporaryDir work;
    const QString root = work.path() + QStringLiteral("/server");
    const QString tree = work.path() + QStringLiteral("/tree");
    QDir().mkpath(root);
    if (!makeTree(tree, files, folders)) {
        std::printf("bench ftp tree: cannot write the tree\n");
        return 1;
    }
    const auto expected = listing(tree);

    const QString user = QStringLiteral("bench");
    const QString password = QString::number(QRandomGenerator::global()->generate64(), 36);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FTP_TEST_PASSWORD"), password);
    env.insert(QStringLiteral("FTP_BENCH_PASSWORD"), password);
    env.insert(QStringLiteral("LFTP_PASSWORD"), password);
    // The sides' addresses: 127.A.B.1, 127.A.B.2, ... with A.B drawn for
    // this run, so neither an earlier run's sockets nor those of other
    // programs (on 127.0.0.1) are on them.
    const quint32 net = 0x7f000000u | (QRandomGenerator::global()->bounded(1u, 255u) << 16)
        | (QRandomGenerator::global()->bounded(0u, 256u) << 8);
    int sides = 0;
    const auto nextHost = [&] { return QHostAddress(net | quint32(++sides)).toString(); };
    const QString self = QCoreApplication::applicationFilePath();
    const auto lftpRun = [&](const QString& host, int port, const QString& script, double* cpu) {
        return timedOnce(lftp, {QStringLiteral("--env-password"), QStringLiteral("-u"), user, QStringLiteral("-p"), QString::number(port), QStringLiteral("-e"), QStringLiteral("set net:connection-limit 1; set ftp:passive-mode on; set cmd:fail-exit yes; ") + script + QStringLiteral("; quit"), host},
                         env, cpu);
    };
    // Runs one side with a server of its own.
    const auto run = [&](const std::function<std::optional<double>(const QString& host, int port, double* cpu)>& side) {
        const QString host = nextHost();
        return withServer(py, host, user, root, env, [&](int port, double* cpu) { return side(host, port, cpu); });
    };

    std::vector<Sample> upOurs, upPeer, downOurs, downPeer;
    bool whole = true;
    for (int round = 0; round < 3 && whole; ++round) {
        // Fresh folders of their own for every round, none deleted until
        // the end: this file system (ext4 without a journal) skips inodes
        // freed in the last few seconds, so creating files right after a
        // tree was deleted cost up to five times as much in the kernel, on
        // whichever side came first.
        const QString n = QString::number(round);
        const QString oursRemote = QStringLiteral("/ours") + n, lftpRemote = QStringLiteral("/lftp") + n;
        const QString oursDown = work.path() + QStringLiteral("/down-ours") + n, lftpDown = work.path() + QStringLiteral("/down-lftp") + n;
        for (const QString& folder : {root + oursRemote, root + lftpRemote, oursDown, lftpDown})
            QDir().mkpath(folder);
        // Which side goes first alternates from round to round.
        const bool peerFirst = round % 2 == 1;
        std::optional<Sample> a, b, c, d;
        const auto upOursRun = [&] {
            a = run([&](const QString& host, int port, double* cpu) {
                return timedOnce(self, {QStringLiteral("--walk"), QStringLiteral("up"), host, QString::number(port), user, tree, oursRemote + u'/'}, env, cpu);
            });
        };
        const auto upPeerRun = [&] {
            b = run([&](const QString& host, int port, double* cpu) {
                return lftpRun(host, port, QStringLiteral("mirror -R --no-perms \"%1\" %2/tree").arg(tree, lftpRemote), cpu);
            });
        };
        const auto downOursRun = [&] {
            c = run([&](const QString& host, int port, double* cpu) {
                return timedOnce(self, {QStringLiteral("--walk"), QStringLiteral("down"), host, QString::number(port), user, oursDown, oursRemote + QStringLiteral("/tree")}, env, cpu);
            });
        };
        const auto downPeerRun = [&] {
            d = run([&](const QString& host, int port, double* cpu) {
                return lftpRun(host, port, QStringLiteral("mirror --no-perms %1/tree \"%2/tree\"").arg(lftpRemote, lftpDown), cpu);
            });
        };
        if (peerFirst) {
            upPeerRun();
            upOursRun();
            downPeerRun();
            downOursRun();
        } else {
            upOursRun();
            upPeerRun();
            downOursRun();
            downPeerRun();
        }
        whole = a && b && c && d && listing(root + oursRemote + QStringLiteral("/tree")) == expected
            && listing(root + lftpRemote + QStringLiteral("/tree")) == expected && listing(oursDown + QStringLiteral("/tree")) == expected
            && listing(lftpDown + QStringLiteral("/tree")) == expected;
        if (whole) {
            upOurs.push_back(*a);
            upPeer.push_back(*b);
            downOurs.push_back(*c);
            downPeer.push_back(*d);
        }
    }
    if (!whole) {
        std::printf("bench ftp tree: a side failed or a copy was not whole; no comparison\n");
        return 1;
    }
    const auto report = [&](const char* what, const std::vector<Sample>& ours, const std::vector<Sample>& peer) {
        const auto med = [](const std::vector<Sample>& v, double Sample::*field) {
            std::vector<double> x;
            for (const Sample& s : v)
                x.push_back(s.*field);
            return median(x);
        };
        const double o = files / med(ours, &Sample::wall), p = files / med(peer, &Sample::wall);
        std::printf("BENCH ftp tree %s: ours %.1f files/s; lftp %.1f files/s; ratio %.3f\n", what, o, p, o / p);
        std::printf("      goal: ratio at least 1.00: %s\n", o / p >= 1.0 ? "met" : "NOT met");
        // Per file, start-up and login included; the ratio is above 1 when ours uses less.
        const double oc = med(ours, &Sample::clientCpu) * 1e3 / files, pc = med(peer, &Sample::clientCpu) * 1e3 / files;
        std::printf("BENCH ftp tree %s, client CPU time per file: ours %.3f ms; lftp %.3f ms; ratio %.3f\n", what, oc, pc,
                    oc > 0 ? pc / oc : 0.0);
        std::printf("      the server's CPU time per file: %.3f ms serving ours, %.3f ms serving lftp\n",
                    med(ours, &Sample::serverCpu) * 1e3 / files, med(peer, &Sample::serverCpu) * 1e3 / files);
        std::fflush(stdout);
    };
    report("upload", upOurs, upPeer);
    report("download", downOurs, downPeer);
    return 0;
}
