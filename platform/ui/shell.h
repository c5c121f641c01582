#pragma once

#include <QString>
#include <QStringList>

// The shell's "open" verb for documents, web and mail links. A target no
// program can open is reported to the user: at once (and false returned)
// when there is no opener, else when the opener ends with a failure. Tests
// record the requests instead of opening anything.
namespace Shell {

// failureText replaces the general message of that report.
bool open(const QString& pathOrUrl, const QString& failureText = {});
bool mail(const QString& address);

void setRecording(bool on);
// While recording: whether requests "succeed" (tests of the failure path).
void setRecordedResult(bool ok);
QStringList recorded();
void clearRecorded();

} // namespace Shell
