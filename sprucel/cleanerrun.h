#pragma once

#include "sprucel/cleanerconfig.h"

#include <QByteArray>
#include <QString>

#include <functional>

// One run of the external cleaner on a copy of a page. The copy and the
// configuration live in a working folder of their own, removed when the run
// ends; the page itself is only read.
struct CleanerJob {
    QString program; // the cleaner, started under the name it has
    QString page; // absolute path of the page to clean
    CleanerSettings settings;
    QString reportPath; // where the report is kept for "&Raport"
    int timeoutMs = 60000;
    QString workRoot; // parent of the working folder; empty for the system's temporary folder
    std::function<bool()> cancelled; // asked while the cleaner runs; true stops it
};

struct CleanerOutcome {
    enum class Status {
        Cleaned, // exit code 0 or 1 (warnings): text holds the result
        Errors, // exit code 2 or more: the cleaner left the page alone
        PageUnreadable, // the page could not be copied
        WorkFailed, // no working folder or configuration file
        FailedToStart,
        TimedOut,
        Crashed,
        NoResult, // the cleaner ended but left no copy to read back
        Cancelled, // stopped by the user
    };
    Status status = Status::WorkFailed;
    int exitCode = -1;
    QByteArray text; // the cleaned copy's bytes
    bool utf8Page = false; // the page is UTF-8 with letters beyond ASCII, and was cleaned as such
    QString detail; // the reason, for the failures
    bool reportWritten = false;
    QString reportError; // why the report could not be kept, when it could not
};

CleanerOutcome runCleaner(const CleanerJob& job);

// The cleaner's report is plain text under an ".html" name; a browser would
// take its "<tag>" quotes for markup. Text is wrapped into a page of its own,
// an HTML report is kept as it is.
QByteArray reportAsHtml(const QByteArray& report);
