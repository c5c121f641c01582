#include "ftp/common/transferqueue.h"

#include "platform/core/inifile.h"

namespace {
const QString kSection = QStringLiteral("kolejka");
QString key(int i, const char* name) { return QString::number(i) + u'.' + QLatin1String(name); }
} // namespace

namespace QueueFile {

QList<QueueRow> load(const QString& path, QString* error)
{
    IniFile ini(path);
    QList<QueueRow> rows;
    if (!ini.reload(error))
        return rows;
    const int count = ini.readInteger(kSection, QStringLiteral("count"), 0);
    for (int i = 0; i < count; ++i)
        rows.push_back({ini.readString(kSection, key(i, "zrodlo")), ini.readString(kSection, key(i, "cel")),
                        ini.readInteger(kSection, key(i, "akcja"), QueueRow::Upload)});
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
