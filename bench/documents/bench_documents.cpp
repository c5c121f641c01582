// Loading a large page into DocumentEditor with the web highlighter, beside
// a careful bare QsciScintilla with a plain QsciLexerHTML (undo off, room
// allocated, the same UTF-8 bytes appended), and
// keys typed into both, in the same run.
//
//     bench_documents [--only=load|keys|aids] [--size=MB] [page.html ...]
//
// Without pages a 20 MB and an 80 MB HTML/PHP page are generated (--size:
// one page of that many MB); --only runs one part: the load, the keys beside
// the bare editor, or the keys with the typing aids on and off. Every
// clock runs from handing over the text (or the key) until the work it
// queued has run and the view has painted again; both editors are shown at
// the same size, rounds alternate between the sides (each going first every
// other round) and the side about to type has the focus. Keys report the
// 99th percentile and the longest of the wall time, and the main thread's
// CPU time (the machine may be shared: CPU time is what the key cost us),
// over 2,000 keys a side and placing, so that the 99th percentile is one of
// many keys rather than the second longest; and the first key after the
// load on its own, which pays for what the load left undone.
// The typing aids type one table cell per round, fifty rounds a side, each
// cell undone after its round outside the clock: the 99th percentile is
// then read from 2050 keys a side, which a few preempted keys cannot decide,
// and every round types into the same line.

#include "bench/common/quietservices.h"
#include "bench/documents/generated_page.h"
#include "bench/documents/untilidle.h"
#include "editor/documents/insertion.h"
#include "editor/services/editorservices.h"
#include "editor/services/settings.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"
#include "editor/typing/typingaids.h"
#include "platform/core/datapaths.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The bare side gets Qt's plain widget interface for accessibility, as our
// editor's views do while no assistive technology listens: QScintilla's own
// counts the characters from the start of the text on every caret move.
QAccessibleInterface* plainAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QsciScintilla") && object && object->isWidgetType() && !QAccessible::isActive())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    return nullptr;
}

// Set when a measurement could not be made; the run then exits non-zero.
bool g_failed = false;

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

double longest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

const char* met(bool yes) { return yes ? "met" : "NOT met"; }

void settle(QWidget* viewport)
{
    UntilIdle settled(viewport);
    if (!settled.wait())
        g_failed = true;
}

// The side about to type gets the focus as a user's click would give it,
// outside the clock: its window active, its caret shown.
void focus(QWidget* view)
{
    view->window()->activateWindow();
    view->setFocus(Qt::OtherFocusReason);
    settle(UntilIdle::viewportOf(view));
}

QWidget* viewportOf(DocumentEditor& e) { return UntilIdle::viewportOf(e.focusProxy()); }
QWidget* viewportOf(QsciScintilla& e) { return e.viewport(); }

// Both sides get the bytes an opened page hands the editor: UTF-8, LF line ends.
double loadOurs(const QByteArray& utf8, Highlighters& highlighters)
{
    DocumentEditor editor;
    highlighters.apply(&editor, HighlighterKind::Web);
    editor.resize(900, 700);
    editor.show();
    settle(viewportOf(editor));
    // Ours lets go of its bytes: a copy of its own, made before the clock.
    QByteArray bytes(utf8.constData(), utf8.size());
    UntilIdle settled(viewportOf(editor));
    QElapsedTimer t;
    t.start();
    editor.loadUtf8(std::move(bytes));
    if (!settled.wait())
        g_failed = true;
    return double(t.nsecsElapsed()) / 1e6;
}

// The careful bare window: undo off, room allocated, the bytes appended.
double loadBare(const QByteArray& utf8)
{
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerHTML(&editor));
    editor.resize(900, 700);
    editor.show();
    settle(viewportOf(editor));
    UntilIdle settled(viewportOf(editor));
    QElapsedTimer t;
    t.start();
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    editor.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(utf8.size() + 64 * 1024 + utf8.size() / 64));
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    if (!settled.wait())
        g_failed = true;
    return double(t.nsecsElapsed()) / 1e6;
}

