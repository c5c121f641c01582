// The CSV import beside a shell pipeline doing the same conversion: iconv to
// UTF-8, mawk writing the rows and cells, iconv back to code page 1250.
//
//     bench_tables [file.csv]
//
// Without an argument a 50,000-row, 10-column Windows-1250 file is written
// with ";" separators, Polish letters, empty fields and trailing separators.
// Ours is timed from OK until wynik.txt is written, the pipeline around the
// whole command; the rounds alternate which side goes first, the figures are
// their medians, and every round's two results must be byte-equal. While ours
// runs a 20 ms timer ticks, and the longest gap between its ticks is printed,
// then the time the editor takes to open the result, until the work the open
// queued has run and the editor has painted.

#include "bench/common/quietservices.h"
#include "bench/documents/benchhost.h"
#include "bench/documents/untilidle.h"
#include "editor/dialogs/common/filenameedit.h"
#include "editor/dialogs/tables/tabledialogs.h"
#include "editor/documents/documents.h"
#include "editor/services/editorservices.h"
#include "editor/services/settings.h"
#include "editor/text/sciview.h"
#include "platform/core/codec.h"
#include "platform/core/datapaths.h"
#include "platform/core/registrystore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// What the import asks of the editor: only openDocument is used.
class BenchServices : public QuietServices {
public:
    std::function<void(const QString&)> opened;
    void openDocument(const QString& path) override { opened(path); }
};

QByteArray generatedCsv()
{
    const QString words[] = {QStringLiteral("zażółć"), QStringLiteral("gęślą jaźń"), QStringLiteral("Łódź"),
                             QStringLiteral("źdźbło"), QStringLiteral("123,45"), QString(),
                             QStringLiteral("\"cytat; z separatorem\""), QStringLiteral("Świętokrzyskie")};
    QString text;
    for (int row = 0; row < 50000; ++row) {
        for (int col = 0; col < 10; ++col) {
            if (col)
                text += u';';
            text += words[(row * 7 + col * 3) % 8];
        }
        if (row % 3 == 0)
            text += u';'; // a trailing separator
        text += QStringLiteral("\r\n");
    }
    return Codec::encode1250(text);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* kMawk = R"(BEGIN { RS = "\r\n"; ORS = "\r\n" }
{
    print "   <TR>"
    s = $0
    if (substr(s, length(s)) != ";") s = s ";"
    n = split(s, cell, ";")
    for (i = 1; i < n; i++) print "       <TD>" cell[i] "</TD>"
    print "   </TR>"
})";

struct Ours {
    double ms = -1; // -1 when the import did not hand a result to the editor
    double longestGap = 0;
};

Ours runOurs(BenchServices& services, const QString& csv, const QString& result)
{
    QFile::remove(result);
    CsvImportDialog dialog(services);
    dialog.findChild<FileNameEdit*>(QStringLiteral("FilenameEdit1"))->setText(csv);
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    double longest = 0;
    bool done = false;
    QTimer ticks;
    ticks.setInterval(20);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (!done)
            longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    Ours r;
    services.opened = [&](const QString&) {
        r.ms = double(clock.nsecsElapsed()) / 1e6;
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        done = true;
    };
    ticks.start();
    clock.start();
    sinceTick.start();
    dialog.accept();
    ticks.stop();
    r.longestGap = longest;
    return r;
}

// -1 when the pipeline failed.
double runPeer(const QString& csv, const QString& out)
{
    QFile::remove(out);
    const QString command = QStringLiteral("iconv -f CP1250 -t UTF-8 '%1' | mawk \"$MAWK_PROGRAM\" | iconv -f UTF-8 -t CP1250 > '%2'")
                                .arg(csv, out);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MAWK_PROGRAM"), QString::fromLatin1(kMawk));
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    const bool finished = p.waitForFinished(-1);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "pipeline failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ProgramDir::set(dir.path());
    QDir().mkpath(DataPaths::temp());
    QString csv = dir.path() + QStringLiteral("/tabela.csv");
    if (argc > 1) {
        csv = QString::fromLocal8Bit(argv[1]);
    } else {
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly) || f.write(generatedCsv()) < 0)
            return 1;
    }
    const QString ours = DataPaths::temp(QStringLiteral("wynik.txt"));
    const QString peer = dir.path() + QStringLiteral("/peer.txt");
    BenchServices services;

    // Alternating rounds, each side first in every other one; the median of each.
    std::vector<double> oursMs, peerMs, gaps;
    QByteArray a;
    for (int round = 0; round < 5; ++round) {
        Ours o;
        double p = -1;
        if (round % 2 == 0) {
            o = runOurs(services, csv, ours);
            p = runPeer(csv, peer);
        } else {
            p = runPeer(csv, peer);
            o = runOurs(services, csv, ours);
        }
        if (o.ms < 0 || p < 0) {
            std::printf("BENCH tables csv-import: %s did not run; no comparison\n", o.ms < 0 ? "ours" : "iconv+mawk");
            return 1;
        }
        oursMs.push_back(o.ms);
        gaps.push_back(o.longestGap);
        peerMs.push_back(p);
        a = readAll(ours);
        const QByteArray b = readAll(peer);
        if (a.isEmpty() || a != b) {
            std::printf("BENCH tables csv-import: the results differ (ours %lld bytes, iconv+mawk %lld bytes)\n",
                        qlonglong(a.size()), qlonglong(b.size()));
            return 1;
        }
    }
    const double o = median(oursMs);
    const double p = median(peerMs);
    std::printf("BENCH tables csv-import: ours %.1f ms; iconv+mawk %.1f ms; ratio %.2f (%lld bytes, byte-equal)\n", o, p,
                p / o, qlonglong(a.size()));
    std::printf("      goal: ratio at least 0.33: %s\n", p / o >= 0.33 ? "met" : "NOT met");
    std::printf("BENCH tables csv-import longest gap between 20 ms ticks: %.1f ms (worst round %.1f ms)\n",
                median(gaps), *std::max_element(gaps.begin(), gaps.end()));
    std::printf("      goal: no gap over 100 ms in the median round: %s\n", median(gaps) <= 100 ? "met" : "NOT met");

    // Any of our editors' viewports, made by the open.
    const auto isEditorViewport = [](QObject* o) {
        auto* view = o->parent() ? qobject_cast<SciView*>(o->parent()) : nullptr;
        return view && view->viewport() == o;
    };
    std::vector<double> openMs;
    for (int round = 0; round < 3; ++round) {
        BenchHost host;
        Documents docs(host);
        host.tabs.resize(900, 700);
        host.tabs.show();
        {
            UntilIdle shown(&host.tabs);
            shown.wait();
        }
        UntilIdle settled(isEditorViewport);
        QElapsedTimer t;
        t.start();
        docs.OpenDocument(ours);
        if (!settled.wait() || !docs.currentEditor()) {
            std::printf("BENCH tables open wynik.txt as a document: the open did not finish\n");
            return 1;
        }
        openMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("BENCH tables open wynik.txt as a document: %.1f ms\n", median(openMs));
    return 0;
}
