// How the time of commands that walk the whole document grows with it: each
// command at three sizes a decade apart, the smallest chosen so the command
// takes at least 50 ms there (fixed costs then do not decide), in rounds
// that visit every size in turn: those asked (five unless told), and up to
// three times as many while they take under a minute in all. Each round
// gives a growth of its own from its own figures, and the median of those
// is the command's: a round's sizes run within seconds of each other, so a
// machine busier for a while weighs on both ends of that round's ratio.
// A round's figure for a size is the mean of as many runs as fill about a
// second (one run where one takes that long), as far as the runs and the
// making of their inputs fit in ten seconds: a single run of the smallest
// size is over in a few time slices and mostly misses what other programs
// take of the processor, while a run of the largest is stretched by all of
// it, so on a loaded machine single runs would show the load as growth.
// Growth is the time ratio over the size ratio
// between the largest and the smallest size: 1 for a command whose cost is
// linear, 10 for one that is quadratic. Sizes count the characters of a
// page (the bytes of a file or of the template update's input). The growth
// of the CPU time of the process (all threads) is printed beside it: it is
// what the command cost, whatever else the machine was running.
//
// Every size is measured with its memory already faulted in: freed memory
// stays with the process (no block is mapped afresh, nothing is given back),
// and each size runs once before its figures. Memory fresh from the system
// costs a page fault per page, which on a virtual machine is as dear as the
// work of many commands; the small sizes would find their pages already
// there and the large ones not, and the growth would tell how memory is
// faulted in rather than what the command does.
//
// Two controls of known shape run in every growth run, through the same
// sizes, rounds and memory as the commands: one exactly linear (three fresh
// copies of the page and a fixed amount of work per character), which must
// read within 0.9-1.1, and one whose work grows as n^1.1 (1.58 over the two
// decades), which must read above 1.3. A run whose controls read wrong says
// so and exits non-zero: its figures could not tell a linear command from
// a super-linear one.
//
//     bench_growth [--rounds=N] [--only=SUBSTRING]   (--only=control: the controls alone)
//
// The editor commands run in a DocumentEditor with the web highlighter, in
// a shown window on the offscreen platform; their clock stops when every
// piece of work they queued has run and the view has painted. Inputs are
// made before the clock starts. A command that cannot be run (it fails, or
// does not do its work) makes the exit status non-zero; time never does.

#include "bench/common/quietservices.h"
#include "bench/documents/generated_page.h"
#include "bench/documents/untilidle.h"
#include "editor/dialogs/common/filenameedit.h"
#include "editor/dialogs/tables/tabledialogs.h"
#include "editor/dialogs/tables/tablemarkup.h"
#include "editor/documents/insertion.h"
#include "editor/markup/markupcommands.h"
#include "editor/site/documentinfodialog.h"
#include "editor/site/linkscanner.h"
#include "editor/site/templateupdater.h"
#include "editor/tageditor/tageditor.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "ftp/common/connectionbook.h"
#include "ftp/common/transferqueue.h"
#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/inifile.h"
#include "platform/core/secretbox.h"
#include "pomrel/rtf/htmlexport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

constexpr double MinSmallestMs = 50;
// A size whose single run takes longer is measured once, not five times.
constexpr double OneRunOverMs = 20000;
// The largest size is skipped when the middle one predicts a run longer than
// this; growth is then read over the one decade measured.
constexpr double SkipLargestOverMs = 60000;
// How long the runs that make one round's figure for a size last together.
constexpr double SampleMs = 1000;
// And how long they may take with the making of their inputs: a command of a
// few milliseconds on a page that takes seconds to make and load would
// otherwise keep one command's figures running for twenty minutes.
constexpr double FigureWithInputsMs = 10000;
// Rounds past those asked run while all the rounds so far took less.
constexpr double MoreRoundsWithinMs = 60000;
constexpr double Goal = 1.3;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One command: prepare() makes the input of a size (untimed), run() is
// timed and says whether the command did its work.
struct Command {
    const char* name;
    qsizetype startBytes; // where the search for the smallest size begins
    qsizetype maxBytes; // the largest size the command accepts
    std::function<bool(qsizetype)> prepare;
    std::function<bool()> run;
    std::function<void()> release = [] {};
    // Whether the command did its work, asked after the clock stopped.
    std::function<bool()> check = [] { return true; };
};

class EditorServicesFor : public QuietServices {
public:
    explicit EditorServicesFor(DocumentEditor& editor)
        : m_editor(editor)
    {
    }
    DocumentEditor* CurrentEditor() override { return &m_editor; }
    // The main window's road, with the insertion options off: the caret
    // marker taken out and the caret put where it stood.
    void InsertText(const QString& text) override
    {
        Insertion::InsertText({&m_editor, {}, &m_lastInserted, nullptr, {}}, text);
    }

private:
    DocumentEditor& m_editor;
    QString m_lastInserted;
};

