// sitepush's folder walks against lftp's mirror, one connection and one
// file at a time each: a tree of 2,000 files of 1-64 KiB in 50 folders (a
// fixed seed) uploaded into an empty remote folder and downloaded into an
// empty local one, against the same pyftpdlib server on loopback. Each side
// is a whole program run (start-up, login, the walk; ours with its window
// shown); the medians of three fresh rounds, the first side alternating,
// are compared. Every copy of every round must hold the tree's files byte
// for byte, or no comparison is made and the run exits non-zero.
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
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// --walk up|down PORT USER LOCAL REMOTE; the password is in FTP_BENCH_PASSWORD.
// up: LOCAL (a folder) goes into the remote folder REMOTE.
// down: the remote folder REMOTE (a path) comes into the local folder LOCAL.
int runWalk(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SuiteApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 6)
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
        session.connectToHost(QStringLiteral("127.0.0.1"), quint16(args[2].toUInt()));
        session.login(args[3], qEnvironmentVariable("FTP_BENCH_PASSWORD"));
        int failures = 0;
        if (args[1] == QLatin1String("up")) {
            failures = window.transfers().uploadFolder(args[4], args[5]);
        } else {
            const QString remote = args[5];
            session.cwd(remote.section(u'/', 0, -2) + u'/');
            ListingEntry folder;
            folder.name = remote.section(u'/', -1);
            folder.rawName = session.encode(folder.name);
            folder.kind = ListingEntry::Kind::Folder;
            failures = window.transfers().downloadFolder(folder, args[4], false);
        }
        session.quit();
        return failures == 0 ? 0 : 1;
    } catch (const FtpError& e) {
        std::fprintf(stderr, "ftp: %s\n", e.what());
        return 1;
    }
}

using FtpBenchPeers::python;
using FtpBenchPeers::timedOnce;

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
    QProcess server;
    server.setProcessEnvironment(env);
    // Port 0: the server binds a free one and names it on its output.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int port = BenchLoopback::startOnAnnouncedPort(
        server, py, {QStringLiteral(SUITE_FTP_SERVER_SCRIPT), QStringLiteral("0"), user, root, QStringLiteral("--deadline"), QStringLiteral("3600")},
        QRegularExpression(QStringLiteral("listening on (\\d+)")));
    if (port == 0) {
        std::printf("bench ftp tree: the server did not start\n");
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    auto lftpRun = [&](const QString& script) {
        return timedOnce(lftp, {QStringLiteral("--env-password"), QStringLiteral("-u"), user, QStringLiteral("-p"), QString::number(port), QStringLiteral("-e"), QStringLiteral("set net:connection-limit 1; set ftp:passive-mode on; set cmd:fail-exit yes; ") + script + QStringLiteral("; quit"), QStringLiteral("127.0.0.1")},
                         env);
    };

    std::vector<double> upOurs, upPeer, downOurs, downPeer;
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
        std::optional<double> a, b, c, d;
        const auto upOursRun = [&] { a = timedOnce(self, {QStringLiteral("--walk"), QStringLiteral("up"), QString::number(port), user, tree, oursRemote + u'/'}, env); };
        const auto upPeerRun = [&] { b = lftpRun(QStringLiteral("mirror -R --no-perms \"%1\" %2/tree").arg(tree, lftpRemote)); };
        const auto downOursRun = [&] {
            c = timedOnce(self, {QStringLiteral("--walk"), QStringLiteral("down"), QString::number(port), user, oursDown, oursRemote + QStringLiteral("/tree")}, env);
        };
        const auto downPeerRun = [&] { d = lftpRun(QStringLiteral("mirror --no-perms %1/tree \"%2/tree\"").arg(lftpRemote, lftpDown)); };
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
    server.kill();
    server.waitForFinished();
    if (!whole) {
        std::printf("bench ftp tree: a side failed or a copy was not whole; no comparison\n");
        return 1;
    }
    auto report = [&](const char* what, double ours, double peer) {
        const double o = files / ours, p = files / peer;
        std::printf("BENCH %s: ours %.1f files/s; lftp %.1f files/s; ratio %.3f\n", what, o, p, o / p);
        std::printf("      goal: ratio at least 1.00: %s\n", o / p >= 1.0 ? "met" : "NOT met");
        std::fflush(stdout);
    };
    report("ftp tree upload", median(upOurs), median(upPeer));
    report("ftp tree download", median(downOurs), median(downPeer));
    return 0;
}
