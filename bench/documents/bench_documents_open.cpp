// Opening a large page through the documents (read, detect the encoding,
// decode, highlight, first paint) beside a careful bare load of the same file
// into a QsciScintilla with QsciLexerHTML (undo off, room allocated, the
// file's UTF-8 appended as it is); saving it through the documents (text,
// line ends, encoding, QSaveFile) beside a bare QSaveFile write of the same
// bytes; and the memory peak of each open, each in a fresh process.
//
//     bench_documents_open [page.html ...]
//
// Without arguments the 20 MB page of bench_documents is written in UTF-8,
// and in code page 1250, so opening it takes the detection path and saving
// converts its six letters. A file given is read by the bare side in the form
// it is in (UTF-16 or UTF-8 by their marks or bytes, ISO 8859-2 by its
// letters, else code page 1250), picked once before the rounds: a UTF-8 file
// goes to the editor byte for byte, any other is decoded and made UTF-8. Opens are timed until the work they queued has run and the
// editor has painted. A save is timed from the command until the file is in
// place, the work it queued has run and the tab has painted unmodified,
// after one letter typed in the page's middle; the bare write gets the bytes
// our save wrote, and the two saves take turns going first. Before the
// rounds, the text our open shows must be the file's, and the file our save
// wrote must be the edited text. Rounds alternate which side goes first;
// the figures are their medians.

#include "bench/common/procstatus.h"
#include "bench/documents/benchhost.h"
#include "bench/documents/generated_page.h"
#include "bench/documents/untilidle.h"
#include "editor/documents/documents.h"
#include "editor/text/documenteditor.h"
#include "editor/text/sciview.h"
#include "platform/core/codec.h"
#include "platform/core/textfile.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Rounds = 7;
constexpr int PeakRounds = 3;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

const char* met(bool yes) { return yes ? "met" : "NOT met"; }

// Each open is shown in its own window of this size.
constexpr QSize WindowSize(900, 700);

// How the bare side decodes a file, picked before the rounds so its clock
// holds what a plain load of a file of known encoding does.
enum class Reading { Cp1250,
                     Iso,
                     Utf8,
                     Utf16LE,
                     Utf16BE };

Reading readingOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return Reading::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return Reading::Utf16BE;
    if (Codec::looksUtf8(bytes))
        return Reading::Utf8;
    return Codec::hasIsoLetters(bytes) ? Reading::Iso : Reading::Cp1250;
}

const char* readingName(Reading r)
{
    switch (r) {
    case Reading::Cp1250: return "code page 1250";
    case Reading::Iso: return "ISO 8859-2";
    case Reading::Utf8: return "UTF-8";
    case Reading::Utf16LE: return "UTF-16LE";
    case Reading::Utf16BE: return "UTF-16BE";
    }
    return "?";
}

QString bareDecode(const QByteArray& bytes, Reading r)
{
    switch (r) {
    case Reading::Cp1250: return Codec::decode1250(bytes);
    // The letters moved to where code page 1250 has them, as the editor reads it.
    case Reading::Iso: return Codec::decode1250(Codec::isoToCp1250(bytes));
    // The decoders drop the byte order mark, as the editor does.
    case Reading::Utf8: return QStringDecoder(QStringDecoder::Utf8)(bytes);
    case Reading::Utf16LE: return QStringDecoder(QStringDecoder::Utf16LE)(bytes);
    case Reading::Utf16BE: return QStringDecoder(QStringDecoder::Utf16BE)(bytes);
    }
    return {};
}

// The bytes a careful bare window hands QScintilla: a UTF-8 file's own (past
// its mark), any other's made UTF-8.
QByteArray bareUtf8(QByteArray bytes, Reading r)
{
    if (r != Reading::Utf8)
        return bareDecode(bytes, r).toUtf8();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return bytes;
}

// Undo off (nothing to undo in a page just read), room for the text and a
// little more (the first keys copy nothing), the bytes appended with their length.
void carefulLoad(QsciScintilla& editor, const QByteArray& utf8)
{
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    editor.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(utf8.size() + 64 * 1024 + utf8.size() / 64));
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
}

bool settle(QWidget* viewport)
{
    UntilIdle settled(viewport);
    return settled.wait();
}

// The viewport of any of our editors, made or not yet.
bool isEditorViewport(QObject* o)
{
    return o->parent() && qobject_cast<SciView*>(o->parent())
        && static_cast<SciView*>(o->parent())->viewport() == o;
}

double bareLoad(const QString& path, Reading reading)
{
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerHTML(&editor));
    editor.resize(WindowSize);
    editor.show();
    if (!settle(editor.viewport()))
        return -1;
    UntilIdle settled(editor.viewport());
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    carefulLoad(editor, bareUtf8(f.readAll(), reading));
    if (!settled.wait())
        return -1;
    return ms(t);
}

struct Ours {
    double open = -1;
    double save = -1;
    // Asked for by the check before the rounds: the text as opened, and as saved.
    QString opened, edited;
};