struct KeyTimes {
    std::vector<double> wall;
    std::vector<double> cpu;
};

// One key, from the press until the editor is quiet and painted.
void typeKey(QWidget* target, QWidget* viewport, QChar c, KeyTimes& out)
{
    UntilIdle settled(viewport);
    const double cpu = threadCpuMs();
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
    if (!settled.wait()) {
        g_failed = true;
        return;
    }
    out.wall.push_back(double(t.nsecsElapsed()) / 1e6);
    out.cpu.push_back(threadCpuMs() - cpu);
}

struct Place {
    const char* what;
    TextPos pos;
};

// The same letters at the same place of the same page, in our editor and in
// a bare one, round by round in turn.
void keystrokes(const QString& name, const QString& page, Highlighters& highlighters, const Place& place,
                double cpuGoal)
{
    DocumentEditor ours;
    highlighters.apply(&ours, HighlighterKind::Web);
    ours.resize(900, 700);
    ours.show();
    ours.loadText(page);
    ours.setCaret(place.pos);
    ours.ensureCaretVisible();
    ours.setFocus();
    settle(viewportOf(ours));

    QsciScintilla bare;
    bare.setUtf8(true);
    bare.setLexer(new QsciLexerHTML(&bare));
    bare.resize(900, 700);
    bare.show();
    bare.setText(page);
    // The room our editor leaves after a loaded text (DocumentEditor::loadText):
    // without it the bare side's first key copies the whole page into a
    // larger buffer (a second or more at 80 MB), which ours never does, and
    // the longest keys compared would tell nothing.
    const qsizetype bytes = bare.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    bare.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(bytes + 64 * 1024 + bytes / 64));
    // QScintilla's handling of the after-edit notices counts characters from
    // the start of the text on every edit (its accessibility bridge); our
    // editor asks for the before-edit notices only, and the bare side gets
    // the same, so both do the same editing work for a key.
    bare.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                       QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE);
    // The same place: the line's start, then as many characters right.
    bare.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, place.pos.line - 1);
    for (int i = 1; i < place.pos.column; ++i)
        bare.SendScintilla(QsciScintillaBase::SCI_CHARRIGHT);
    bare.ensureCursorVisible();
    settle(viewportOf(bare));

    KeyTimes o, b;
    // A hundred rounds of twenty keys a side: 2,000 keys, whose 99th
    // percentile is the 21st longest.
    constexpr int Rounds = 100;
    constexpr int KeysPerRound = 20;
    // After each round, outside the clock, the keys typed are taken out
    // again the same way on both sides, so every round types into the same
    // line (a line grown by every round would make the later keys dearer).
    auto typeRound = [&](QWidget* target, QsciScintilla* sci, QWidget* viewport, KeyTimes& out) {
        focus(target);
        const long start = sci->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        for (int k = 0; k < KeysPerRound; ++k)
            typeKey(target, viewport, QChar(u'a' + k % 26), out);
        const long end = sci->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        UntilIdle settled(viewport);
        sci->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
        sci->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(start));
        if (end - start != KeysPerRound || !settled.wait())
            g_failed = true;
    };
    auto* oursView = qobject_cast<QsciScintilla*>(ours.focusProxy());
    if (!oursView) {
        std::printf("      keystroke %s %s: the editor's view is not there\n", place.what, qPrintable(name));
        g_failed = true;
        return;
    }
    auto typeOurs = [&] { typeRound(oursView, oursView, viewportOf(ours), o); };
    auto typeBare = [&] { typeRound(&bare, &bare, viewportOf(bare), b); };
    // Either side goes first every other round.
    for (int round = 0; round < Rounds && !g_failed; ++round) {
        if (round % 2 == 0) {
            typeOurs();
            typeBare();
        } else {
            typeBare();
            typeOurs();
        }
    }
    if (o.wall.empty() || b.wall.empty() || g_failed) {
        std::printf("      keystroke %s %s: comparison could not be made\n", place.what, qPrintable(name));
        g_failed = true;
        return;
    }
    const double op = percentile(o.wall, 0.99), bp = percentile(b.wall, 0.99);
    const double ol = longest(o.wall), bl = longest(b.wall);
    const double oc = percentile(o.cpu, 0.99), bc = percentile(b.cpu, 0.99);
    std::printf("BENCH documents keystroke %s p99 %s: ours %.2f ms; bare QsciScintilla %.2f ms; ratio %.2f\n",
                place.what, qPrintable(name), op, bp, bp / op);
    std::printf("      goal: within 1.25 times the bare p99 (ratio at least 0.80): %s\n", met(bp / op >= 0.8));
    std::printf("BENCH documents keystroke %s longest %s: ours %.2f ms; bare QsciScintilla %.2f ms; ratio %.2f\n",
                place.what, qPrintable(name), ol, bl, bl / ol);
    std::printf("      goal: within 2 times the bare longest key (ratio at least 0.50): %s\n", met(bl / ol >= 0.5));
    std::printf("BENCH documents keystroke %s main-thread CPU p99 %s: ours %.2f ms; bare QsciScintilla %.2f ms; "
                "ratio %.2f\n",
                place.what, qPrintable(name), oc, bc, bc / oc);
    std::printf("      goal: ours at most %.0f ms: %s; p50 wall ours %.2f ms, bare %.2f ms; %zu keys a side\n", cpuGoal,
                met(oc <= cpuGoal), percentile(o.wall, 0.5), percentile(b.wall, 0.5), o.wall.size());
    // Each side's first key is its first after the load.
    std::printf("      first key after the load %s %s: ours %.2f ms (CPU %.2f ms), bare %.2f ms (CPU %.2f ms)\n",
                place.what, qPrintable(name), o.wall.front(), o.cpu.front(), b.wall.front(), b.cpu.front());
}

