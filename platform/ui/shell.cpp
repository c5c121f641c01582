#include "platform/ui/shell.h"

#include "platform/ui/prompt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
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

bool reportFailure(const QString& target)
{
    Prompt::instance().warning(QApplication::activeWindow(), QStringLiteral("Błąd:"),
                               QStringLiteral("Nie można otworzyć: %1\nBrak programu, który obsługuje ten rodzaj plików lub adresów.")
                                   .arg(target));
    return false;
}

bool request(const QString& target, const QUrl& url)
{
    bool ok;
    if (state().recording) {
        state().requests << target;
        ok = state().recordedResult;
    } else {
        ok = QDesktopServices::openUrl(url);
    }
    return ok || reportFailure(target);
}
} // namespace

bool open(const QString& pathOrUrl)
{
    return request(pathOrUrl, toUrl(pathOrUrl));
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
