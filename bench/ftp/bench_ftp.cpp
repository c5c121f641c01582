// FTP throughput of FtpSession against curl's command-line client, both as
// whole runs of a program against the same pyftpdlib server on loopback.
//
// Both sides open their data connections in active mode (PORT): curl 7.88's
// passive mode, when the server's 227/229 reply is already there as it looks,
// waits out a one-second poll before it connects, on a tenth or so of the
// files against this server, so a comparison in passive mode measures those
// waits and not the client.
//
//   bench_ftp [--mb N] [--files N] [--file PATH]
//
// Started again by itself with --client to do our side of each run, so
// both sides include start-up, connecting and logging in. Each run starts
// with its target gone and ends with every byte of what it copied checked
// against the source; a run that fails or copies wrong makes no comparison,
// and the run exits non-zero. Figures are medians of rounds in which the
// sides take turns going first; the large file also gets each side's CPU time,
// and its upload the CPU time per MB (less that of uploading one byte); the
// small files the CPU time per MB of each whole run.
#include "bench/common/loopback.h"
#include "bench/ftp/benchpeers.h"
#include "ftp/common/ftpsession.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

// ---------------------------------------------------------------- our client

int runClient(const QStringList& args)
{
    // --client ACTION PORT USER LOCAL REMOTE [COUNT]; the password is in FTP_BENCH_PASSWORD.
    if (args.size() < 6)
        return 2;
    const QString action = args[1];
    const quint16 port = quint16(args[2].toUInt());
    const QString user = args[3];
    const QString local = args[4];
    const QString remote = args[5];
    const int count = args.value(6).toInt();
    FtpSession session;
    session.setPassive(false);
    try {
        session.connectToHost(QStringLiteral("127.0.0.1"), port);
        session.login(user, qEnvironmentVariable("FTP_BENCH_PASSWORD"));
        session.setTransferType(FtpTransferType::Binary);
        if (action == QLatin1String("put") || action == QLatin1String("get")) {
            QFile f(local);
            if (!f.open(action == QLatin1String("put") ? QIODevice::ReadOnly : QIODevice::WriteOnly))
                return 3;
            if (action == QLatin1String("put"))
                session.store(remote, f);
            else
                session.retrieve(remote, f);
        } else {
            session.cwd(remote);
            for (int i = 0; i < count; ++i) {
                const QString name = QStringLiteral("f%1.bin").arg(i);
                QFile f(local + QLatin1Char('/') + name);
                if (!f.open(action == QLatin1String("putmany") ? QIODevice::ReadOnly : QIODevice::WriteOnly))
                    return 3;
                if (action == QLatin1String("putmany"))
                    session.store(name, f);
                else
                    session.retrieve(name, f);
            }
        }
        session.quit();
    } catch (const FtpError& e) {
        std::fprintf(stderr, "ftp: %s\n", e.what());
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- the runs

using FtpBenchPeers::python;
using FtpBenchPeers::timedOnce;

// A large file takes well under a second each way: more rounds, so a
// stall on the shared machine moves the median less.
constexpr int kRuns = 9;
// Each small file is a data connection, and in active mode a closed one holds
// a local port for a minute: fewer runs, so the ports last.
constexpr int kManyRuns = 3;

// One timed run: wall and CPU seconds of the whole process.
struct Sample {
    double wall = 0;
    double cpu = 0;
};
using Run = std::function<std::optional<Sample>()>;

struct Pair {
    double ours = 0;
    double peer = 0;
    double oursCpu = 0;
    double peerCpu = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The medians of a few runs of each side, taken in turns (which side goes
// first alternates too), so a stall on a shared machine neither decides nor
// falls on one side only.
std::optional<Pair> compare(const Run& ours, const Run& peer, int runs = kRuns)
{
    std::vector<double> a, b, aCpu, bCpu;
    for (int i = 0; i < runs; ++i) {
        const auto first = i % 2 ? peer() : ours();
        const auto second = i % 2 ? ours() : peer();
        if (!first || !second)
            return std::nullopt;
        const Sample& o = i % 2 ? *second : *first;
        const Sample& p = i % 2 ? *first : *second;
        a.push_back(o.wall);
        b.push_back(p.wall);
        aCpu.push_back(o.cpu);
        bCpu.push_back(p.cpu);
    }
    return Pair {median(a), median(b), median(aCpu), median(bCpu)};
}

bool writeRandom(const QString& path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, '\0');
    for (qint64 done = 0; done < size;) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        const qint64 n = qMin<qint64>(block.size(), size - done);
        if (f.write(block.constData(), n) != n)
            return false;
        done += n;
    }
    return true;
}

QByteArray digest(const QString& path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return {};
    return hash.result();
}

// The copy holds the source's bytes; the source's digest is taken once.
bool sameBytes(const QByteArray& sourceDigest, const QString& copy)
{
    const bool same = !sourceDigest.isEmpty() && digest(copy) == sourceDigest;
    if (!same)
        std::fprintf(stderr, "bench ftp: %s is not a whole copy\n", qPrintable(copy));
    return same;
}

// A timed run that starts with `clear` (untimed) and counts only when
// `check` (untimed) finds its copy whole.
Run checked(const Run& run, const std::function<void()>& clear, const std::function<bool()>& check)
{
    return [=]() -> std::optional<Sample> {
        clear();
        const auto took = run();
        if (!took || !check())
            return std::nullopt;
        return took;
    };
}

const char* met(bool yes) { return yes ? "met" : "NOT met"; }

// With a goal, the line after says it and whether the ratio meets it.
void report(const char* what, const char* unit, double ours, double curl, double goal = 0)
{
    const double ratio = curl > 0 ? ours / curl : 0.0;
    std::printf("BENCH %s (active mode): ours %.1f %s; curl %.1f %s; ratio %.3f\n", what, ours, unit, curl, unit, ratio);
    if (goal > 0)
        std::printf("      goal: ratio at least %.2f: %s\n", goal, met(ratio >= goal));
    std::fflush(stdout);
}

// The CPU time each whole process used: on a shared machine the steadier
// figure of what each client costs (the server's share is in neither). As
// everywhere, the ratio is above 1 when ours is better, here smaller.
void reportCpu(const char* what, const Pair& p)
{
    std::printf("BENCH %s, CPU time (active mode): ours %.0f ms; curl %.0f ms; ratio %.3f\n", what, p.oursCpu * 1e3,
                p.peerCpu * 1e3, p.oursCpu > 0 ? p.peerCpu / p.oursCpu : 0.0);
    std::fflush(stdout);
}

// The CPU time of a whole run of small files per MB they hold (start-up and
// login included, once per run on both sides); an upload's goal is at most
// 1.1 times curl's.
void reportCpuPerMb(const char* what, const Pair& p, double mb, bool upload)
{
    const double ours = p.oursCpu * 1e3 / mb, curl = p.peerCpu * 1e3 / mb;
    const double ratio = ours > 0 ? curl / ours : 0.0;
    std::printf("BENCH %s, CPU time per MB (active mode): ours %.2f ms/MB; curl %.2f ms/MB; ratio %.3f\n", what, ours, curl,
                ratio);
    if (upload)
        std::printf("      goal: within 1.1 times curl's (ratio at least %.2f): %s\n", 1 / 1.1, met(ratio >= 1 / 1.1));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--client"))
        return runClient(args);

    qint64 megabytes = 256;
    int files = 2000;
    QString given;
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--mb"))
            megabytes = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--files"))
            files = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--file"))
            given = args[i + 1];
    }
    const QString py = python();
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (py.isEmpty() || curl.isEmpty()) {
        std::printf("bench ftp: needs python3-pyftpdlib and curl; no comparison\n");
        return 1;
    }

    QTemporaryDir work;
    const QString root = work.path() + QStringLiteral("/server");
    const QString local = work.path() + QStringLiteral("/local");
    QDir().mkpath(root);
    QDir().mkpath(local);

    // The server and its login; curl reads the password from a private netrc.
    const QString user = QStringLiteral("bench");
    const QString password = QString::number(QRandomGenerator::global()->generate64(), 36);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FTP_TEST_PASSWORD"), password);
    env.insert(QStringLiteral("FTP_BENCH_PASSWORD"), password);
    QProcess server;
    server.setProcessEnvironment(env);
    // Port 0: the server binds a free one and names it on its output.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int port = BenchLoopback::startOnAnnouncedPort(
        server, py, {QStringLiteral(SUITE_FTP_SERVER_SCRIPT), QStringLiteral("0"), user, root, QStringLiteral("--deadline"), QStringLiteral("3600")},
        QRegularExpression(QStringLiteral("listening on (\\d+)")));
    if (port == 0) {
        std::printf("bench ftp: the server did not start\n");
        return 1;
    }
    const QString netrc = work.path() + QStringLiteral("/netrc");
    {
        QFile f(netrc);
        f.open(QIODevice::WriteOnly);
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(QStringLiteral("machine 127.0.0.1 login %1 password %2\n").arg(user, password).toUtf8());
    }
    const QString base = QStringLiteral("ftp://127.0.0.1:%1/").arg(port);
    const QString self = QCoreApplication::applicationFilePath();
    const auto sampled = [&env](const QString& program, const QStringList& a) -> std::optional<Sample> {
        Sample s;
        const auto wall = timedOnce(program, a, env, &s.cpu);
        if (!wall)
            return std::nullopt;
        s.wall = *wall;
        return s;
    };
    auto ours = [&](const QStringList& a) -> Run {
        return [&, a] { return sampled(self, QStringList {QStringLiteral("--client")} + a); };
    };
    auto theirs = [&](const QStringList& a) -> Run {
        return [&, a] {
            return sampled(curl, QStringList {QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("--netrc-file"), netrc, QStringLiteral("--ftp-port"), QStringLiteral("127.0.0.1")} + a);
        };
    };
    int failures = 0;

    // One large file up and down.
    const QString big = given.isEmpty() ? local + QStringLiteral("/big.bin") : given;
    if (given.isEmpty() && !writeRandom(big, megabytes << 20)) {
        std::printf("bench ftp: cannot write the test file\n");
        return 1;
    }
    const double mb = QFileInfo(big).size() / double(1 << 20);
    const QByteArray bigDigest = digest(big);
    // Copies of the large file, each gone before the run that makes it and
    // checked whole after it.
    const auto copyOf = [&](const Run& run, const QString& copy) {
        return checked(
            run, [copy] { QFile::remove(copy); }, [&bigDigest, copy] { return sameBytes(bigDigest, copy); });
    };
    const QString oursUp = root + QStringLiteral("/ours.bin"), curlUp = root + QStringLiteral("/curl.bin");
    const auto up = compare(copyOf(ours({QStringLiteral("put"), QString::number(port), user, big, QStringLiteral("ours.bin")}), oursUp),
                            copyOf(theirs({QStringLiteral("-T"), big, base + QStringLiteral("curl.bin")}), curlUp));
    // The goals are set for the 256 MB file.
    const bool standard = megabytes == 256 && given.isEmpty();
    if (up) {
        report("ftp upload one large file", "MB/s", mb / up->ours, mb / up->peer, standard ? 0.95 : 0);
        reportCpu("ftp upload one large file", *up);
    } else
        ++failures;
    QFile::remove(curlUp);
    // What each side spends on the bytes alone: the large upload's CPU time
    // less that of a one-byte upload (start-up, login, one data connection).
    const QString one = local + QStringLiteral("/one.bin");
    QByteArray oneDigest;
    {
        QFile f(one);
        if (!f.open(QIODevice::WriteOnly) || f.write("x", 1) != 1 || !f.flush()) {
            std::printf("bench ftp: cannot write the one-byte file\n");
            return 1;
        }
        oneDigest = QCryptographicHash::hash("x", QCryptographicHash::Sha1);
    }
    const auto oneCopy = [&](const Run& run, const QString& copy) {
        return checked(
            run, [copy] { QFile::remove(copy); }, [oneDigest, copy] { return sameBytes(oneDigest, copy); });
    };
    const auto upOne = compare(oneCopy(ours({QStringLiteral("put"), QString::number(port), user, one, QStringLiteral("ours-one.bin")}),
                                       root + QStringLiteral("/ours-one.bin")),
                               oneCopy(theirs({QStringLiteral("-T"), one, base + QStringLiteral("curl-one.bin")}),
                                       root + QStringLiteral("/curl-one.bin")));
    if (up && upOne) {
        const double oursPerMb = std::max(up->oursCpu - upOne->oursCpu, 0.0) * 1e3 / mb;
        const double curlPerMb = std::max(up->peerCpu - upOne->peerCpu, 0.0) * 1e3 / mb;
        const double ratio = oursPerMb > 0 ? curlPerMb / oursPerMb : 0.0;
        std::printf("BENCH ftp upload CPU time per MB, the large file's less a one-byte file's (active mode): ours %.3f "
                    "ms/MB; curl %.3f ms/MB; ratio %.3f\n",
                    oursPerMb, curlPerMb, ratio);
        std::printf("      goal: within 1.1 times curl's (ratio at least %.2f): %s; one-byte uploads ours %.0f ms, curl "
                    "%.0f ms of CPU\n",
                    1 / 1.1, met(ratio >= 1 / 1.1), upOne->oursCpu * 1e3, upOne->peerCpu * 1e3);
        std::fflush(stdout);
    } else
        ++failures;
    // Both download what ours uploaded, checked whole above.
    const QString oursDown = local + QStringLiteral("/ours.bin"), curlDown = local + QStringLiteral("/curl.bin");
    const auto down = compare(
        copyOf(ours({QStringLiteral("get"), QString::number(port), user, oursDown, QStringLiteral("ours.bin")}), oursDown),
        copyOf(theirs({QStringLiteral("-o"), curlDown, base + QStringLiteral("ours.bin")}), curlDown));
    if (up && down) {
        report("ftp download one large file", "MB/s", mb / down->ours, mb / down->peer, standard ? 1.0 : 0);
        reportCpu("ftp download one large file", *down);
    } else
        ++failures;
    for (const QString& f : {root + QStringLiteral("/ours.bin"), local + QStringLiteral("/ours.bin"), local + QStringLiteral("/curl.bin")})
        QFile::remove(f);
    if (given.isEmpty())
        QFile::remove(big);

    // Many small files in one folder, one session each side.
    const QString small = local + QStringLiteral("/small");
    QDir().mkpath(small);
    QByteArray four(4096, '\0');
    std::vector<QByteArray> smallDigests;
    for (int i = 0; i < files; ++i) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(four.data()), four.size() / 4);
        QFile f(small + QStringLiteral("/f%1.bin").arg(i));
        if (!f.open(QIODevice::WriteOnly) || f.write(four) != four.size() || !f.flush()) {
            std::printf("bench ftp: cannot write the small files\n");
            return 1;
        }
        smallDigests.push_back(QCryptographicHash::hash(four, QCryptographicHash::Sha1));
    }
    // A folder of copies of the small files: emptied before the run that
    // fills it, and every file checked after it.
    const auto clearFolder = [](const QString& folder) {
        return [folder] {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
        };
    };
    const auto wholeFolder = [&smallDigests, files](const QString& folder) {
        return [&smallDigests, files, folder] {
            for (int i = 0; i < files; ++i)
                if (!sameBytes(smallDigests[size_t(i)], folder + QStringLiteral("/f%1.bin").arg(i)))
                    return false;
            return true;
        };
    };
    QDir().mkpath(root + QStringLiteral("/ours"));
    QDir().mkpath(root + QStringLiteral("/curl"));
    const QString upConfig = work.path() + QStringLiteral("/up.cfg");
    const QString downConfig = work.path() + QStringLiteral("/down.cfg");
    {
        QFile up(upConfig), down(downConfig);
        up.open(QIODevice::WriteOnly);
        down.open(QIODevice::WriteOnly);
        QDir().mkpath(local + QStringLiteral("/curl-down"));
        for (int i = 0; i < files; ++i) {
            const QString name = QStringLiteral("f%1.bin").arg(i);
            up.write(QStringLiteral("upload-file = \"%1/%2\"\nurl = \"%3curl/%2\"\n").arg(small, name, base).toUtf8());
            down.write(QStringLiteral("url = \"%1ours/%2\"\noutput = \"%3/curl-down/%2\"\n")
                           .arg(base, name, local)
                           .toUtf8());
        }
    }
    const auto folderOf = [&](const Run& run, const QString& folder) {
        return checked(run, clearFolder(folder), wholeFolder(folder));
    };
    const auto manyUp = compare(folderOf(ours({QStringLiteral("putmany"), QString::number(port), user, small, QStringLiteral("ours"),
                                               QString::number(files)}),
                                         root + QStringLiteral("/ours")),
                                folderOf(theirs({QStringLiteral("-K"), upConfig}), root + QStringLiteral("/curl")), kManyRuns);
    if (manyUp) {
        report("ftp upload 4 KB files", "files/s", files / manyUp->ours, files / manyUp->peer, 1.0);
        reportCpuPerMb("ftp upload 4 KB files", *manyUp, files * 4096.0 / (1 << 20), true);
    } else
        ++failures;
    // Both download what ours uploaded, checked whole above.
    const auto manyDown = compare(folderOf(ours({QStringLiteral("getmany"), QString::number(port), user,
                                                 local + QStringLiteral("/ours-down"), QStringLiteral("ours"), QString::number(files)}),
                                           local + QStringLiteral("/ours-down")),
                                  folderOf(theirs({QStringLiteral("-K"), downConfig}), local + QStringLiteral("/curl-down")),
                                  kManyRuns);
    if (manyUp && manyDown) {
        report("ftp download 4 KB files", "files/s", files / manyDown->ours, files / manyDown->peer, 1.0);
        reportCpuPerMb("ftp download 4 KB files", *manyDown, files * 4096.0 / (1 << 20), false);
    } else
        ++failures;

    server.kill();
    server.waitForFinished();
    if (failures) {
        std::printf("bench ftp: %d comparison(s) could not be made\n", failures);
        return 1;
    }
    return 0;
}
