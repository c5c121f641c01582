// Replacing every occurrence of a word in a large page, in the editor holding
// it with the web highlighter, against GNU sed on the same page as a file.
//
//     bench_documents_replace [page.html ...]
//
// Without arguments the 20 MB generated page is used, "strona" replaced by
// "witryna", whole word off, once with the find window's default options
// (case not matched, against sed's "I" flag) and once with case matched. sed
// is timed around the whole command, so its start-up and file reading count;
// the editor's clock runs from the press of the button until every piece of
// work the replacement queued has run and the view has painted again.
// Rounds alternate between the two sides; the figures are their medians.

#include "bench/documents/generated_page.h"
#include "bench/documents/untilidle.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rounds = 3;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Options {
    const char* what;
    DocumentEditor::SearchFlags flags;
    const char* sedScript;
};

// -1 when sed failed; `out` then holds nothing.
double timeSed(const QString& input, const QString& output, const char* script)
{
    QProcess sed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    sed.setProcessEnvironment(env);
    sed.setStandardOutputFile(output);
    QElapsedTimer t;
    t.start();
    sed.start(QStringLiteral("sed"), {QStringLiteral("-e"), QString::fromLatin1(script), input});
    if (!sed.waitForFinished(600000) || sed.exitStatus() != QProcess::NormalExit || sed.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

int run(const QString& name, const QString& given)
{
    const QString what = QStringLiteral("strona");
    const QString with = QStringLiteral("witryna");
    const QString page = DocumentEditor::normaliseLineEnds(given);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("page.html"));
    const QString output = dir.filePath(QStringLiteral("out.html"));
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly) || f.write(page.toUtf8()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(input));
            return 1;
        }
    }

    Highlighters highlighters;
    DocumentEditor editor;
    highlighters.apply(&editor, HighlighterKind::Web);
    editor.resize(1000, 700);
    editor.show();
    editor.loadText(page);
    QWidget* viewport = UntilIdle::viewportOf(editor.focusProxy());
    {
        UntilIdle settled(viewport);
        settled.wait();
    }

    int rc = 0;
    for (const Options& o : {Options {"default options (case not matched)", {}, "s/strona/witryna/gI"},
                             Options {"case matched", DocumentEditor::MatchCase, "s/strona/witryna/g"}}) {
        std::vector<double> ours, theirs;
        int count = 0;
        bool same = true, undone = true, measured = true;
        for (int round = 0; round < Rounds && measured; ++round) {
            editor.setCaret(1, 1);
            {
                UntilIdle settled(viewport);
                settled.wait();
            }
            QElapsedTimer t;
            {
                UntilIdle settled(viewport);
                t.start();
                count = editor.replaceAll(what, with, o.flags);
                measured = settled.wait();
                ours.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            const double sed = timeSed(input, output, o.sedScript);
            if (sed < 0) {
                std::fprintf(stderr, "sed failed\n");
                measured = false;
                break;
            }
            theirs.push_back(sed);
            QFile out(output);
            same = same && out.open(QIODevice::ReadOnly) && out.readAll() == editor.text().toUtf8();
            editor.undo();
            undone = undone && editor.text() == page;
            if (!undone)
                editor.loadText(page);
        }
        std::printf("      %s, %s: %d replacements; results equal: %s; one undo restores the page: %s\n",
                    qPrintable(name), o.what, count, same ? "yes" : "NO", undone ? "yes" : "NO");
        if (!measured || !same || !undone || ours.empty()) {
            std::printf("      replace-all, %s: comparison could not be made\n", o.what);
            rc = 1;
            continue;
        }
        const double a = median(ours), b = median(theirs);
        std::printf("BENCH documents replace-all, %s: ours %.1f ms; sed %.1f ms; ratio %.2f\n", o.what, a, b, b / a);
        std::printf("      goal: ratio at least 0.33 (%s); medians of %d alternating rounds, ours %.1f-%.1f ms\n",
                    b / a >= 0.33 ? "met" : "not met", Rounds, *std::min_element(ours.begin(), ours.end()),
                    *std::max_element(ours.begin(), ours.end()));
    }
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return run(QStringLiteral("generated page"), BenchPage::generatePage(20 * 1024 * 1024));
    int rc = 0;
    for (const QString& path : args) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        rc |= run(path, QString::fromUtf8(f.readAll()));
    }
    return rc;
}
