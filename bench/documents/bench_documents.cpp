// Loading a large page into DocumentEditor with the web highlighter, beside
// a bare QsciScintilla with a plain QsciLexerHTML given the same text, and
// the time a keystroke in the middle of the page takes.
//
//     bench_documents [page.html ...]
//
// Without arguments a 20 MB HTML/PHP page is generated. Each load is timed
// from handing over the text to the first screen painted; both editors are
// shown at the same size.

#include "bench/common/quietservices.h"
#include "bench/documents/generated_page.h"
#include "editor/insertion.h"
#include "editor/services/editorservices.h"
#include "editor/services/settings.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "editor/typing/typingaids.h"
#include "platform/core/datapaths.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(p * double(v.size())));
    return v[i];
}

void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

double loadOurs(const QString& text, Highlighters& highlighters)
{
    DocumentEditor editor;
    highlighters.apply(&editor, HighlighterKind::Web);
    editor.resize(900, 700);
    editor.show();
    settle();
    QElapsedTimer t;
    t.start();
    editor.loadText(text);
    editor.repaint();
    settle();
    return double(t.nsecsElapsed()) / 1e6;
}

double loadBare(const QString& text)
{
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerHTML(&editor));
    editor.resize(900, 700);
    editor.show();
    settle();
    QElapsedTimer t;
    t.start();
    editor.setText(text);
    editor.repaint();
    settle();
    return double(t.nsecsElapsed()) / 1e6;
}

// Keys typed at a place: the time from the key to the screen painted again.
std::vector<double> keystrokes(const QString& text, Highlighters& highlighters, TextPos at)
{
    DocumentEditor editor;
    highlighters.apply(&editor, HighlighterKind::Web);
    editor.resize(900, 700);
    editor.show();
    editor.loadText(text);
    editor.setCaret(at);
    editor.ensureCaretVisible();
    editor.setFocus();
    settle();
    QWidget* target = editor.focusProxy();
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(target, char('a' + i % 26));
        target->repaint();
        settle();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return times;
}

// What the typing aids ask of the editor: the program's own insertion.
class BenchServices : public QuietServices {
public:
    DocumentEditor* editor = nullptr;
    void InsertText(const QString& text) override { Insertion::InsertText({editor, {}, nullptr, nullptr, {}}, text); }
    DocumentEditor* CurrentEditor() override { return editor; }
};

// A table cell with an attribute and a PHP call typed in the middle of the
// page, with the typing aids on or off.
std::vector<double> typedCell(const QString& text, Highlighters& highlighters, TextPos at, bool aids)
{
    static const QStringList php = {"", "Napisy", "int strlen(string str)", "Zwraca długość napisu."};
    BenchServices services;
    services.settings().CloseTags = aids;
    services.settings().CloseQuotes = aids;
    services.settings().AttributeProposals = aids;
    TypingAids typing(services, []() -> const QStringList& { return php; });
    DocumentEditor editor;
    services.editor = &editor;
    typing.attach(&editor);
    highlighters.apply(&editor, HighlighterKind::Web);
    editor.resize(900, 700);
    editor.show();
    editor.loadText(text);
    editor.setCaret(at);
    editor.ensureCaretVisible();
    editor.setFocus();
    settle();
    QWidget* target = editor.focusProxy();
    const QString keys = QStringLiteral("<td width=\"50\">x<?php echo strlen($s); ?>");
    std::vector<double> times;
    for (int round = 0; round < 10; ++round) {
        for (QChar c : keys) {
            QElapsedTimer t;
            t.start();
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
            target->repaint();
            settle();
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    typing.release(&editor);
    return times;
}

void run(const QString& name, const QString& text)
{
    Highlighters highlighters;
    const double megabytes = double(text.toUtf8().size()) / (1024.0 * 1024.0);
    std::vector<double> ours;
    std::vector<double> bare;
    for (int i = 0; i < 5; ++i) {
        bare.push_back(loadBare(text));
        ours.push_back(loadOurs(text, highlighters));
    }
    const double o = median(ours);
    const double b = median(bare);
    std::printf("BENCH documents load %s (%.1f MB): ours %.1f ms; bare QsciScintilla %.1f ms; ratio %.2f\n",
                qPrintable(name), megabytes, o, b, b / o);
    std::printf("      goal: ours within 1.3 times the bare load (ratio at least %.2f)\n", 1.0 / 1.3);

    // In the middle of the page, and inside the style block nearest to it.
    DocumentEditor probe;
    probe.loadText(text);
    const int middle = probe.lineCount() / 2;
    int styleLine = middle;
    for (int l = middle; l <= probe.lineCount(); ++l) {
        if (probe.line(l).startsWith(QStringLiteral("p.k"))) {
            styleLine = l;
            break;
        }
    }
    struct Place {
        const char* what;
        TextPos pos;
    };
    for (const Place& place : {Place {"middle", TextPos {middle, 3}}, Place {"in a style block", TextPos {styleLine, 3}}}) {
        const std::vector<double> times = keystrokes(text, highlighters, place.pos);
        const double p50 = percentile(times, 0.50);
        const double p99 = percentile(times, 0.99);
        std::printf("BENCH documents keystroke %s p99 %s: ours %.2f ms; goal 16 ms; ratio %.2f\n", place.what,
                    qPrintable(name), p99, 16.0 / p99);
        std::printf("      keystroke %s p50 %.2f ms, p99 %.2f ms over %zu keys\n", place.what, p50, p99, times.size());
    }

    // Tag and quote closing and attribute completion on, beside the same keys with them off.
    const double on = percentile(typedCell(text, highlighters, TextPos {middle, 1}, true), 0.99);
    const double off = percentile(typedCell(text, highlighters, TextPos {middle, 1}, false), 0.99);
    std::printf("BENCH documents keystroke with typing aids p99 %s: ours %.2f ms; aids off %.2f ms; ratio %.2f\n",
                qPrintable(name), on, off, off / on);
    std::printf("      goal: at most 16 ms and at most 1.5 times the aids-off p99 (ratio at least %.2f)\n", 1.0 / 1.5);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Completion reads the tag definitions of the data folder beside the suite.
    ProgramDir::set(QStringLiteral(SUITE_DIR_PATH));
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        run(QStringLiteral("generated page"), BenchPage::generatePage(20 * 1024 * 1024));
        return 0;
    }
    for (const QString& path : args) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        run(path, QString::fromUtf8(f.readAll()));
    }
    return 0;
}