// A page inside the link scanner's strict grammar: paragraphs, each with a
// link of its own and one of ten images that exist in the bench's folder.
QString linkPage(qsizetype size, int* links)
{
    BenchPage::Random rng;
    QString page = QStringLiteral("<html>\r\n<head>\r\n<title>Strona testowa</title>\r\n</head>\r\n<body>\r\n");
    page.reserve(size + 1024);
    int n = 0;
    while (page.size() < size) {
        page += QStringLiteral("<p>Akapit %1 z tekstem i łączem <a href=\"strony/strona%2.html\">do strony</a> oraz "
                               "obrazkiem <img src=\"obrazek%3.gif\" width=\"%4\" height=\"%5\"> w środku.</p>\r\n")
                    .arg(n)
                    .arg(n)
                    .arg(rng.below(10))
                    .arg(20 + rng.below(300))
                    .arg(20 + rng.below(200));
        n += 1;
    }
    page += QStringLiteral("</body>\r\n</html>\r\n");
    *links = n;
    return page;
}

// An input file written a piece at a time, so that making it holds no copy
// of the whole file.
class PieceFile {
public:
    explicit PieceFile(const QString& path)
        : m_file(path)
    {
        m_ok = m_file.open(QIODevice::WriteOnly);
    }
    PieceFile& operator<<(const QByteArray& bytes)
    {
        m_buffer += bytes;
        m_size += bytes.size();
        if (m_buffer.size() >= 64 * 1024)
            flush();
        return *this;
    }
    qsizetype size() const { return m_size; }
    bool close()
    {
        flush();
        m_file.close();
        return m_ok;
    }

private:
    void flush()
    {
        m_ok = m_ok && m_file.write(m_buffer) == m_buffer.size();
        m_buffer.resize(0);
    }
    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_size = 0;
    bool m_ok = false;
};

struct Sizes {
    qsizetype bytes[3] = {};
    double ms[3] = {-1, -1, -1};
    double cpuMs[3] = {-1, -1, -1};
    int runs[3] = {};
    int runsPerRound[3] = {1, 1, 1};
    int fewestRuns[3] = {INT_MAX, INT_MAX, INT_MAX}; // in a round, when the inputs took too long
};

// User and system time of the whole process, in milliseconds.
double processCpuMs()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return (double(r.ru_utime.tv_sec) + double(r.ru_stime.tv_sec)) * 1e3
        + (double(r.ru_utime.tv_usec) + double(r.ru_stime.tv_usec)) / 1e3;
}

// The wall time of one run; its CPU time goes to *cpuMs when given.
double timeOnce(const Command& c, qsizetype bytes, bool* ok, double* cpuMs = nullptr)
{
    if (!c.prepare(bytes)) {
        *ok = false;
        return -1;
    }
    const double cpu = processCpuMs();
    QElapsedTimer t;
    t.start();
    *ok = c.run();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (cpuMs)
        *cpuMs = processCpuMs() - cpu;
    *ok = *ok && c.check();
    c.release();
    return ms;
}

