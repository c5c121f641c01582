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
// Each round runs every side once on the page as opened, the one going first
// turning from round to round; the figures are their medians.
//
// A bare QsciScintilla with QsciLexerHTML makes the same replacements too,
// match by match inside one undo action, its caret and view left where they
// were, on the same clock: the cost of the widget and its lexer alone, which
// the ratio against sed cannot go below.

#include "bench/documents/generated_page.h"
#include "bench/documents/untilidle.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QByteArrayMatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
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

using Sci = QsciScintillaBase;

// Where `needle` (ASCII) starts in `text`, one match after another; without
// case, ASCII letters match either case, as sed's "I" flag does under LC_ALL=C.
QList<qsizetype> occurrences(QByteArrayView text, const QByteArray& needle, bool matchCase)
{
    QList<qsizetype> at;
    if (matchCase) {
        const QByteArrayMatcher matcher(needle);
        for (qsizetype i = matcher.indexIn(text, 0); i >= 0; i = matcher.indexIn(text, i + needle.size()))
            at << i;
        return at;
    }
    const char first = needle[0];
    const char other = QChar::fromLatin1(first).isUpper() ? char(QChar::toLower(uchar(first)))
                                                          : char(QChar::toUpper(uchar(first)));
    for (qsizetype i = 0; i + needle.size() <= text.size();) {
        // The nearer of the two cases; the second is looked for only up to the first.
        const auto* a = static_cast<const char*>(std::memchr(text.data() + i, first, std::size_t(text.size() - i)));
        const qsizetype limit = a ? a - text.data() : text.size();
        const auto* b = static_cast<const char*>(std::memchr(text.data() + i, other, std::size_t(limit - i)));
        const qsizetype c = b ? b - text.data() : limit;
        if (c >= text.size())
            break;
        if (c + needle.size() <= text.size()
            && QByteArrayView(text.data() + c, needle.size()).compare(needle, Qt::CaseInsensitive) == 0) {
            at << c;
            i = c + needle.size();
        } else {
            i = c + 1;
        }
    }
    return at;
}

// The bare widget's replace-all, timed from the start of the search until
// the view is quiet and painted.
double replaceBare(QsciScintilla& bare, const QByteArray& what, const QByteArray& with, bool matchCase)
{
    UntilIdle settled(bare.viewport());
    // The view stays where it was, and no match may lie in it: a paint is
    // asked for so that the clock always ends with one.
    bare.viewport()->update();
    QElapsedTimer t;
    t.start();
    const auto* data = reinterpret_cast<const char*>(bare.SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
    const QList<qsizetype> at = occurrences(QByteArrayView(data, bare.SendScintilla(Sci::SCI_GETLENGTH)), what,
                                            matchCase);
    long shift = 0;
    bare.SendScintilla(Sci::SCI_BEGINUNDOACTION);
    for (const qsizetype i : at) {
        bare.SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(i + shift), long(i + shift + what.size()));
        bare.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(with.size()), with.constData());
        shift += long(with.size() - what.size());
    }
    bare.SendScintilla(Sci::SCI_ENDUNDOACTION);
    if (!settled.wait())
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

    // Both editors are shown at once, at the same size: the bare one at the side.
    QsciScintilla bare;
    bare.setUtf8(true);
    bare.setLexer(new QsciLexerHTML(&bare));
    // Before-edit notices only, as our editor asks: QScintilla's handling of
    // the others counts characters from the start of the text on every edit.
    bare.SendScintilla(Sci::SCI_SETMODEVENTMASK, Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE);
    bare.resize(1000, 700);
    bare.move(editor.x() + editor.width(), editor.y());
    bare.show();
    const QByteArray pageBytes = page.toUtf8();
    bare.SendScintilla(Sci::SCI_SETTEXT, pageBytes.constData());
    bare.viewport()->update();
    {
        UntilIdle settled(bare.viewport());
        settled.wait();
    }

    int rc = 0;
    for (const Options& o : {Options {"default options (case not matched)", {}, "s/strona/witryna/gI"},
                             Options {"case matched", DocumentEditor::MatchCase, "s/strona/witryna/g"}}) {
        std::vector<double> ours, theirs, widget;
        int count = 0;
        bool same = true, undone = true, measured = true, bareSame = true;
        for (int round = 0; round < Rounds && measured; ++round) {
            QString oursText, bareText;
            double sedMs = -1, bareMs = -1;
            const auto runOurs = [&] {
                // A page as opened, as a user's replace-all finds it: a round
                // after an undo would find the lexer's line states already
                // set, which makes its restyling cheaper.
                editor.loadText(page);
                editor.setCaret(1, 1);
                // A paint to wait for, should the view already stand there.
                viewport->update();
                {
                    UntilIdle settled(viewport);
                    settled.wait();
                }
                QElapsedTimer t;
                UntilIdle settled(viewport);
                viewport->update();
                t.start();
                count = editor.replaceAll(what, with, o.flags);
                measured = settled.wait() && measured;
                ours.push_back(double(t.nsecsElapsed()) / 1e6);
                oursText = editor.text();
                editor.undo();
                undone = undone && editor.text() == page;
            };
            const auto runSed = [&] { sedMs = timeSed(input, output, o.sedScript); };
            const auto runBare = [&] {
                bare.SendScintilla(Sci::SCI_SETTEXT, pageBytes.constData());
                bare.SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
                bare.SendScintilla(Sci::SCI_GOTOPOS, 0ul);
                // A paint to wait for, should the view already stand there.
                bare.viewport()->update();
                {
                    UntilIdle settled(bare.viewport());
                    settled.wait();
                }
                bareMs = replaceBare(bare, what.toUtf8(), with.toUtf8(), o.flags & DocumentEditor::MatchCase);
                bareText = bare.text();
                bare.SendScintilla(Sci::SCI_UNDO);
                bareSame = bareSame && bare.text() == page;
            };
            // The side going first turns from round to round.
            const std::function<void()> sides[] = {runOurs, runSed, runBare};
            for (int k = 0; k < 3; ++k)
                sides[(k + round) % 3]();
            if (sedMs < 0) {
                std::fprintf(stderr, "sed failed\n");
                measured = false;
                break;
            }
            theirs.push_back(sedMs);
            QFile out(output);
            const QByteArray sedOut = out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
            same = same && !sedOut.isEmpty() && sedOut == oursText.toUtf8();
            if (bareMs < 0) {
                measured = false;
                break;
            }
            widget.push_back(bareMs);
            bareSame = bareSame && bareText.toUtf8() == sedOut;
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
        if (!bareSame) {
            std::printf("      replace-all, %s, bare QsciScintilla: its result differs from sed's or its undo did not "
                        "restore the page, not compared\n",
                        o.what);
            rc = 1;
            continue;
        }
        const double w = median(widget);
        std::printf("BENCH documents replace-all, %s, bare QsciScintilla: %.1f ms; sed %.1f ms; ratio %.2f; "
                    "ours against bare %.2f\n",
                    o.what, w, b, b / w, w / a);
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
