// kestrune's start-up against a bare QScintilla window: alternating
// launches of each program, a fresh HOME each, on the display the caller
// gives (run.sh starts a virtual X display; offscreen without one). The
// preloaded probe reports, on the clock started just before the launch, when
// the main window was painted and the program then went idle, and the
// resident memory of the empty window. Then the first help window: from the
// F1 key (delivered as the window system delivers it) to its page loaded,
// shown in its view and the program idle; and the first preview: kestrune
// started with a page, from the click on the tab "Przeglądanie" (delivered
// the same way) to the page shown and the program idle.
//
//   bench_startup [--rounds N] [--help-only] [--against PROGRAM]
//
// --help-only measures the first help and the first preview alone;
// --against alternates their launches with another kestrune (an older build,
// say), each side first in every other round, so both see the same load.
//
// Exits non-zero when a side fails to start or to report.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

qint64 nowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Launch {
    double firstWindowMs = 0;
    double mainWindowMs = 0;
    double idleMs = 0;
    double mainCpuMs = 0;
    double cpuMs = 0;
    double rssMb = 0;
    double hwmMb = 0;
    double openWindowMs = 0;
    double openLoadedMs = 0;
    double openMs = 0;
    double openCpuMs = 0;
};

// A page of a few kilobytes, as a user previews one: headings, text, a list,
// a table, no scripts or pictures.
QByteArray previewPage()
{
    QByteArray page = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                      "<title>Strona próbna</title>\r\n<style>td { border: 1px solid #888; }</style>\r\n"
                      "</head>\r\n<body>\r\n<h1>Zażółć gęślą jaźń</h1>\r\n";
    for (int i = 1; i <= 6; ++i)
        page += "<p>Akapit " + QByteArray::number(i)
            + ": tekst strony, który autor ogląda przed wysłaniem na serwer.</p>\r\n";
    page += "<ul>\r\n";
    for (int i = 1; i <= 8; ++i)
        page += "<li><a href=\"strona" + QByteArray::number(i) + ".html\">Strona " + QByteArray::number(i)
            + "</a></li>\r\n";
    page += "</ul>\r\n<table>\r\n";
    for (int r = 1; r <= 10; ++r) {
        page += "<tr>";
        for (int c = 1; c <= 4; ++c)
            page += "<td>" + QByteArray::number(r * c) + "</td>";
        page += "</tr>\r\n";
    }
    return page + "</table>\r\n</body>\r\n</html>\r\n";
}

// With `page` given, it is written into the fresh HOME and the program is
// started with its path, as a user opens a page from the command line.
std::optional<Launch> launch(const char* side, const QString& program, const QString& openAction = {},
                             const QByteArray& page = {})
{
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "%s: no temporary HOME\n", side);
        return std::nullopt;
    }
    const QString runtime = home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString report = home.filePath(QStringLiteral("report"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys())
        if (key.startsWith(QLatin1String("XDG_")) || key.startsWith(QLatin1String("STARTUP_PROBE_")))
            env.remove(key);
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(STARTUP_PROBE_PATH));
    env.insert(QStringLiteral("STARTUP_PROBE_REPORT"), report);
    if (!openAction.isEmpty())
        env.insert(QStringLiteral("STARTUP_PROBE_OPEN"), openAction);

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(program);
    if (!page.isEmpty()) {
        const QString path = home.filePath(QStringLiteral("strona.html"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", side, qPrintable(path));
            return std::nullopt;
        }
        process.setArguments({path});
    }
    process.setWorkingDirectory(home.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    const qint64 started = nowNs();
    process.start();
    const bool finished = process.waitForFinished(240000);
    const QByteArray output = process.readAll();
    if (!finished) {
        process.kill();
        process.waitForFinished(10000);
    }
    QFile file(report);
    std::map<std::string, std::string> fields;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            const int space = line.indexOf(' ');
            if (space > 0)
                fields[line.left(space).toStdString()] = line.mid(space + 1).toStdString();
        }
    }
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
        && fields.count("main_window_ns") && fields.count("idle_ns");
    if (!ok) {
        std::fprintf(stderr, "%s did not start and report (%s, exit %d)%s%s\n", side,
                     finished ? "finished" : "timed out", process.exitCode(),
                     fields.count("error") ? ": " : "", fields.count("error") ? fields["error"].c_str() : "");
        std::fprintf(stderr, "%s\n", output.right(4000).constData());
        return std::nullopt;
    }
    const auto ms = [&](const char* key, qint64 from) {
        const qint64 at = fields.count(key) ? std::stoll(fields[key]) : 0;
        return at ? double(at - from) / 1e6 : 0.0;
    };
    Launch l;
    l.firstWindowMs = ms("first_window_ns", started);
    l.mainWindowMs = ms("main_window_ns", started);
    l.idleMs = ms("idle_ns", started);
    l.mainCpuMs = std::stod(fields["main_cpu_ns"]) / 1e6;
    l.cpuMs = std::stod(fields["cpu_ns"]) / 1e6;
    l.rssMb = std::stod(fields["rss_kb"]) / 1024.0;
    l.hwmMb = std::stod(fields["hwm_kb"]) / 1024.0;
    if (!openAction.isEmpty()) {
        if (!fields.count("open_start_ns") || !fields.count("open_done_ns")) {
            std::fprintf(stderr, "%s: the opening was not reported\n", side);
            return std::nullopt;
        }
        const qint64 start = std::stoll(fields["open_start_ns"]);
        l.openWindowMs = ms("open_window_ns", start);
        l.openLoadedMs = ms("open_loaded_ns", start);
        l.openMs = ms("open_done_ns", start);
        l.openCpuMs = fields.count("open_cpu_ns") ? std::stod(fields["open_cpu_ns"]) / 1e6 : 0;
    }
    return l;
}