// Freed memory stays with the process, in the heap, for the next run to
// find already faulted in: no block gets a mapping of its own (glibc maps
// those afresh for every allocation and unmaps them when freed), and the
// heap's top is never given back.
void keepFreedMemory()
{
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

// What the figures of a command say, and how its growth is judged.
struct Growth {
    bool measured = false;
    double wall = 0;
    double cpu = 0;
};

constexpr double Unbounded = 1e9;

struct Judgement {
    double low; // the growth must be above this
    double high; // and at most this
    const char* what; // "goal" or "control"
    bool held(double g) const { return g > low && g <= high; }
};

constexpr Judgement CommandGoal {0, Goal, "goal"};

Growth measure(const Command& c, int rounds, const Judgement& judged = CommandGoal)
{
    bool ok = true;
    // The smallest size: grown from the start until a run takes 50 ms, as
    // far as the largest size stays within what the command accepts.
    qsizetype smallest = c.startBytes;
    bool underMinimum = false;
    for (;;) {
        const double ms = timeOnce(c, smallest, &ok);
        if (!ok)
            break;
        // With a margin: a single first run is not the median of five.
        if (ms >= MinSmallestMs * 1.5)
            break;
        const double factor = std::clamp(MinSmallestMs * 2 / std::max(ms, 0.5), 1.5, 8.0);
        const qsizetype next = qsizetype(double(smallest) * factor);
        if (next * 100 > c.maxBytes) {
            smallest = std::max(c.startBytes, c.maxBytes / 100);
            underMinimum = true;
            break;
        }
        smallest = next;
    }
    if (!ok) {
        std::printf("      growth %s: the command could not be run\n", c.name);
        return {};
    }

    // The smallest size's median, grown again while it is under the
    // minimum; these runs only choose the size.
    Sizes s;
    for (;;) {
        std::vector<double> times;
        for (int r = 0; r < rounds; ++r) {
            const double ms = timeOnce(c, smallest, &ok);
            if (!ok) {
                std::printf("      growth %s: the command failed at %lld bytes\n", c.name, (long long)smallest);
                return {};
            }
            times.push_back(ms);
        }
        s.ms[0] = median(times);
        if (s.ms[0] >= MinSmallestMs || underMinimum)
            break;
        const qsizetype next
            = qsizetype(double(smallest) * std::clamp(MinSmallestMs * 1.5 / std::max(s.ms[0], 0.5), 1.5, 8.0));
        if (next * 100 > c.maxBytes) {
            underMinimum = true;
            break;
        }
        smallest = next;
    }
    // One run of the middle size says whether the largest is measured.
    int sizes = 3;
    for (int k = 0; k < 3; ++k)
        s.bytes[k] = smallest * qsizetype(std::pow(10, k));
    double expectedMs[3] = {s.ms[0], 0, 0};
    {
        const double ms = timeOnce(c, s.bytes[1], &ok);
        if (!ok) {
            std::printf("      growth %s: the command failed at %lld bytes\n", c.name, (long long)s.bytes[1]);
            return {};
        }
        expectedMs[1] = ms;
        expectedMs[2] = ms * (ms / s.ms[0]);
        if (expectedMs[2] > SkipLargestOverMs)
            sizes = 2;
    }
    for (int k = 0; k < sizes; ++k)
        s.runsPerRound[k] = std::max(1, int(std::ceil(SampleMs / std::max(expectedMs[k], 1.0))));
    // Each size once before its figures, the largest last: the memory of
    // every size is then faulted in.
    for (int k = 0; k < sizes; ++k) {
        timeOnce(c, s.bytes[k], &ok);
        if (!ok) {
            std::printf("      growth %s: the command failed at %lld bytes\n", c.name, (long long)s.bytes[k]);
            return {};
        }
    }
    // The figures: rounds that visit every size in turn, upwards and
    // downwards by turns, so a machine busier for a while weighs on each
    // size alike. A size whose run is very long runs no more rounds.
    std::vector<double> times[3];
    std::vector<double> cpuTimes[3];
    bool oneRun[3] = {};
    // Short rounds are run past the rounds asked, up to three times as many
    // while they fit in the time, so a command of a few seconds a round is
    // not judged on five moments of a busy machine.
    QElapsedTimer allRounds;
    allRounds.start();
    int roundsRun = 0;
    for (int r = 0; r < rounds || (r < 3 * rounds && double(allRounds.elapsed()) < MoreRoundsWithinMs); ++r) {
        ++roundsRun;
        for (int i = 0; i < sizes; ++i) {
            const int k = r % 2 ? sizes - 1 - i : i;
            if (oneRun[k])
                continue;
            double wall = 0;
            double cpu = 0;
            int n = 0;
            QElapsedTimer figure;
            figure.start();
            while (n < s.runsPerRound[k] && (n == 0 || double(figure.elapsed()) < FigureWithInputsMs)) {
                double runCpu = 0;
                wall += timeOnce(c, s.bytes[k], &ok, &runCpu);
                cpu += runCpu;
                ++n;
                if (!ok) {
                    std::printf("      growth %s: the command failed at %lld bytes\n", c.name, (long long)s.bytes[k]);
                    return {};
                }
            }
            times[k].push_back(wall / n);
            cpuTimes[k].push_back(cpu / n);
            s.fewestRuns[k] = std::min(s.fewestRuns[k], n);
            oneRun[k] = times[k].back() > OneRunOverMs;
        }
    }
    for (int k = 0; k < sizes; ++k) {
        s.ms[k] = median(times[k]);
        s.cpuMs[k] = median(cpuTimes[k]);
        s.runs[k] = int(times[k].size());
    }

    const int last = s.ms[2] >= 0 ? 2 : 1;
    const double sizeRatio = double(s.bytes[last]) / double(s.bytes[0]);
    // Each round's growth from that round's own figures, and the median of
    // those: the sizes of a round run within seconds of each other, so what
    // the machine was doing then weighs on both ends of the ratio. A size
    // measured in fewer rounds lends its median to the rest.
    const auto pairedGrowth = [&](const std::vector<double>* figures) {
        std::vector<double> perRound;
        for (int r = 0; r < roundsRun; ++r) {
            const auto at = [&](int k) {
                return r < int(figures[k].size()) ? figures[k][size_t(r)] : median(figures[k]);
            };
            perRound.push_back(at(last) / at(0) / sizeRatio);
        }
        return median(perRound);
    };
    Growth g;
    g.measured = true;
    g.wall = pairedGrowth(times);
    g.cpu = pairedGrowth(cpuTimes);
    std::printf("BENCH growth %s:", c.name);
    for (int k = 0; k <= last; ++k)
        std::printf("%s %.2f MB %.1f ms (CPU %.1f ms)", k ? "," : "", double(s.bytes[k]) / 1e6, s.ms[k], s.cpuMs[k]);
    std::printf("; growth %.2f; CPU growth %.2f\n", g.wall, g.cpu);
    const auto verdict = [&](double v) { return judged.held(v) ? "met" : "NOT met"; };
    char bounds[64];
    if (judged.low > 0 && judged.high < Unbounded)
        std::snprintf(bounds, sizeof bounds, "within %.1f-%.1f", judged.low, judged.high);
    else if (judged.low > 0)
        std::snprintf(bounds, sizeof bounds, "above %.1f", judged.low);
    else
        std::snprintf(bounds, sizeof bounds, "at most %.1f", judged.high);
    std::printf("      %s: growth %s: wall %s, CPU %s; the median of %d rounds' own growths; figures the medians of",
                judged.what, bounds, verdict(g.wall), verdict(g.cpu), roundsRun);
    for (int k = 0; k <= last; ++k)
        std::printf("%s %d", k ? "," : "", s.runs[k]);
    std::printf(" alternating rounds, each the mean of");
    for (int k = 0; k <= last; ++k) {
        if (s.fewestRuns[k] < s.runsPerRound[k])
            std::printf("%s %d-%d", k ? "," : "", s.fewestRuns[k], s.runsPerRound[k]);
        else
            std::printf("%s %d", k ? "," : "", s.runsPerRound[k]);
    }
    std::printf(" runs%s%s\n", last == 1 ? "; largest size skipped, it would take minutes (growth over one decade)" : "",
                underMinimum && s.ms[0] < MinSmallestMs ? "; the smallest size takes under 50 ms, the largest is what the command accepts" : "");
    std::fflush(stdout);
    return g;
}

// Work per character that takes the processor the same time wherever the
// character stands: a chain of multiplications, each waiting for the one
// before, over the text again and again until `steps` are done.
std::uint64_t chainedWork(const QString& text, long long steps)
{
    std::uint64_t h = 0x243F6A8885A308D3ull;
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    while (steps > 0 && n > 0) {
        const qsizetype stretch = qsizetype(std::min<long long>(steps, n));
        for (qsizetype i = 0; i < stretch; ++i)
            h = (h ^ units[i]) * 0x9E3779B97F4A7C15ull;
        steps -= stretch;
    }
    return h;
}

// The two controls: a page of `size` characters made before the clock; the
// run makes three fresh copies of it, held together as a command's copies
// are, and does chained work over the last copy: `StepsPerCharacter` a
// character for the linear one, that many times (n / 100,000)^0.1 for the
// other, whose time then grows as n^1.1.
struct Control {
    QString page;
    std::uint64_t result = 0;
    static constexpr int StepsPerCharacter = 48;

    bool prepare(qsizetype size)
    {
        page = QString(size, Qt::Uninitialized);
        BenchPage::Random rng;
        for (QChar& c : page)
            c = QChar(char16_t(u'a' + rng.below(26)));
        return true;
    }
    bool run(double exponent)
    {
        const qsizetype n = page.size();
        QString copies[3];
        for (QString& copy : copies)
            copy = QString(page.constData(), n);
        const double steps = double(StepsPerCharacter) * double(n) * std::pow(double(n) / 1e5, exponent - 1);
        result = chainedWork(copies[2], (long long)std::llround(steps));
        return copies[0].size() == n && copies[1].size() == n;
    }
    void release() { page = QString(); }
};

// Both controls, each judged; false when either read wrong or could not run.
bool controlsHold(int rounds, const char* when)
{
    Control control;
    const Command linear {"control: exactly linear", 20000, 100 * 1000 * 1000,
                          [&](qsizetype b) { return control.prepare(b); }, [&] { return control.run(1.0); },
                          [&] { control.release(); }, [&] { return control.result != 0; }};
    const Command superLinear {"control: n^1.1 (1.58 over two decades)", 20000, 100 * 1000 * 1000,
                               [&](qsizetype b) { return control.prepare(b); }, [&] { return control.run(1.1); },
                               [&] { control.release(); }, [&] { return control.result != 0; }};
    const Judgement linearReads {0.9, 1.1, "control"};
    const Judgement superReads {1.3, Unbounded, "control"};
    const Growth l = measure(linear, rounds, linearReads);
    const Growth s = measure(superLinear, rounds, superReads);
    const auto reads = [](const Growth& g, const Judgement& j) { return g.measured && j.held(g.wall) && j.held(g.cpu); };
    const bool right = reads(l, linearReads) && reads(s, superReads);
    if (!right)
        std::printf("      the controls %s read wrong: this run cannot tell a linear command from a mildly "
                    "super-linear one, and its growth figures do not count\n",
                    when);
    std::fflush(stdout);
    return right;
}

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 5;
    QString only;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--rounds=")))
            rounds = std::max(1, arg.mid(9).toInt());
        else if (arg.startsWith(QLatin1String("--only=")))
            only = arg.mid(7);
        else {
            std::fprintf(stderr, "usage: bench_growth [--rounds=N] [--only=SUBSTRING]\n");
            return 2;
        }
    }

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // The images the link page names, so document information finds sizes.
    for (int i = 0; i < 10; ++i) {
        QFile img(dir.filePath(QStringLiteral("obrazek%1.gif").arg(i)));
        if (!img.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write into %s\n", qPrintable(dir.path()));
            return 1;
        }
        img.write(QByteArray(1000 + i * 100, 'g'));
    }

    Highlighters highlighters;
    DocumentEditor editor;
    highlighters.apply(&editor, HighlighterKind::Web);
    editor.resize(1000, 700);
    editor.show();
    EditorServicesFor services(editor);
    MarkupCommands markup(services);
    QWidget* viewport = UntilIdle::viewportOf(editor.focusProxy());
    const auto settle = [&] {
        UntilIdle settled(viewport);
        return settled.wait();
    };
    // The page loaded and shown, the caret at its start, as a user finds it.
    qsizetype loadedLength = 0;
    const auto loadPage = [&](qsizetype bytes) {
        const QString page = DocumentEditor::normaliseLineEnds(BenchPage::generatePage(bytes));
        loadedLength = page.size();
        editor.setLineNumbersVisible(false);
        editor.loadText(page);
        editor.setCaret(1, 1);
        return settle();
    };
    // Runs an editor command and waits until the view is quiet again.
    const auto untilQuiet = [&](const std::function<bool()>& work) {
        UntilIdle settled(viewport);
        const bool ok = work();
        return settled.wait() && ok;
    };
    const auto emptyEditor = [&] {
        editor.loadText(QString());
        settle();
    };

    QString text;
    int expectedLinks = 0;
    std::unique_ptr<QTextDocument> rich;
    const QString queuePath = dir.filePath(QStringLiteral("kolejka.ftpq"));
    int queueRows = 0;

    std::vector<Command> commands;
    // Editor pages up to 100 MB: the page is held several times over
    // (loading, Scintilla's text and styles, the command's copies).
    constexpr qsizetype EditorMax = 100 * 1000 * 1000;
    const auto onPage = [&](const char* name, std::function<bool(qsizetype)> prepare, std::function<void()> work,
                            std::function<bool()> check) {
        commands.push_back({name, 100000, EditorMax, std::move(prepare),
                            [&, work] { return untilQuiet([&] { work(); return true; }); }, [&] {
                                QApplication::clipboard()->clear();
                                emptyEditor(); },
                            std::move(check)});
    };
    const auto selectedPage = [&](qsizetype b) { return loadPage(b) && (editor.selectAll(), true); };
    const auto onClipboard = [&](qsizetype b) {
        QApplication::clipboard()->setText(DocumentEditor::normaliseLineEnds(BenchPage::generatePage(b)));
        editor.loadText(QString());
        return settle();
    };
    onPage(
        "remove all tags (&Edycja)", loadPage, [&] { markup.run(QStringLiteral("usunwszystkieExecute")); },
        [&] { return !editor.isEmpty() && !editor.text().contains(u'<'); });
    onPage(
        "lines with breaks, whole page selected (&Edycja)", selectedPage,
        [&] { markup.run(QStringLiteral("naliniebrExecute")); },
        [&] { return editor.line(1).endsWith(QLatin1String("<BR>")) && editor.text().size() > loadedLength; });
    onPage(
        "paragraph with style, whole page selected (&Edycja)", selectedPage,
        [&] { markup.run(QStringLiteral("obejmijPExecute")); },
        [&] { return editor.line(1).startsWith(QLatin1String("<P style=")) && editor.text().size() > loadedLength; });
    onPage(
        "paste as a numbered list, the page on the clipboard (&Edycja)", onClipboard,
        [&] { markup.run(QStringLiteral("naliste1Execute")); },
        [&] { return editor.line(1) == QLatin1String("<OL>") && editor.lineCount() > 3; });
    onPage(
        "paste as a comment, the page on the clipboard (&Edycja)", onClipboard,
        [&] { markup.run(QStringLiteral("nakomenatrzExecute")); },
        [&] { return editor.line(1).startsWith(QLatin1String("<!--")) && editor.lineCount() > 3; });
    onPage(
        "line numbering on", loadPage, [&] { editor.setLineNumbersVisible(true); },
        [&] { return editor.lineNumbersVisible() && editor.gutterWidth() > 0; });
    int replaced = 0;
    onPage(
        "replace-all, default options", loadPage,
        [&] { replaced = editor.replaceAll(QStringLiteral("strona"), QStringLiteral("witryna"), {}); },
        [&] { return replaced > 0 && editor.text().size() == loadedLength + qsizetype(replaced); });
    // The tag editor panel on a page of its own, as the main window's left
    // panel holds it; F5 with the caret at the end of the page, after a tag.
    QWidget tagPanel;
    auto* tagColumn = new QVBoxLayout(&tagPanel);
    auto* tagBoxPanel = new QWidget(&tagPanel);
    auto* tagBoxRow = new QHBoxLayout(tagBoxPanel);
    auto* tagBox = new QComboBox(tagBoxPanel);
    tagBox->setEditable(true);
    tagBoxRow->addWidget(tagBox);
    tagColumn->addWidget(tagBoxPanel);
    TagEditor tagEditor(services, {&tagPanel, tagBoxPanel, tagBox, new QCheckBox(&tagPanel), new QCheckBox(&tagPanel), {}, {}});
    const QString lastTag = QStringLiteral("<img src=\"obrazek1.gif\" alt=\"koniec strony\">");
    onPage(
        "the tag editor's F5 at the end of a page",
        [&](qsizetype b) {
            const QString page
                = DocumentEditor::normaliseLineEnds(BenchPage::generatePage(b)) + QLatin1Char('\n') + lastTag;
            loadedLength = page.size();
            editor.setLineNumbersVisible(false);
            editor.loadText(page);
            editor.setCaretOffset(int(loadedLength));
            tagEditor.list()->clear();
            return settle();
        },
        [&] { tagEditor.editTagAction()->trigger(); },
        [&] {
            const auto src = tagEditor.list()->findItems(QStringLiteral("src"), Qt::MatchFixedString);
            return editor.selectedText() == lastTag && tagBox->currentText() == QLatin1String("IMG") && !src.isEmpty()
                && src.front()->text(1) == QLatin1String("obrazek1.gif");
        });
    constexpr qsizetype TextMax = 300 * 1000 * 1000;
    commands.push_back({"link scanner", 100000, TextMax,
                        [&](qsizetype b) {
                            text = linkPage(b, &expectedLinks);
                            return true;
                        },
                        [&] {
                            LinkScanner scanner;
                            scanner.parse(text);
                            // The title, a link for each paragraph, the ten images.
                            return scanner.symbols().size() == 1 + qsizetype(expectedLinks) + 10;
                        },
                        [&] { text.clear(); }});
    // What the user waits for: the dialog reads the saved page, lists what it
    // draws in and is shown with its list painted.
    const QString infoPage = dir.filePath(QStringLiteral("strona.html"));
    QuietServices infoServices;
    const auto showInfo = [&] {
        DocumentInfoDialog dialog(infoServices);
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        UntilIdle shown(list ? list->viewport() : nullptr);
        const bool loaded = dialog.load(infoPage);
        dialog.show();
        // The elements and the total row, the first sized from its file.
        return shown.wait() && loaded && list && list->topLevelItemCount() == expectedLinks + 1
            && list->topLevelItem(0)->text(1) != QLatin1String("0KB");
    };
    // The first dialog pays once for what it loads on first use; that run
    // would choose the smallest size unlike the runs that follow, so one is
    // shown before.
    bool infoWarm = false;
    commands.push_back({"document information", 100000, TextMax,
                        [&](qsizetype b) {
                            const auto write = [&](qsizetype size) {
                                const QByteArray bytes = linkPage(size, &expectedLinks).toUtf8();
                                QFile f(infoPage);
                                return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
                            };
                            if (!infoWarm && !(write(1000) && showInfo()))
                                return false;
                            infoWarm = true;
                            return write(b);
                        },
                        showInfo});
    // The files are made a little past the size asked; the reader refuses
    // any over its limit.
    // Up to 8 MiB: the largest ini file the reader is meant to take.
    constexpr qsizetype IniMax = std::min<qsizetype>(IniFile::kMaxBytes, qsizetype(8) << 20) * 9 / 10;
    commands.push_back({"reading a transfer queue (ini file)", 20000, IniMax,
                        [&](qsizetype b) {
                            PieceFile f(queuePath);
                            f << "[kolejka]\r\n";
                            for (int i = 0; f.size() < b; ++i) {
                                const QByteArray n = QByteArray::number(i);
                                f << n + ".zrodlo=/home/uzytkownik/strony/dział " + n + "/index.html\r\n" + n
                                        + ".cel=/public_html/dział " + n + "\r\n" + n + ".akcja=" + QByteArray::number(i % 2)
                                        + "\r\n";
                                queueRows = i + 1;
                            }
                            f << "count=" + QByteArray::number(queueRows) + "\r\n";
                            return f.close();
                        },
                        [&] { return QueueFile::load(queuePath).size() == queueRows; }});
    commands.push_back({"reading every key of an ini file one by one", 20000, IniMax,
                        [&](qsizetype b) {
                            PieceFile f(queuePath);
                            for (int i = 0; f.size() < b; ++i) {
                                f << "[serwer " + QByteArray::number(i) + "]\r\n";
                                for (int k = 0; k < 8; ++k)
                                    f << "klucz" + QByteArray::number(k) + "=wartość " + QByteArray::number(i * 8 + k) + "\r\n";
                                queueRows = i + 1;
                            }
                            return f.close();
                        },
                        [&] {
                            IniFile ini(queuePath);
                            qsizetype found = 0;
                            for (const QString& section : ini.sections())
                                for (const QString& key : ini.keys(section))
                                    found += !ini.readString(section, key).isEmpty();
                            return found == 8 * qsizetype(queueRows);
                        }});
    // sitepush's connection book: the connections window fills its list and
    // the last connection is opened for editing.
    SecretBox secrets(QStringLiteral("sitepush"), dir.filePath(QStringLiteral("klucz/secret.key")));
    const QString bookPath = dir.filePath(QStringLiteral("ftp_config.ini"));
    ConnectionBook book(bookPath, secrets);
    const auto writeBook = [&](qsizetype b) {
        PieceFile f(bookPath);
        f << "[konfiguracja]\r\nwersja=1\r\n";
        for (int i = 0; f.size() < b; ++i) {
            const QByteArray n = QByteArray::number(i);
            f << "[Serwer " + n + "]\r\nhost=ftp" + n + ".example.pl\r\nuser=uzytkownik" + n
                    + "\r\npass=hasło" + n + "\r\ndir=/public_html/dział " + n + "\r\npasv=" + QByteArray::number(i % 2)
                    + "\r\nport=" + QByteArray::number(21 + i % 3) + "\r\n";
            queueRows = i + 1;
        }
        return f.close();
    };
    commands.push_back({"reading a connection book: the list and the last connection", 20000, IniMax, writeBook,
                        [&] {
                            const QStringList names = book.names();
                            if (names.size() != queueRows)
                                return false;
                            const ConnectionEntry e = book.read(names.last(), {});
                            return e.host == QStringLiteral("ftp%1.example.pl").arg(queueRows - 1)
                                && e.password == QStringLiteral("hasło%1").arg(queueRows - 1);
                        }});
    // The book read before the clock starts; one connection changed and the
    // file written whole.
    std::unique_ptr<IniFile> openBook;
    const QString changedHost = QStringLiteral("zmieniony.example.pl");
    commands.push_back({"saving a connection book after one change", 20000, IniMax,
                        [&](qsizetype b) {
                            if (!writeBook(b))
                                return false;
                            openBook = std::make_unique<IniFile>(bookPath);
                            return openBook->readError().isEmpty();
                        },
                        [&] {
                            openBook->writeString(QStringLiteral("Serwer %1").arg(queueRows / 2), QStringLiteral("host"), changedHost);
                            return openBook->save();
                        },
                        [&] { openBook.reset(); },
                        [&] {
                            const IniFile saved(bookPath);
                            return saved.readString(QStringLiteral("Serwer %1").arg(queueRows / 2), QStringLiteral("host")) == changedHost
                                && saved.sections().size() == queueRows + 1;
                        }});
    // What the user waits for: the linked document read, updated and written
    // whole.
    QByteArray templateBytes;
    const QString linkedPath = dir.filePath(QStringLiteral("powiazany.html"));
    // The update holds a block of the document at a time, so it takes pages
    // up to a gigabyte, for its smallest size to come near 50 ms; past that
    // the disk's own flushing of that much decides.
    constexpr qsizetype TemplateMax = qsizetype(1000) * 1000 * 1000;
    // The page body: one generated mebibyte written over and over, so that
    // a large page is made without holding it several times over.
    QByteArray pageBody;
    commands.push_back({"HEADER/FOOTER update from the template", 100000, TemplateMax,
                        [&](qsizetype b) {
                            templateBytes = "<html>\r\n<!--HEADER--><div class=\"menu\"><a href=\"index.html\">Start</a>"
                                            "</div>\r\n<!--/HEADER-->\r\n%%treść%%\r\n<!--FOOTER--><p>Stopka "
                                            "2026</p>\r\n<!--/FOOTER-->\r\n</html>\r\n";
                            if (pageBody.isEmpty())
                                pageBody = DocumentEditor::normaliseLineEnds(BenchPage::generatePage(1 << 20)).toUtf8();
                            QFile f(linkedPath);
                            if (!f.open(QIODevice::WriteOnly)
                                || f.write("<html>\r\n<!--HEADER-->stary nagłówek<!--/HEADER-->\r\n") < 0)
                                return false;
                            for (qsizetype written = 0; written < b;) {
                                const QByteArrayView piece = QByteArrayView(pageBody).first(std::min(pageBody.size(), b - written));
                                if (f.write(piece.data(), piece.size()) != piece.size())
                                    return false;
                                written += piece.size();
                            }
                            // On disk before the clock starts: the update's own flush
                            // must not wait behind the writing of its input.
                            return f.write("\n<!--FOOTER-->stara stopka<!--/FOOTER-->\n</html>\n") > 0 && f.flush()
                                && ::fsync(f.handle()) == 0;
                        },
                        [&] {
                            const TemplateUpdater::Run r = TemplateUpdater::run(templateBytes, {linkedPath});
                            return r.outcome == TemplateUpdater::Run::Outcome::Done && r.written == 1;
                        },
                        [] {},
                        [&] {
                            QFile f(linkedPath);
                            if (!f.open(QIODevice::ReadOnly))
                                return false;
                            const QByteArray bytes = f.readAll();
                            return bytes.contains("Stopka 2026") && !bytes.contains("stara stopka");
                        }});
    // What the user waits for: from OK until the table is written to
    // wynik.txt and the editor is asked to open it (opening the result is
    // the open command's own cost, timed by bench_tables).
    int csvLines = 0;
    const QString csvPath = dir.filePath(QStringLiteral("tabela.csv"));
    ProgramDir::set(dir.path());
    QDir().mkpath(DataPaths::temp());
    const QString csvResult = DataPaths::temp(QStringLiteral("wynik.txt"));
    struct CsvServices : QuietServices {
        QStringList opened;
        void openDocument(const QString& path) override { opened << path; }
    } csvServices;
    const auto importCsv = [&] {
        CsvImportDialog dialog(csvServices);
        dialog.findChild<FileNameEdit*>(QStringLiteral("FilenameEdit1"))->setText(csvPath);
        dialog.accept();
        return csvServices.opened == QStringList {csvResult};
    };
    // One import before the first timed one, as for document information.
    bool csvWarm = false;
    commands.push_back({"CSV import as a table", 100000, TextMax,
                        [&](qsizetype b) {
                            QString csv;
                            csv.reserve(b + 200);
                            csvLines = 0;
                            for (int i = 0; csv.size() < b; ++i, ++csvLines)
                                csv += QStringLiteral("%1;Kowalski;Jan;ul. Łąkowa %2;00-%3;Wrocław;%4,50\r\n")
                                           .arg(i)
                                           .arg(i % 200)
                                           .arg(i % 1000, 3, 10, QLatin1Char('0'))
                                           .arg(i * 7);
                            const QByteArray bytes = Codec::encode1250(csv);
                            const auto write = [&](const QByteArray& data) {
                                QFile::remove(csvResult);
                                csvServices.opened.clear();
                                QFile f(csvPath);
                                return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
                            };
                            if (!csvWarm && !(write(bytes.left(100)) && importCsv()))
                                return false;
                            csvWarm = true;
                            return write(bytes);
                        },
                        [&] { return importCsv(); },
                        [] {},
                        [&] {
                            // A row for each line, each row's end on a line of its own;
                            // read a line at a time, the table being four times the file.
                            QFile f(csvResult);
                            if (!f.open(QIODevice::ReadOnly))
                                return false;
                            static const QByteArray rowEnd = "   </TR>\r\n";
                            char line[4096];
                            int rows = 0;
                            for (qint64 n; (n = f.readLine(line, sizeof line)) > 0;)
                                rows += QByteArrayView(line, n) == rowEnd;
                            return rows == csvLines;
                        }});
    commands.push_back({"pomrel HTML export", 20000, TextMax,
                        [&](qsizetype b) {
                            rich = std::make_unique<QTextDocument>();
                            QTextCursor cursor(rich.get());
                            BenchPage::Random rng;
                            static const char* const words[] = {"zażółć", "gęślą", "jaźń", "tekst", "akapit", "i", "w"};
                            for (qsizetype written = 0; written < b;) {
                                QTextCharFormat f;
                                f.setFontWeight(rng.below(4) == 0 ? QFont::Bold : QFont::Normal);
                                f.setFontItalic(rng.below(5) == 0);
                                f.setFontUnderline(rng.below(9) == 0);
                                f.setForeground(QColor::fromRgb(rng.below(4) == 0 ? 0xCC0000 : 0x000000));
                                QString run;
                                for (int w = 0, n = 1 + rng.below(12); w < n; ++w)
                                    run += QString::fromUtf8(words[rng.below(int(std::size(words)))]) + u' ';
                                cursor.insertText(run, f);
                                written += run.size();
                                if (rng.below(8) == 0) {
                                    QTextBlockFormat block;
                                    block.setAlignment(rng.below(3) == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
                                    cursor.insertBlock(block);
                                }
                            }
                            return true;
                        },
                        [&] {
                            HtmlExport exporter;
                            const QStringList lines = exporter.buildHtmlLines(*rich, Qt::black, QStringLiteral("Tytuł"));
                            return lines.size() > rich->blockCount();
                        },
                        [&] { rich.reset(); }});

    std::vector<const Command*> chosen;
    for (const Command& c : commands)
        if (only.isEmpty() || QString::fromUtf8(c.name).contains(only, Qt::CaseInsensitive))
            chosen.push_back(&c);
    // --only=control runs the controls alone.
    if (chosen.empty() && !QStringLiteral("control").contains(only, Qt::CaseInsensitive)) {
        std::fprintf(stderr, "no command matches %s\n", qPrintable(only));
        return 1;
    }
    // The controls before the commands and after them, so that both ends of
    // a long run are vouched for.
    bool controlsRight = controlsHold(rounds, "before the commands");
    int rc = 0;
    for (const Command* c : chosen)
        rc |= measure(*c, rounds).measured ? 0 : 1;
    controlsRight = controlsHold(rounds, "after the commands") && controlsRight;
    if (!controlsRight) {
        std::printf("      growth: the controls read wrong, so this run's figures say nothing\n");
        rc = 1;
    }
    return rc;
}
