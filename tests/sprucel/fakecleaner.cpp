/*
 * Builds fixtures for the cleaner's tests: whole files written and read, executable shell scripts,
 * a copy of the built wrapper installed as the cleaner, and sample pages. tidyDirectly runs tidy
 * on a temporary copy of a page so that a test can compare the cleaner's output with tidy's own.
 * tidyAvailable lets a test check whether tidy is on the PATH before relying on it. The helpers
 * share no state and need no order of calls.
 */
#include "fakecleaner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace SprucelKit {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Making the parent folders first lets callers write into scratch paths that do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as failure, so false covers a full disk as well as a file that cannot
    // be opened.
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString writeScript(const QString& path, const QByteArray& body)
{
    writeFile(path, QByteArrayLiteral("#!/bin/sh\n") + body + '\n');
    // Owner-only read, write and execute bits are enough for the test process to run the script as
    // a program.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

bool tidyAvailable() { return !QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty(); }

QString installRealCleaner(const QString& folder)
{
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(QStringLiteral("scour.open"));
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(target);
    QFile::copy(QStringLiteral(SPRUCEL_CLEANER_WRAPPER), target);
    return target;
}

QByteArray tidyDirectly(const QByteArray& page, const QByteArray& config)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("page.html"));
    const QString cfg = dir.filePath(QStringLiteral("config.txt"));
    writeFile(copy, page);
    writeFile(cfg, config);
    QProcess tidy;
    // With -m, tidy rewrites the given file in place, which is why the result is read back from
    // the copy and not from tidy's output.
    tidy.start(QStringLiteral("tidy"), {QStringLiteral("-m"), QStringLiteral("-config"), cfg, copy});
    tidy.waitForFinished(30000);
    return readFile(copy);
}

QByteArray cp1250Page()
{
    return QByteArrayLiteral("<html>\n<head>\n<title>Strona</title>\n</head>\n<body>\n"
                             "<p>Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1\xA0<font color=red>!</font>\n"
                             "<img src=\"obraz.gif\">\n</body>\n</html>\n");
}

QByteArray utf8CjkPage()
{
    return QStringLiteral("<html>\n<head>\n<title>你好</title>\n</head>\n<body>\n"
                          "<p>你好\u00A0世界, zażółć gęślą jaźń\u00A0!</p>\n"
                          "<pre>你 你你\u00A0你</pre>\n<p title=\"你\">你</p>\n</body>\n</html>\n")
        .toUtf8();
}

QByteArray brokenPage() { return QByteArrayLiteral("<foo:bar>\n<html><body><p>x</p></body></html>\n"); }

bool folderIsEmpty(const QString& path)
{
    // Hidden entries count, so a folder holding only a dotfile is not empty; a folder that does
    // not exist lists nothing and counts as empty.
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
}

} // namespace SprucelKit
