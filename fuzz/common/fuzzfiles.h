#pragma once

// What the fuzz targets that go through real files share.
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzFiles {

// The one scratch file of a target, in memory-backed /dev/shm where it
// exists, since every run writes it.
inline QString scratch(const QString& target, const QString& fileName)
{
    static QTemporaryDir dir(QStringLiteral("/dev/shm/fuzz-") + target + QStringLiteral("-XXXXXX"));
    return (dir.isValid() ? dir.path() : QDir::tempPath()) + QLatin1Char('/') + fileName;
}

// A broken promise: the fuzzer stops here and keeps the input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace FuzzFiles
