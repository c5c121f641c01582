// The ini reader on any bytes. A file read and written unchanged must come
// back byte for byte; a value written must read back, and every other
// section must keep what it held.
#include "fuzz/common/fuzzfiles.h"
#include "platform/core/inifile.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Made on the first call and kept for the process, so every run overwrites the same file.
const QString& scratch()
{
    static const QString path = FuzzFiles::scratch(QStringLiteral("ini"), QStringLiteral("fuzz.ini"));
    return path;
}

using FuzzFiles::fail;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString& path = scratch();
    // A file that cannot be written skips the input instead of failing it, since only the reader
    // is under test.
    if (!TextFile::writeBytes(path, bytes))
        return 0;

    IniFile ini(path);
    if (!ini.readError().isEmpty())
        fail("a small file was not read");
    if (ini.toBytes() != bytes)
        fail("an unchanged file does not come back byte for byte");

    const QStringList sections = ini.sections();
    // Filled in the order of sections, so before[i] holds the values of sections[i].
    QList<QStringList> before;
    for (const QString& s : sections)
        before << ini.sectionValues(s);

    const QString section = QStringLiteral("fuzz");
    // A non-ASCII value checks that the encoding chosen on save still reads it back.
    ini.writeString(section, QStringLiteral("k"), QStringLiteral("zażółć"));
    // A second written section, usually one the input lacks, covers adding a section at the end.
    ini.writeString(QStringLiteral("nowa"), QStringLiteral("x"), QStringLiteral("1"));
    if (!TextFile::writeBytes(path, ini.toBytes()))
        return 0;
    IniFile again(path);
    if (again.readString(section, QStringLiteral("k")) != QStringLiteral("zażółć")
        || again.readString(QStringLiteral("nowa"), QStringLiteral("x")) != QStringLiteral("1"))
        fail("a written value does not read back");
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QString& s = sections[i];
        // Names match without regard to case, so any section spelled fuzz or nowa in any case was
        // written to and is skipped.
        if (s.compare(section, Qt::CaseInsensitive) == 0 || s.compare(QStringLiteral("nowa"), Qt::CaseInsensitive) == 0)
            continue;
        if (again.sectionValues(s) != before[i])
            fail("a section that was not written changed");
    }
    return 0;
}
