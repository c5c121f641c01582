// Opening a large page through the documents (read, detect the encoding,
// decode, highlight, first paint) beside a bare load of the same file into a
// QsciScintilla with QsciLexerHTML; saving it through the documents (text,
// line ends, encoding, QSaveFile) beside a bare QSaveFile write of the same
// bytes.
//
//     bench_documents_open [page.html ...]
//
// Without arguments the 20 MB page of bench_documents is written in code page
// 1250, so opening it takes the detection path and saving converts its six
// letters.

#include "bench/documents/benchhost.h"
#include "bench/documents/generated_page.h"
#include "editor/documents.h"
#include "platform/core/codec.h"
#include "platform/core/textfile.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The best round of each: on a shared machine the others only add the
// neighbours' noise.
double best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double bareLoad(const QString& path)
{
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerHTML(&editor));
    editor.resize(900, 700);
    editor.show();
    settle();
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    editor.setText(Codec::decode1250(f.readAll()));
    editor.repaint();
    settle();
    return ms(t);
}

struct Ours {
    double open = 0;
    double save = 0;
};

Ours ours(const QString& path)
{
    BenchHost host;
    Documents docs(host);
    host.tabs.resize(900, 700);
    host.tabs.show();
    settle();
    Ours r;
    QElapsedTimer t;
    t.start();
    docs.OpenDocument(path);
    host.tabs.repaint();
    settle();
    r.open = ms(t);
    t.restart();
    docs.SaveDocument();
    r.save = ms(t);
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

void run(const QString& name, const QString& path)
{
    const QByteArray original = TextFile::readBytes(path).value_or(QByteArray());
    const double megabytes = double(original.size()) / (1024.0 * 1024.0);
    std::vector<double> open, bare, save, write;
    // Both saves replace a file of the page's size, from the first round on.
    TextFile::writeBytes(path + QStringLiteral(".bare"), original);
    for (int i = 0; i < 7; ++i) {
        // Every round starts from the file as it was.
        TextFile::writeBytes(path, original);
        bare.push_back(bareLoad(path));
        const Ours o = ours(path);
        open.push_back(o.open);
        save.push_back(o.save);
        const QByteArray written = TextFile::readBytes(path).value_or(QByteArray());
        write.push_back(bareWrite(path + QStringLiteral(".bare"), written));
    }
    QFile::remove(path + QStringLiteral(".bare"));
    TextFile::writeBytes(path, original);
    const double o = best(open), b = best(bare), s = best(save), w = best(write);
    std::printf("BENCH documents open %s (%.1f MB): ours %.1f ms; bare load %.1f ms; ratio %.2f\n", qPrintable(name),
                megabytes, o, b, b / o);
    std::printf("      goal: open within 1.3 times the bare load (ratio at least %.2f)\n", 1.0 / 1.3);
    std::printf("BENCH documents save %s (%.1f MB): ours %.1f ms; bare QSaveFile write %.1f ms; ratio %.2f\n",
                qPrintable(name), megabytes, s, w, w / s);
    std::printf("      goal: save within 2 times the bare write (ratio at least 0.50)\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTemporaryDir scratch;
    if (args.isEmpty()) {
        const QString path = scratch.filePath(QStringLiteral("strona.html"));
        if (!TextFile::writeBytes(path, Codec::encode1250(BenchPage::generatePage(20 * 1024 * 1024)))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        run(QStringLiteral("generated page"), path);
        return 0;
    }
    // A copy, so the files given are never rewritten.
    for (const QString& given : args) {
        const auto bytes = TextFile::readBytes(given);
        const QString path = scratch.filePath(QFileInfo(given).fileName());
        if (!bytes || !TextFile::writeBytes(path, *bytes)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(given));
            return 1;
        }
        run(given, path);
    }
    return 0;
}
