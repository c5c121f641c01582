/*
 * Runs the external cleaner once on a throwaway copy of a page and sorts what happened into a
 * CleanerOutcome. runCleaner() deletes the old report, makes a temporary working folder, copies
 * the page into it and writes the configuration beside the copy. It then starts the cleaner
 * through Launcher and reads the result back. keepReport() and reportAsHtml() move the cleaner's
 * report out of the working folder before the QTemporaryDir removes that folder at the end of the
 * function.
 */
#include "sprucel/cleanerrun.h"

#include "platform/core/codec.h"
#include "platform/core/launcher.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
const QString kConfigName = QStringLiteral("config.txt");
const QString kReportName = QStringLiteral("raport.html");

// Every early failure is built here, so exitCode stays -1 and text stays empty for all of them.
CleanerOutcome failed(CleanerOutcome::Status status, const QString& detail)
{
    CleanerOutcome out;
    out.status = status;
    out.detail = detail;
    return out;
}

// Moves the cleaner's report to where "&Raport" looks for it.
void keepReport(const QString& written, const QString& target, CleanerOutcome& out)
{
    // When the cleaner wrote no report, reportWritten stays false and reportError stays empty, so
    // the window shows no warning about it.
    if (!QFileInfo::exists(written))
        return;
    QString error;
    const auto bytes = TextFile::readBytes(written, &error);
    if (bytes) {
        // The target's folder may not exist yet, for example the per-user fallback folder on a
        // first run.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (TextFile::writeBytes(target, reportAsHtml(*bytes), &error)) {
            out.reportWritten = true;
            return;
        }
    }
    // Reached when the read or the write failed; error holds the message of whichever step failed.
    out.reportError = error;
}
} // namespace

QByteArray reportAsHtml(const QByteArray& report)
{
    // Leading whitespace is ignored, so a report starting with "  <html>" is kept as it is.
    if (report.trimmed().startsWith('<'))
        return report;
    QByteArray escaped;
    // Leaves room for some escapes: an 800-byte report reserves 900 bytes.
    escaped.reserve(report.size() + report.size() / 8);
    for (char c : report) {
        switch (c) {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        default: escaped += c;
        }
    }
    // Only <, > and & are escaped, since text inside <pre> needs nothing more. The charset line
    // tells the browser to read the bytes as UTF-8.
    return QByteArrayLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>raport</title>\n"
                             "</head>\n<body>\n<pre>\n")
        + escaped + QByteArrayLiteral("</pre>\n</body>\n</html>\n");
}

CleanerOutcome runCleaner(const CleanerJob& job)
{
    // A report left by an earlier run must not pass for this run's.
    QFile::remove(job.reportPath);

    // QTemporaryDir replaces XXXXXX with random characters, so separate runs get separate folders.
    // By default it deletes the folder and everything in it when work goes out of scope.
    const QString root = job.workRoot.isEmpty() ? QDir::tempPath() : job.workRoot;
    QTemporaryDir work(root + QStringLiteral("/sprucel-XXXXXX"));
    if (!work.isValid())
        return failed(CleanerOutcome::Status::WorkFailed, work.errorString());

    // The copy keeps the page's name with an "a" added, so "index.html" becomes "index.htmla"
    // inside the working folder.
    const QString copy = work.filePath(QFileInfo(job.page).fileName() + QLatin1Char('a'));
    {
        QFile page(job.page);
        if (!page.copy(copy))
            return failed(CleanerOutcome::Status::PageUnreadable, page.errorString());
    }
    // The cleaner rewrites the copy in place, also when the page is read-only.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString error;
    const auto pageBytes = TextFile::readBytes(copy, &error);
    if (!pageBytes)
        return failed(CleanerOutcome::Status::PageUnreadable, error);
    // Checked on the bytes before the run, since the cleaner then rewrites the copy.
    const bool utf8Page = Codec::looksUtf8(*pageBytes);

    const QString config = work.filePath(kConfigName);
    const QString report = work.filePath(kReportName);
    if (!TextFile::writeBytes(config, cleanerConfigBytes(job.settings, report, utf8Page), &error))
        return failed(CleanerOutcome::Status::WorkFailed, error);

    // The cleaner starts inside the working folder, with the configuration and the copy as its
    // last arguments. The timeout and the cancelled callback are passed on to Launcher as they
    // stand.
    const Launcher::Result run = Launcher::run(
        {job.program, {QStringLiteral("-m"), QStringLiteral("-config"), config, copy}, work.path()}, job.timeoutMs,
        job.cancelled);

    CleanerOutcome out;
    out.exitCode = run.exitCode;
    out.utf8Page = utf8Page;
    // Checked first: a cancelled run reports nothing else, and its report is not kept.
    if (run.cancelled) {
        // A report of a run cut short would only mislead.
        out.status = CleanerOutcome::Status::Cancelled;
        return out;
    }
    // The report is kept for every other ending, failures included, before the status is chosen.
    keepReport(report, job.reportPath, out);
    if (!run.started) {
        out.status = CleanerOutcome::Status::FailedToStart;
        out.detail = run.error;
    } else if (run.timedOut) {
        out.status = CleanerOutcome::Status::TimedOut;
        out.detail = run.error;
    } else if (run.crashed) {
        out.status = CleanerOutcome::Status::Crashed;
        out.detail = run.error;
    } else if (run.exitCode == 126 || run.exitCode == 127) {
        // The shell's codes for a program it cannot run or find: the cleaner
        // behind the wrapper never started (its own codes stop at 2).
        out.status = CleanerOutcome::Status::FailedToStart;
        out.detail = QString::fromLocal8Bit(run.standardError).trimmed();
        if (out.detail.isEmpty())
            out.detail = QStringLiteral("kod wyjścia %1").arg(run.exitCode);
    } else if (run.exitCode >= 2) {
        // Exit codes 2 and up. Codes 0 and 1 fall through to the read below, so a run with only
        // warnings still counts as cleaned.
        out.status = CleanerOutcome::Status::Errors;
    } else if (auto text = TextFile::readBytes(copy, &error)) {
        // The cleaned text is the copy, read back after the cleaner has rewritten it.
        out.status = CleanerOutcome::Status::Cleaned;
        out.text = *text;
    } else {
        out.status = CleanerOutcome::Status::NoResult;
        out.detail = error;
    }
    return out;
}
