#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Starting programs, always with an argument list (never a command string).
namespace Launcher {

struct Start {
    QString program;
    QStringList arguments;
    QString workingDir;
};

// Starts a program that runs on its own. False, with the reason, when it
// cannot start.
bool startDetached(const Start& start, QString* error = nullptr);

struct Result {
    bool started = false;
    bool timedOut = false;
    bool crashed = false;
    bool cancelled = false;
    int exitCode = -1;
    QString error;
    QByteArray standardOutput;
    QByteArray standardError;
    bool ok() const { return started && !timedOut && !crashed && !cancelled && exitCode == 0; }
};

// Runs a program and waits for its process, pumping events every 100 ms;
// a program still running after timeoutMs is killed and reported as timed
// out. When cancelled (asked after each pump) answers true, the program is
// killed and the result says so.
Result run(const Start& start, int timeoutMs, const std::function<bool()>& cancelled = {});

// Tests record detached starts instead of starting programs. A recorder
// returns whether the start "succeeded". Pass {} to start programs again.
using Recorder = std::function<bool(const Start&)>;
void setRecorder(Recorder recorder);

} // namespace Launcher