// Before either save: the file our last save replaced, which is let go in
// the background, is gone, and the file system's journal holds nothing
// either side left, so that neither sync pays for the other's work.
void quietDisk(const QString& path)
{
    QThreadPool::globalInstance()->waitForDone();
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::syncfs(folder);
        ::close(folder);
    }
}

// Opens the page, types one letter in its middle as a user would before
// saving, and saves it; `beside` runs just before the save or just after it,
// so the two saves take turns going first.
Ours ours(const QString& path, bool saveToo, const std::function<void()>& beside = {}, bool besideFirst = false,
          bool keepTexts = false)
{
    BenchHost host;
    Documents docs(host);
    host.tabs.resize(WindowSize);
    host.tabs.show();
    Ours r;
    if (!settle(&host.tabs))
        return r;
    QElapsedTimer t;
    {
        UntilIdle settled(isEditorViewport);
        t.start();
        docs.OpenDocument(path);
        if (!settled.wait())
            return r;
        r.open = ms(t);
    }
    DocumentEditor* editor = docs.currentEditor();
    if (!editor)
        return Ours {};
    if (keepTexts)
        r.opened = editor->text();
    if (!saveToo)
        return r;
    {
        UntilIdle settled(UntilIdle::viewportOf(editor->focusProxy()));
        editor->setCaret(editor->lineCount() / 2, 1);
        editor->replaceSelection(QStringLiteral("ż"));
        if (!settled.wait() || !editor->isModified())
            return r;
    }
    if (beside && besideFirst)
        beside();
    quietDisk(path);
    // From the command to the file in place and the tab painted unmodified.
    QWidget* tabBar = host.tabs.tabBar();
    bool saved = false;
    double took = -1;
    {
        UntilIdle settled(tabBar);
        t.restart();
        saved = docs.SaveDocument();
        if (saved && settled.wait())
            took = ms(t);
    }
    if (saved && took >= 0 && !editor->isModified())
        r.save = took;
    if (keepTexts)
        r.edited = editor->text();
    if (beside && !besideFirst)
        beside();
    return r;
}

double bareWrite(const QString& path, const QByteArray& bytes)
{
    QElapsedTimer t;
    t.start();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return -1;
    return ms(t);
}

// --- Memory peaks, each in a process of its own ---

// In the child: one open, then the process's peak resident size.
int peakChild(const QString& side, const QString& path, Reading reading)
{
    bool ok = false;
    if (side == QLatin1String("ours")) {
        BenchHost host;
        Documents docs(host);
        host.tabs.resize(WindowSize);
        host.tabs.show();
        settle(&host.tabs);
        UntilIdle settled(isEditorViewport);
        docs.OpenDocument(path);
        ok = settled.wait();
        std::printf("PEAK %ld\n", procStatusKb("VmHWM"));
    } else {
        QsciScintilla editor;
        editor.setUtf8(true);
        editor.setLexer(new QsciLexerHTML(&editor));
        editor.resize(WindowSize);
        editor.show();
        settle(editor.viewport());
        UntilIdle settled(editor.viewport());
        QFile f(path);
        ok = f.open(QIODevice::ReadOnly);
        carefulLoad(editor, bareUtf8(f.readAll(), reading));
        ok = settled.wait() && ok;
        std::printf("PEAK %ld\n", procStatusKb("VmHWM"));
    }
    std::fflush(stdout);
    return ok ? 0 : 1;
}

// Megabytes, or -1 when the child failed.
double peakOf(const QString& side, const QString& path, Reading reading)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), side, path, QString::number(int(reading))});
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    const QByteArray out = child.readAllStandardOutput();
    const qsizetype at = out.lastIndexOf("PEAK ");
    if (at < 0)
        return -1;
    bool ok = false;
    const long kb = out.mid(at + 5).trimmed().toLong(&ok);
    return ok && kb > 0 ? double(kb) / 1024.0 : -1;
}

