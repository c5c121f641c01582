#include "ftp/common/transferqueue.h"

#include "platform/core/inifile.h"

#include <QHash>
#include <QSet>

namespace {
const QString kSection = QStringLiteral("kolejka");
QString key(int i, const char* name) { return QString::number(i) + u'.' + QLatin1String(name); }
} // namespace

namespace QueueFile {

QList<QueueRow> load(const QString& path, QString* error)
{
    const IniFile ini(path); // read once, here
    QList<QueueRow> rows;
    if (!ini.readError().isEmpty()) {
        if (error)
            *error = ini.readError();
        return rows;
    }
    // The section read once: looking each key up would cost a pass over the
    // file per key. The first of a key given twice counts, as in IniFile.
    QHash<QString, QString> values;
    QSet<int> stored; // rows with at least one of their keys
    for (const QString& pair : ini.sectionValues(kSection)) {
        const qsizetype eq = pair.indexOf(u'=');
        const QString name = pair.left(eq).toLower();
        if (!values.contains(name))
            values.insert(name, pair.mid(eq + 1));
        const qsizetype dot = name.indexOf(u'.');
        const QString suffix = name.mid(dot + 1);
        bool isNumber = false;
        const int i = name.left(dot).toInt(&isNumber);
        if (dot > 0 && isNumber && name.left(dot) == QString::number(i)
            && (suffix == QLatin1String("zrodlo") || suffix == QLatin1String("cel") || suffix == QLatin1String("akcja")))
            stored.insert(i);
    }
    // As IniFile::readInteger reads a value.
    const auto integer = [&values](const QString& name, int def) {
        const QString v = values.value(name);
        bool ok = false;
        const int n = v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16) : v.toInt(&ok);
        return ok ? n : def;
    };
    // Only the rows that are there: the list ends at the first row of the
    // count with none of its keys, so a few bytes cannot ask for millions.
    const int count = integer(QStringLiteral("count"), 0);
    for (int i = 0; i < count && stored.contains(i); ++i)
        rows.push_back({values.value(key(i, "zrodlo")), values.value(key(i, "cel")), integer(key(i, "akcja"), QueueRow::Upload)});
    return rows;
}

bool save(const QString& path, const QList<QueueRow>& rows, QString* error)
{
    IniFile ini(path);
    ini.writeInteger(kSection, QStringLiteral("count"), int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        ini.writeString(kSection, key(i, "zrodlo"), rows[i].source);
        ini.writeString(kSection, key(i, "cel"), rows[i].target);
        ini.writeInteger(kSection, key(i, "akcja"), rows[i].kind);
    }
    return ini.save(error);
}

QString withExtension(const QString& path)
{
    return path.endsWith(QLatin1String(".ftpq"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".ftpq");
}

} // namespace QueueFile
