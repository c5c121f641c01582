#pragma once

#include <QString>
#include <QStringList>

// The shell's "open" verb for documents, web and mail links. Tests record
// the requests instead of opening anything.
namespace Shell {

bool open(const QString& pathOrUrl);
bool mail(const QString& address);

void setRecording(bool on);
QStringList recorded();
void clearRecorded();

} // namespace Shell