bool run(const QString& name, const QString& path)
{
    const QByteArray original = TextFile::readBytes(path).value_or(QByteArray());
    const double megabytes = double(original.size()) / (1024.0 * 1024.0);
    const Reading reading = readingOf(original);
    // One save first, unmeasured: its bytes are what the bare side writes.
    // The open must show the file's text, the save write the edited one (in
    // either code page: a save may convert the six letters).
    TextFile::writeBytes(path, original);
    const Ours check = ours(path, true, {}, false, true);
    const QByteArray saved = TextFile::readBytes(path).value_or(QByteArray());
    // The editor's form of a file: LF line ends, the final line break ending
    // the last line.
    const auto editorForm = [&](const QByteArray& bytes, bool iso = false) {
        QString text = DocumentEditor::normaliseLineEnds(iso ? Codec::decodeIso88592(bytes) : bareDecode(bytes, reading));
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text;
    };
    if (check.opened.isEmpty() || DocumentEditor::normaliseLineEnds(check.opened) != editorForm(original)) {
        std::printf("      open %s: the text opened is not the file's as the bare side reads it (%s); no "
                    "comparison\n",
                    qPrintable(name), readingName(reading));
        return false;
    }
    if (check.edited.size() != check.opened.size() + 1
        || (editorForm(saved) != DocumentEditor::normaliseLineEnds(check.edited)
            && editorForm(saved, true) != DocumentEditor::normaliseLineEnds(check.edited))) {
        std::printf("      save %s: the file saved is not the edited text; no comparison\n", qPrintable(name));
        return false;
    }
    // Both saves replace a file of the page's size in the same folder, from
    // the first round on; both go through QSaveFile's sync and rename.
    const QString barePath = path + QStringLiteral(".bare");
    TextFile::writeBytes(barePath, saved);
    std::vector<double> open, bare, save, write;
    bool measured = !saved.isEmpty();
    for (int i = 0; i < Rounds && measured; ++i) {
        // Every round starts from the file as it was; the bare load goes
        // first in every other round.
        TextFile::writeBytes(path, original);
        double b = i % 2 == 0 ? bareLoad(path, reading) : -1;
        double w = -1;
        const Ours o = ours(
            path, true,
            [&] {
                quietDisk(barePath);
                w = bareWrite(barePath, saved);
            },
            i % 2 == 1);
        // The same bytes on both sides, or the comparison is void.
        const bool same = TextFile::readBytes(path).value_or(QByteArray()) == saved;
        if (i % 2 == 1) {
            TextFile::writeBytes(path, original);
            b = bareLoad(path, reading);
        }
        measured = b >= 0 && o.open >= 0 && o.save >= 0 && w >= 0 && same;
        bare.push_back(b);
        open.push_back(o.open);
        save.push_back(o.save);
        write.push_back(w);
    }
    QFile::remove(barePath);
    TextFile::writeBytes(path, original);
    if (!measured) {
        std::printf("      open and save %s: comparison could not be made\n", qPrintable(name));
        return false;
    }
    const double o = median(open), b = median(bare), s = median(save), w = median(write);
    std::printf("BENCH documents open %s (%.1f MB, %s): ours %.1f ms; careful bare load %.1f ms; ratio %.2f\n",
                qPrintable(name), megabytes, readingName(reading), o, b, b / o);
    std::printf("      goal: within 1.05 times the careful bare window (ratio at least %.2f): %s\n", 1.0 / 1.05,
                met(b / o >= 1.0 / 1.05));
    std::printf("BENCH documents save %s (%.1f MB): ours %.1f ms; bare QSaveFile write %.1f ms; ratio %.2f\n",
                qPrintable(name), megabytes, s, w, w / s);
    std::printf("      goal: ratio at least 0.75: %s; medians of %d rounds taking turns to go first, one letter "
                "typed before each save\n",
                met(w / s >= 0.75), Rounds);

    std::vector<double> oursPeak, barePeak;
    for (int i = 0; i < PeakRounds && measured; ++i) {
        // Each side first in every other round.
        double b = -1, p = -1;
        if (i % 2 == 0) {
            b = peakOf(QStringLiteral("bare"), path, reading);
            p = peakOf(QStringLiteral("ours"), path, reading);
        } else {
            p = peakOf(QStringLiteral("ours"), path, reading);
            b = peakOf(QStringLiteral("bare"), path, reading);
        }
        measured = b > 0 && p > 0;
        barePeak.push_back(b);
        oursPeak.push_back(p);
    }
    if (!measured) {
        std::printf("      open peak memory %s: comparison could not be made\n", qPrintable(name));
        return false;
    }
    const double op = median(oursPeak), bp = median(barePeak);
    std::printf("BENCH documents open peak memory %s (%.1f MB): ours %.1f MB; bare window %.1f MB; ratio %.2f\n",
                qPrintable(name), megabytes, op, bp, bp / op);
    std::printf("      goal: within 1.1 times the bare peak (ratio at least %.2f): %s; each open in a fresh "
                "process\n",
                1.0 / 1.1, met(bp / op >= 1.0 / 1.1));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 4 && args.at(0) == QLatin1String("--peak"))
        return peakChild(args.at(1), args.at(2), Reading(args.at(3).toInt()));
    QTemporaryDir scratch;
    if (args.isEmpty()) {
        const QString page = BenchPage::generatePage(20 * 1024 * 1024);
        bool ok = true;
        for (const bool utf8 : {true, false}) {
            const QString path = scratch.filePath(utf8 ? QStringLiteral("strona-utf8.html") : QStringLiteral("strona.html"));
            if (!TextFile::writeBytes(path, utf8 ? page.toUtf8() : Codec::encode1250(page))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            ok = run(QStringLiteral("generated page"), path) && ok;
        }
        return ok ? 0 : 1;
    }
    // A copy, so the files given are never rewritten.
    bool ok = true;
    for (const QString& given : args) {
        const auto bytes = TextFile::readBytes(given);
        const QString path = scratch.filePath(QFileInfo(given).fileName());
        if (!bytes || !TextFile::writeBytes(path, *bytes)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(given));
            return 1;
        }
        ok = run(given, path) && ok;
    }
    return ok ? 0 : 1;
}