// What the typing aids ask of the editor: the program's own insertion.
class BenchServices : public QuietServices {
public:
    DocumentEditor* editor = nullptr;
    void InsertText(const QString& text) override { Insertion::InsertText({editor, {}, nullptr, nullptr, {}}, text); }
    DocumentEditor* CurrentEditor() override { return editor; }
};

// An editor with tag and quote closing and attribute completion on or off,
// with the PHP hint's strip under it as the main window has it: showing the
// hint makes room in the same window, it opens no window of its own.
struct AidedEditor {
    BenchServices services;
    std::unique_ptr<TypingAids> typing;
    QWidget window;
    DocumentEditor editor;

    AidedEditor(const QString& page, Highlighters& highlighters, TextPos at, bool aids)
    {
        static const QStringList php = {"", "Napisy", "int strlen(string str)", "Zwraca długość napisu."};
        services.settings().CloseTags = aids;
        services.settings().CloseQuotes = aids;
        services.settings().AttributeProposals = aids;
        typing = std::make_unique<TypingAids>(services, []() -> const QStringList& { return php; });
        services.editor = &editor;
        typing->attach(&editor);
        highlighters.apply(&editor, HighlighterKind::Web);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(&editor, 1);
        layout->addWidget(typing->hintPanel());
        window.resize(900, 700);
        window.show();
        editor.loadText(page);
        editor.setCaret(at);
        editor.ensureCaretVisible();
        editor.setFocus();
        settle(viewportOf(editor));
    }
    ~AidedEditor() { typing->release(&editor); }
};

