// The ini reader on any bytes. A file read and written unchanged must come
// back byte for byte; a value written must read back, and every other
// section must keep what it held. The reader before the simple one runs
// beside it on the same bytes and the same changes: both must see the same
// lines and keys and save the same bytes.
#include "oldinifile.h"
#include "platform/core/inifile.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString& scratch()
{
    static QTemporaryDir dir(QStringLiteral("/dev/shm/fuzz-ini-XXXXXX"));
    static const QString path = (dir.isValid() ? dir.path() : QDir::tempPath()) + QStringLiteral("/fuzz.ini");
    return path;
}

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Both readers hold the same sections, keys and values, and would save
// the same bytes.
void compare(const IniFile& ini, const OldIniFile& old)
{
    if (ini.toBytes() != old.toBytes())
        fail("the readers save different bytes");
    if (ini.encoding() != old.encoding() || ini.sections() != old.sections())
        fail("the readers see different sections");
    for (const QString& s : ini.sections()) {
        if (ini.keys(s) != old.keys(s) || ini.sectionValues(s) != old.sectionValues(s))
            fail("the readers see different keys");
        for (const QString& k : ini.keys(s))
            if (ini.readString(s, k) != old.readString(s, k) || ini.valueExists(s, k) != old.valueExists(s, k))
                fail("the readers read a key differently");
    }
}

// The same changes on both, chosen by the input's first bytes.
void changeBoth(IniFile& ini, OldIniFile& old, const QByteArray& bytes)
{
    const QStringList sections = ini.sections();
    for (int i = 0; i < 4 && i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const QString section = sections.isEmpty() ? QStringLiteral("s") : sections[b % sections.size()];
        const QStringList keys = ini.keys(section);
        const QString key = keys.isEmpty() ? QStringLiteral("k") : keys[(b / 4) % keys.size()];
        switch (b % 5) {
        case 0:
            ini.writeString(section, key, QStringLiteral("nowa wartość"));
            old.writeString(section, key, QStringLiteral("nowa wartość"));
            break;
        case 1:
            ini.writeString(section, key.toUpper() + QStringLiteral("2"), QStringLiteral("\u20AC\u4E2D"));
            old.writeString(section, key.toUpper() + QStringLiteral("2"), QStringLiteral("\u20AC\u4E2D"));
            break;
        case 2:
            ini.deleteKey(section, key);
            old.deleteKey(section, key);
            break;
        case 3:
            ini.eraseSection(section.toLower());
            old.eraseSection(section.toLower());
            break;
        default:
            ini.writeInteger(QStringLiteral("Nowa %1").arg(b), key, b);
            old.writeInteger(QStringLiteral("Nowa %1").arg(b), key, b);
            break;
        }
        if (ini.toBytes() != old.toBytes())
            fail("the readers save different bytes after a change");
    }
    compare(ini, old);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString& path = scratch();
    if (!TextFile::writeBytes(path, bytes))
        return 0;

    IniFile ini(path);
    if (!ini.readError().isEmpty())
        fail("a small file was not read");
    if (ini.toBytes() != bytes)
        fail("an unchanged file does not come back byte for byte");
    {
        IniFile changed(path);
        OldIniFile old(path);
        compare(changed, old);
        changeBoth(changed, old, bytes);
    }

    const QStringList sections = ini.sections();
    QList<QStringList> before;
    for (const QString& s : sections)
        before << ini.sectionValues(s);

    const QString section = QStringLiteral("fuzz");
    ini.writeString(section, QStringLiteral("k"), QStringLiteral("zażółć"));
    ini.writeString(QStringLiteral("nowa"), QStringLiteral("x"), QStringLiteral("1"));
    if (!TextFile::writeBytes(path, ini.toBytes()))
        return 0;
    IniFile again(path);
    if (again.readString(section, QStringLiteral("k")) != QStringLiteral("zażółć")
        || again.readString(QStringLiteral("nowa"), QStringLiteral("x")) != QStringLiteral("1"))
        fail("a written value does not read back");
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QString& s = sections[i];
        if (s.compare(section, Qt::CaseInsensitive) == 0 || s.compare(QStringLiteral("nowa"), Qt::CaseInsensitive) == 0)
            continue;
        if (again.sectionValues(s) != before[i])
            fail("a section that was not written changed");
    }
    return 0;
}
