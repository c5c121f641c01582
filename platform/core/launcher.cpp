/*
 * Starts other programs, either detached or waited on. Once a recorder is set, it takes the place
 * of every detached start: startDetached hands it the Start and reports only whether it agreed.
 * run always starts a real process and keeps the event loop turning while it waits.
 */
#include "platform/core/launcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace Launcher {

namespace {
// A function-local static, built on first use; an empty function means no recorder is set.
Recorder& recorder()
{
    static Recorder r;
    return r;
}
} // namespace

void setRecorder(Recorder r) { recorder() = std::move(r); }

bool startDetached(const Start& start, QString* error)
{
    // With a recorder set, no process is started, and the error names only the program.
    if (recorder()) {
        const bool ok = recorder()(start);
        if (!ok && error)
            *error = QStringLiteral("Nie można uruchomić programu %1").arg(start.program);
        return ok;
    }
    QProcess process;
    process.setProgram(start.program);
    process.setArguments(start.arguments);
    if (!start.workingDir.isEmpty())
        process.setWorkingDirectory(start.workingDir);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        if (error)
            *error = process.errorString();
        return false;
    }
    return true;
}

Result run(const Start& start, int timeoutMs, const std::function<bool()>& cancelled)
{
    Result result;
    QProcess process;
    process.setProgram(start.program);
    process.setArguments(start.arguments);
    if (!start.workingDir.isEmpty())
        process.setWorkingDirectory(start.workingDir);
    process.start();
    // The program gets 5 seconds to start; if it does not, started stays false.
    if (!process.waitForStarted(5000)) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    QElapsedTimer clock;
    clock.start();
    // Waits in 100 ms steps and processes events for up to 50 ms between them, so cancellation and
    // the timeout are noticed within one step. A negative timeoutMs never times out.
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (cancelled && cancelled()) {
            process.kill();
            process.waitForFinished(2000);
            result.cancelled = true;
            result.error = QStringLiteral("Przerwano program %1").arg(start.program);
            break;
        }
        if (timeoutMs >= 0 && clock.elapsed() > timeoutMs) {
            process.kill();
            process.waitForFinished(2000);
            result.timedOut = true;
            result.error = QStringLiteral("Przekroczono czas oczekiwania na program %1").arg(start.program);
            break;
        }
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    // Exit code and crash are read only when the process ended by itself; a killed one leaves them
    // as Result holds them.
    if (!result.timedOut && !result.cancelled) {
        result.crashed = process.exitStatus() == QProcess::CrashExit;
        result.exitCode = process.exitCode();
        if (result.crashed)
            result.error = process.errorString();
    }
    return result;
}

} // namespace Launcher