// A table cell with an attribute and a PHP call typed in the middle of the
// page, with the typing aids on and off, round by round in turn.
void typedCell(const QString& name, const QString& page, Highlighters& highlighters, TextPos at)
{
    AidedEditor on(page, highlighters, at, true);
    AidedEditor off(page, highlighters, at, false);
    const QString keys = QStringLiteral("<td width=\"50\">x<?php echo strlen($s); ?>");
    const QString line = on.editor.line(at.line);
    KeyTimes withAids, without;
    // The keys that show and hide the PHP hint, each side's on its own.
    struct HintKeys {
        KeyTimes open, close;
    } hintOn, hintOff;
    auto type = [&](AidedEditor& side, KeyTimes& out, HintKeys& hint) {
        focus(side.editor.focusProxy());
        for (QChar c : keys) {
            const std::size_t before = out.wall.size();
            typeKey(side.editor.focusProxy(), viewportOf(side.editor), c, out);
            if (out.wall.size() == before || (c != u'(' && c != u')'))
                continue;
            KeyTimes& k = c == u'(' ? hint.open : hint.close;
            k.wall.push_back(out.wall.back());
            k.cpu.push_back(out.cpu.back());
        }
        side.editor.hideCompletion();
        // Outside the clock, the cell is taken back, so every round types
        // the same keys into the same line (a line grown by every round
        // would make the later keys dearer than the first).
        for (int steps = 0; side.editor.canUndo() && steps < 1000; ++steps)
            side.editor.undo();
        if (side.editor.line(at.line) != line) {
            std::printf("      keystroke with typing aids %s: the typed cell could not be undone\n", qPrintable(name));
            g_failed = true;
        }
        side.editor.setCaret(at);
        side.editor.ensureCaretVisible();
    };
    // Fifty rounds: the 99th percentile is then the 21st longest of 2050
    // keys a side. On a loaded machine a few dozen keys of either side are
    // preempted, some for tens of milliseconds, and with ten rounds (the 5th
    // longest of 410) the side that happened to get more of them decided
    // the ratio. A round is a few tens of milliseconds, and either side
    // goes first every other round, so a busy moment falls on both.
    constexpr int Rounds = 50;
    for (int round = 0; round < Rounds && !g_failed; ++round) {
        if (round % 2 == 0) {
            type(on, withAids, hintOn);
            type(off, without, hintOff);
        } else {
            type(off, without, hintOff);
            type(on, withAids, hintOn);
        }
    }
    if (withAids.wall.empty() || without.wall.empty() || g_failed) {
        std::printf("      keystroke with typing aids %s: comparison could not be made\n", qPrintable(name));
        g_failed = true;
        return;
    }
    const double on99 = percentile(withAids.wall, 0.99), off99 = percentile(without.wall, 0.99);
    const double onCpu = percentile(withAids.cpu, 0.99), offCpu = percentile(without.cpu, 0.99);
    std::printf("BENCH documents keystroke with typing aids p99 %s: ours %.2f ms; aids off %.2f ms; ratio %.2f\n",
                qPrintable(name), on99, off99, off99 / on99);
    std::printf("BENCH documents keystroke with typing aids main-thread CPU p99 %s: ours %.2f ms; aids off %.2f ms; "
                "ratio %.2f\n",
                qPrintable(name), onCpu, offCpu, offCpu / onCpu);
    std::printf("      goal: aids on within 1.5 times aids off (ratio at least %.2f): wall %s, CPU %s\n", 1.0 / 1.5,
                met(off99 / on99 >= 1.0 / 1.5), met(offCpu / onCpu >= 1.0 / 1.5));
    // What the two keys cost, beside the median key of the same side.
    for (const auto& [what, hint, all] :
         {std::tuple {"on", &hintOn, &withAids}, std::tuple {"off", &hintOff, &without}}) {
        if (hint->open.wall.empty() || hint->close.wall.empty()) {
            std::printf("      PHP hint keys, aids %s %s: not typed\n", what, qPrintable(name));
            g_failed = true;
            continue;
        }
        std::printf("BENCH documents PHP hint keys, aids %s %s: \"(\" median %.2f ms, CPU %.2f ms; \")\" median "
                    "%.2f ms, CPU %.2f ms; every key median %.2f ms, CPU %.2f ms\n",
                    what, qPrintable(name), median(hint->open.wall), median(hint->open.cpu),
                    median(hint->close.wall), median(hint->close.cpu), median(all->wall), median(all->cpu));
    }
}

