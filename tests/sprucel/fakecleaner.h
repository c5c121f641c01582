#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Helpers for the cleaner's tests: pages, fake cleaners and the real one.
namespace SprucelKit {

// Writes a file (and its folders); false when it could not.
bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// A POSIX shell script with its execute bit.
QString writeScript(const QString& path, const QByteArray& body);

// Whether Debian's tidy is installed.
bool tidyAvailable();
// The build's wrapper, copied into folder as "scour.open".
QString installRealCleaner(const QString& folder);
// Runs tidy on a copy of the page with the given configuration, as a
// reference for what the cleaner makes of it.
QByteArray tidyDirectly(const QByteArray& page, const QByteArray& config);

// A page with Polish letters in code page 1250 and a no-break space.
QByteArray cp1250Page();
// A page in UTF-8 with CJK letters (你 is E4 BD A0: its last byte is a
// no-break space in a code page), no-break spaces and Polish letters.
QByteArray utf8CjkPage();
// A page tidy refuses (exit code 2).
QByteArray brokenPage();

bool folderIsEmpty(const QString& path);

} // namespace SprucelKit
