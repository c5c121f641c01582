/*
 * Keeps one INI file per site in the data folder's "projekty" folder. Each file is named after its
 * site and holds path, template and author under the "prj" section. names lists the sites by their
 * files, and read, write and remove work on one file each. The remaining helpers make a site's
 * usual subfolders, tell which files open in the editor, and build a comma-separated list.
 */
#include "editor/site/sitefiles.h"

#include "platform/core/datapaths.h"
#include "platform/core/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("prj");

// Joins a folder typed by the user and a name without doubling a separator.
QString join(const QString& root, const QString& name)
{
    // For example, "C:\www\" + "dane" gives "C:\www\dane", while "C:\www" gives "C:\www/dane".
    if (root.endsWith(u'/') || root.endsWith(u'\\'))
        return root + name;
    return root + u'/' + name;
}

} // namespace

namespace SiteFiles {

QString folder() { return DataPaths::data(QStringLiteral("projekty")); }

QStringList names()
{
    // Only lower-case ".ini" names match, so "A.INI" is not listed.
    const QStringList files = QDir(folder()).entryList({QStringLiteral("*.ini")},
                                                       QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    QStringList result;
    for (const QString& file : files)
        result << file.left(file.size() - 4);
    std::sort(result.begin(), result.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Equal names ignoring case are then ordered case-sensitively, so "Abc" comes before
        // "abc".
        return c != 0 ? c < 0 : a < b;
    });
    return result;
}

QString filePath(const QString& site) { return folder() + u'/' + site + QStringLiteral(".ini"); }

SiteDefinition read(const QString& site)
{
    IniFile ini(filePath(site));
    return {ini.readString(kSection, QStringLiteral("path")), ini.readString(kSection, QStringLiteral("template")),
            ini.readString(kSection, QStringLiteral("author"))};
}

bool write(const QString& site, const SiteDefinition& definition, QString* error)
{
    // The folder is made first so the first site can be saved. A failure here shows up as save's
    // error.
    QDir().mkpath(folder());
    IniFile ini(filePath(site));
    ini.writeString(kSection, QStringLiteral("path"), definition.path);
    ini.writeString(kSection, QStringLiteral("template"), definition.templateName);
    ini.writeString(kSection, QStringLiteral("author"), definition.author);
    return ini.save(error);
}

bool remove(const QString& site) { return QFile::remove(filePath(site)); }

bool createTypicalSubfolders(const QString& root)
{
    // An empty root makes nothing. If "dane" already exists, the function returns false without
    // making "grafika" or "notatki".
    if (root.isEmpty())
        return false;
    for (const char* name : {"dane", "grafika", "notatki"})
        // mkdir makes no parents and fails on a folder that exists.
        if (!QDir().mkdir(join(root, QString::fromLatin1(name))))
            return false;
    return true;
}

bool opensInEditor(const QString& fileName)
{
    static const QStringList skipped = {".exe", ".dll", ".ocx", ".ovl", ".gif", ".jpg", ".jpeg",
                                        ".bmp", ".png", ".zip", ".rar", ".arj", ".tiff"};
    // The editor's FileExtension: a dot that ends the name does not count.
    const QString name = QFileInfo(fileName).fileName();
    if (name.size() < 2)
        return false;
    // Searching from the second-to-last character skips a trailing dot, so "plik." counts as
    // having no extension. The match is case-sensitive, so "x.JPG" opens in the editor, and
    // ".htaccess" does too.
    const qsizetype dot = name.lastIndexOf(u'.', name.size() - 2);
    return dot >= 0 && !skipped.contains(name.mid(dot));
}

QString commaText(const QStringList& items)
{
    QStringList parts;
    for (QString item : items) {
        // An empty item, or one containing a space, comma or quote, is quoted with inner quotes
        // doubled. For example, ["x", "y z", "a\"b"] gives x,"y z","a""b".
        const bool quote = item.isEmpty() || item.contains(u' ') || item.contains(u',') || item.contains(u'"');
        if (quote)
            item = u'"' + item.replace(u'"', QStringLiteral("\"\"")) + u'"';
        parts << item;
    }
    return parts.join(u',');
}

} // namespace SiteFiles
