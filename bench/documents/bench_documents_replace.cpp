// Replacing every occurrence of a word in a large page, in the editor holding
// it with the web highlighter, against GNU sed on the same page as a file.
//
//     bench_documents_replace [page.html ...]
//
// Without arguments the 20 MB generated page is used, "strona" replaced by
// "witryna" (whole word off, case matched as sed matches it). sed is timed around the whole command, so its
// start-up and file reading count, as the editor's replacement counts from
// the press of the button to the last replacement.

#include "bench/documents/generated_page.h"
#include "editor/text/documenteditor.h"
#include "editor/text/highlighters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int run(const QString& name, const QString& given)
{
    const QString what = QStringLiteral("strona");
    const QString with = QStringLiteral("witryna");
    const QString page = DocumentEditor::normaliseLineEnds(given);

    Highlighters highlighters;
    DocumentEditor editor;
    highlighters.apply(&editor, HighlighterKind::Web);
    editor.resize(1000, 700);
    editor.show();
    editor.loadText(page);
    QApplication::processEvents();
    editor.setCaret(1, 1);
    QElapsedTimer t;
    t.start();
    const int count = editor.replaceAll(what, with, DocumentEditor::MatchCase);
    const double ours = double(t.nsecsElapsed()) / 1e6;

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("page.html"));
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly) || f.write(page.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(input));
        return 1;
    }
    f.close();
    QProcess sed;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    sed.setProcessEnvironment(env);
    const QString output = dir.filePath(QStringLiteral("out.html"));
    sed.setStandardOutputFile(output);
    t.restart();
    sed.start(QStringLiteral("sed"), {QStringLiteral("-e"), QStringLiteral("s/strona/witryna/g"), input});
    if (!sed.waitForFinished(600000) || sed.exitCode() != 0) {
        std::fprintf(stderr, "sed failed\n");
        return 1;
    }
    const double theirs = double(t.nsecsElapsed()) / 1e6;

    QFile out(output);
    out.open(QIODevice::ReadOnly);
    const bool same = out.readAll() == editor.text().toUtf8();
    editor.undo();
    const bool undone = editor.text() == page;
    std::printf("      %s: %d replacements; results equal: %s; one undo restores the page: %s\n", qPrintable(name),
                count, same ? "yes" : "NO", undone ? "yes" : "NO");
    std::printf("BENCH documents replace-all: ours %.1f ms; sed %.1f ms; ratio %.2f\n", ours, theirs, theirs / ours);
    std::printf("      goal: ratio at least 0.33\n");
    return same && undone ? 0 : 1;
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
