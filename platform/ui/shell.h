#pragma once

#include <QString>
#include <QStringList>

// The shell's "open" verb for documents, web and mail links. A target no
// program can open is reported to the user (and false returned). Tests
// record the requests instead of opening anything.
namespace Shell {

bool open(const QString& pathOrUrl);
bool mail(const QString& address);

void setRecording(bool on);
// While recording: whether requests "succeed" (tests of the failure path).
void setRecordedResult(bool ok);
QStringList recorded();
void clearRecorded();

} // namespace Shell