// The part --only chose; empty: all of them.
QString g_only;

bool runs(const char* part) { return g_only.isEmpty() || g_only == QLatin1String(part); }

void run(const QString& given, const QString& text, int loadRounds)
{
    Highlighters highlighters;
    const double megabytes = double(text.toUtf8().size()) / (1024.0 * 1024.0);
    const QString name = QStringLiteral("%1 (%2 MB)").arg(given).arg(megabytes, 0, 'f', 1);
    std::vector<double> ours;
    std::vector<double> bare;
    const QByteArray utf8 = runs("load") ? DocumentEditor::normaliseLineEnds(text).toUtf8() : QByteArray();
    // Each side first in every other round.
    for (int i = 0; i < loadRounds && runs("load"); ++i) {
        if (i % 2 == 0)
            bare.push_back(loadBare(utf8));
        ours.push_back(loadOurs(utf8, highlighters));
        if (i % 2 == 1)
            bare.push_back(loadBare(utf8));
    }
    if (runs("load")) {
        const double o = median(ours);
        const double b = median(bare);
        std::printf("BENCH documents load %s: ours %.1f ms; careful bare QsciScintilla %.1f ms; ratio %.2f\n",
                    qPrintable(name), o, b, b / o);
        std::printf("      goal: within 1.05 times the careful bare window (ratio at least %.2f): %s; medians of %d "
                    "alternating rounds\n",
                    1.0 / 1.05, met(b / o >= 1.0 / 1.05), loadRounds);
    }
    if (!runs("keys") && !runs("aids"))
        return;

    // Keys go into the editors' own form of the page (LF line ends), so both
    // hold the same bytes at the same place.
    const QString page = DocumentEditor::normaliseLineEnds(text);
    // In the middle of the page, and inside the style block nearest to it.
    int middle = 1, styleLine = 1;
    {
        DocumentEditor probe;
        probe.loadText(page);
        middle = probe.lineCount() / 2;
        styleLine = middle;
        for (int l = middle; l <= probe.lineCount(); ++l) {
            if (probe.line(l).startsWith(QStringLiteral("p.k"))) {
                styleLine = l;
                break;
            }
        }
    }
    const double cpuGoal = megabytes > 40 ? 16 : 8;
    for (const Place& place : {Place {"middle", TextPos {middle, 3}}, Place {"in a style block", TextPos {styleLine, 3}}})
        if (runs("keys"))
            keystrokes(name, page, highlighters, place, cpuGoal);
    if (runs("aids"))
        typedCell(name, page, highlighters, TextPos {middle, 1});
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Completion reads the tag definitions of the data folder beside the suite.
    ProgramDir::set(QStringLiteral(SUITE_DIR_PATH));
    {
        // After QScintilla's own factory, so this one is asked first.
        QsciScintilla first;
        QAccessible::installFactory(plainAccessible);
    }
    QStringList args;
    int size = 0;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--only=")))
            g_only = arg.mid(7);
        else if (arg.startsWith(QLatin1String("--size=")))
            size = arg.mid(7).toInt();
        else
            args << arg;
    }
    if ((!g_only.isEmpty() && !runs("load") && !runs("keys") && !runs("aids")) || size < 0) {
        std::fprintf(stderr, "usage: bench_documents [--only=load|keys|aids] [--size=MB] [page.html ...]\n");
        return 2;
    }
    if (args.isEmpty()) {
        const std::vector<int> sizes = size > 0 ? std::vector<int> {size} : std::vector<int> {20, 80};
        for (int megabytes : sizes)
            run(QStringLiteral("generated page"), BenchPage::generatePage(qsizetype(megabytes) * 1024 * 1024),
                megabytes > 40 ? 3 : 5);
        return g_failed ? 1 : 0;
    }
    for (const QString& path : args) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        run(path, QString::fromUtf8(f.readAll()), 5);
    }
    return g_failed ? 1 : 0;
}
