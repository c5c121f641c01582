#include "platform/ui/shell.h"

#include "platform/ui/prompt.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace Shell {

namespace {
struct State {
    bool recording = false;
    bool recordedResult = true;
    QStringList requests;
};
State& state()
{
    static State s;
    return s;
}

QUrl toUrl(const QString& target)
{
    const QUrl url(target);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

bool reportFailure(const QString& target, const QString& failureText)
{
    Prompt::instance().warning(
        QApplication::activeWindow(), QStringLiteral("Błąd:"),
        failureText.isEmpty()
            ? QStringLiteral("Nie można otworzyć: %1\nBrak programu, który obsługuje ten rodzaj plików lub adresów.")
                  .arg(target)
            : failureText);
    return false;
}

// The desktop's opener hands the target to the program chosen for it; only
// its exit status says that there was none. It is watched, not waited for:
// it may keep running as long as the program it started.
bool runOpener(const QString& target, const QUrl& url, const QString& failureText)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return reportFailure(target, failureText);
    // No parent: one still running when the program ends is left to run, as
    // a process Qt destroyed would be killed.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    // Its output, and that of a program it starts, goes where ours goes: a
    // pipe would break under such a program once the opener ended.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, target, failureText](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && exitCode != 0)
                             reportFailure(target, failureText);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, target, failureText](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         reportFailure(target, failureText);
                     });
    process->start();
    return true;
}

bool request(const QString& target, const QUrl& url, const QString& failureText = {})
{
    if (state().recording) {
        state().requests << target;
        return state().recordedResult || reportFailure(target, failureText);
    }
    return runOpener(target, url, failureText);
}
} // namespace

bool open(const QString& pathOrUrl, const QString& failureText)
{
    return request(pathOrUrl, toUrl(pathOrUrl), failureText);
}

bool mail(const QString& address)
{
    const QString target = address.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)
        ? address
        : QStringLiteral("mailto:") + address;
    return request(target, QUrl(target));
}

void setRecording(bool on) { state().recording = on; }
void setRecordedResult(bool ok) { state().recordedResult = ok; }
QStringList recorded() { return state().requests; }
void clearRecorded() { state().requests.clear(); }

} // namespace Shell
