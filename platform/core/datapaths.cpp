/*
 * Keeps the program folder in one function-local string that ProgramDir::set fills. Turns
 * backslash paths relative to that folder into real paths by walking the tree part by part,
 * matching existing names without regard to case. SafeName, and the stricter SafeUserName, decide
 * whether a name may be one part of a path.
 */
#include "platform/core/datapaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QString& programDirValue()
{
    static QString value;
    return value;
}

// The entry of `dir` whose name equals `name` without regard to case.
QString findEntry(const QString& dir, const QString& name)
{
    // The exact name is tried first, so the folder is listed only when the case differs or the
    // entry is missing. Among several case variants, the first in listing order wins; an empty
    // result means none matched.
    if (QFileInfo::exists(dir + QLatin1Char('/') + name))
        return name;
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

} // namespace

namespace ProgramDir {

void set(const QString& folder)
{
    QString f = QDir::cleanPath(folder);
    // cleanPath already drops most trailing slashes; the size check keeps a root "/" as it is.
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    programDirValue() = f;
}

QString get() { return programDirValue(); }

} // namespace ProgramDir

namespace DataPaths {

QString toSlashes(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    // Repeats until no doubled slash is left, so three backslashes become three slashes, then two,
    // then one.
    while (p.contains(QStringLiteral("//")))
        p.replace(QStringLiteral("//"), QStringLiteral("/"));
    return p;
}

QString resolve(const QString& root, const QString& windowsPath)
{
    const QString rel = toSlashes(windowsPath);
    const bool trailing = rel.endsWith(u'/');
    // Leading or doubled slashes make empty parts, which are skipped, so "\dane" and "dane"
    // resolve the same way.
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    QString current = root;
    bool exists = QFileInfo(root).isDir();
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1 && !trailing;
        QString part = parts[i];
        if (exists) {
            const QString found = findEntry(current, part);
            if (!found.isEmpty())
                part = found;
            else
                exists = false;
        }
        // Once one part is missing, later parts are not looked up. Folder parts are then
        // lower-cased, while the last part keeps its case. E.g. with root /p holding only /p/dane,
        // "\Dane\Nowy\Plik.TXT" becomes /p/dane/nowy/Plik.TXT.
        if (!exists && !last)
            part = part.toLower();
        current += QLatin1Char('/') + part;
    }
    if (trailing)
        current += QLatin1Char('/');
    return current;
}

QString under(const QString& windowsPath) { return resolve(ProgramDir::get(), windowsPath); }

QString data(const QString& rest)
{
    return resolve(ProgramDir::get(), QStringLiteral("dane/") + rest);
}

QString temp(const QString& rest)
{
    return resolve(ProgramDir::get(), QStringLiteral("temp/") + rest);
}

} // namespace DataPaths

bool SafeName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == QChar(0) || c == u'\r' || c == u'\n')
            return false;
    return true;
}

bool SafeUserName(const QString& name)
{
    if (!SafeName(name) || name.startsWith(u'.') || name.endsWith(u'.') || name.endsWith(u' '))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u":*?\"<>|").contains(c))
            return false;
    }
    return true;
}
