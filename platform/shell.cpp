/*
 * Sends documents, web links and mail addresses to the desktop's handlers, or, while recording is
 * on, only appends each request to a shared static list and reports success.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Shell {

namespace {
struct State {
    bool recording = false;
    QStringList requests;
};
State& state()
{
    static State s;
    return s;
}

// A scheme longer than one character marks a URL; a drive-letter path such as "C:/a.txt" or a
// plain relative path becomes a local file URL of its absolute path.
QUrl toUrl(const QString& target)
{
    const QUrl url(target);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}
} // namespace

bool open(const QString& pathOrUrl)
{
    if (state().recording) {
        state().requests << pathOrUrl;
        return true;
    }
    return QDesktopServices::openUrl(toUrl(pathOrUrl));
}

bool mail(const QString& address)
{
    // The prefix is added once; an address already starting with it, in any letter case, is kept
    // as given.
    const QString target = address.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)
        ? address
        : QStringLiteral("mailto:") + address;
    if (state().recording) {
        state().requests << target;
        return true;
    }
    return QDesktopServices::openUrl(QUrl(target));
}

void setRecording(bool on) { state().recording = on; }
QStringList recorded() { return state().requests; }
void clearRecorded() { state().requests.clear(); }

} // namespace Shell