struct Figure {
    double median = 0;
    double min = 0;
    double max = 0;
};

Figure figure(const std::vector<Launch>& runs, double Launch::*field)
{
    std::vector<double> v;
    for (const Launch& l : runs)
        v.push_back(l.*field);
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

const char* met(bool yes) { return yes ? "met" : "NOT met"; }

// kestrune's start-up and empty window against the bare window's.
bool startupRounds(const QString& ours, const QString& bare, int rounds)
{
    std::vector<Launch> ourRuns;
    std::vector<Launch> bareRuns;
    for (int r = 0; r < rounds; ++r) {
        // Each side goes first in every other round.
        for (int turn = 0; turn < 2; ++turn) {
            const bool oursNow = (r + turn) % 2 == 0;
            const auto l = oursNow ? launch("kestrune", ours) : launch("the bare window", bare);
            if (!l)
                return false;
            (oursNow ? ourRuns : bareRuns).push_back(*l);
        }
    }

    const Figure oursFirst = figure(ourRuns, &Launch::firstWindowMs);
    const Figure oursPainted = figure(ourRuns, &Launch::mainWindowMs);
    const Figure oursIdle = figure(ourRuns, &Launch::idleMs);
    const Figure barePainted = figure(bareRuns, &Launch::mainWindowMs);
    const Figure bareIdle = figure(bareRuns, &Launch::idleMs);
    std::printf("BENCH startup first window on screen: kestrune %.0f ms (%.0f-%.0f); bare QScintilla %.0f ms (%.0f-%.0f)\n",
                oursFirst.median, oursFirst.min, oursFirst.max, barePainted.median, barePainted.min, barePainted.max);
    std::printf("BENCH startup main window painted: kestrune %.0f ms (%.0f-%.0f); bare QScintilla %.0f ms (%.0f-%.0f)\n",
                oursPainted.median, oursPainted.min, oursPainted.max, barePainted.median, barePainted.min,
                barePainted.max);
    const double timeRatio = oursIdle.median / bareIdle.median;
    std::printf("BENCH startup main window painted and idle: kestrune %.0f ms (%.0f-%.0f); bare QScintilla %.0f ms "
                "(%.0f-%.0f); %.2f times\n",
                oursIdle.median, oursIdle.min, oursIdle.max, bareIdle.median, bareIdle.min, bareIdle.max, timeRatio);
    std::printf("      goal: within 2 times the bare window: %s\n", met(timeRatio <= 2.0));
    // CPU time says the same without the other programs' share of the
    // machine in it.
    const Figure oursMainCpu = figure(ourRuns, &Launch::mainCpuMs);
    const Figure bareMainCpu = figure(bareRuns, &Launch::mainCpuMs);
    const Figure oursCpu = figure(ourRuns, &Launch::cpuMs);
    const Figure bareCpu = figure(bareRuns, &Launch::cpuMs);
    std::printf("BENCH startup CPU time until idle, main thread: kestrune %.0f ms (%.0f-%.0f); bare QScintilla %.0f ms "
                "(%.0f-%.0f); %.2f times\n",
                oursMainCpu.median, oursMainCpu.min, oursMainCpu.max, bareMainCpu.median, bareMainCpu.min,
                bareMainCpu.max, oursMainCpu.median / bareMainCpu.median);
    std::printf("BENCH startup CPU time until idle, all threads: kestrune %.0f ms; bare QScintilla %.0f ms; %.2f times\n",
                oursCpu.median, bareCpu.median, oursCpu.median / bareCpu.median);

    const Figure oursRss = figure(ourRuns, &Launch::rssMb);
    const Figure oursHwm = figure(ourRuns, &Launch::hwmMb);
    const Figure bareRss = figure(bareRuns, &Launch::rssMb);
    const Figure bareHwm = figure(bareRuns, &Launch::hwmMb);
    const double memoryRatio = oursRss.median / bareRss.median;
    std::printf("BENCH startup resident memory of the empty window once idle: kestrune %.1f MB (peak %.1f MB); bare "
                "QScintilla %.1f MB (peak %.1f MB); %.2f times\n",
                oursRss.median, oursHwm.median, bareRss.median, bareHwm.median, memoryRatio);
    std::printf("      goal: within 2.5 times the bare window: %s\n", met(memoryRatio <= 2.5));
    std::fflush(stdout);
    return true;
}

// The first help window or the first preview of a fresh program, once it is
// idle; with another program given, its launches alternate with ours.
struct Opening {
    const char* what; // as the BENCH lines name it
    const char* whose; // for a side's failure
    QString action; // what the probe presses or clicks
    QByteArray page; // opened at the start, if any
};

bool firstOpening(const Opening& o, const QString& ours, const QString& against, int rounds)
{
    std::vector<Launch> oursRuns;
    std::vector<Launch> otherRuns;
    const std::string otherSide = std::string("the other kestrune's ") + o.whose;
    const std::string ourSide = std::string("kestrune's ") + o.whose;
    for (int r = 0; r < rounds; ++r) {
        for (int turn = 0; turn < (against.isEmpty() ? 1 : 2); ++turn) {
            const bool oursNow = against.isEmpty() || (r + turn) % 2 == 0;
            const auto l = oursNow ? launch(ourSide.c_str(), ours, o.action, o.page)
                                   : launch(otherSide.c_str(), against, o.action, o.page);
            if (!l)
                return false;
            (oursNow ? oursRuns : otherRuns).push_back(*l);
        }
    }
    const auto print = [&](const char* who, const std::vector<Launch>& runs) {
        const Figure window = figure(runs, &Launch::openWindowMs);
        std::printf("BENCH startup %s%s to its window painted: %.0f ms (%.0f-%.0f)\n", o.what, who, window.median,
                    window.min, window.max);
        const Figure loaded = figure(runs, &Launch::openLoadedMs);
        std::printf("BENCH startup %s%s to its page loaded: %.0f ms (%.0f-%.0f)\n", o.what, who, loaded.median,
                    loaded.min, loaded.max);
        const Figure done = figure(runs, &Launch::openMs);
        std::printf("BENCH startup %s%s to its page loaded, painted and idle: %.0f ms (%.0f-%.0f) over %d launches\n",
                    o.what, who, done.median, done.min, done.max, rounds);
        // Processor time says it without the rest of the machine's load.
        const Figure cpu = figure(runs, &Launch::openCpuMs);
        std::printf("BENCH startup %s%s, CPU time of the program and its browser processes: %.0f ms (%.0f-%.0f)\n",
                    o.what, who, cpu.median, cpu.min, cpu.max);
        return done;
    };
    const Figure done = print("", oursRuns);
    std::printf("      goal: within a second: %s\n", met(done.median <= 1000));
    if (!against.isEmpty()) {
        const std::string who = " of " + against.toStdString();
        const Figure other = print(who.c_str(), otherRuns);
        std::printf("BENCH startup %s: %.2f times the other's\n", o.what, done.median / other.median);
    }
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 7;
    bool helpOnly = false;
    QString against;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help-only")
            helpOnly = true;
        else if (i + 1 < argc && arg == "--rounds")
            rounds = std::max(1, QByteArray(argv[++i]).toInt());
        else if (i + 1 < argc && arg == "--against")
            against = QString::fromLocal8Bit(argv[++i]);
    }

    const QString ours = QStringLiteral(KESTRUNE_PATH);
    const QString bare = QStringLiteral(STARTUP_BARE_PATH);
    const QByteArray platform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM") : "xcb";
    std::printf("BENCH startup on %s%s%s, %d alternating launches of each side, a fresh HOME each\n",
                platform.constData(), qEnvironmentVariableIsSet("DISPLAY") ? " with DISPLAY " : "",
                qgetenv("DISPLAY").constData(), rounds);
    std::fflush(stdout);

    if (!helpOnly && !startupRounds(ours, bare, rounds))
        return 1;
    const int openRounds = helpOnly ? rounds : std::max(3, rounds / 2);
    if (!firstOpening({"first help (F1)", "help", QStringLiteral("Pomoc2"), {}}, ours, against, openRounds))
        return 1;
    // The page opened at the start, then its tab "Przeglądanie" clicked.
    return firstOpening({"first preview (its tab clicked)", "preview", QStringLiteral("tab:tbs_preview"), previewPage()},
                        ours, against, openRounds)
        ? 0
        : 1;
}
