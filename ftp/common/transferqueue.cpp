#include "ftp/common/transferqueue.h"

#include "platform/core/inifile.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {
const QString kSection = QStringLiteral("kolejka");
QString key(int i, const char* name) { return QString::number(i) + u'.' + QLatin1String(name); }

// Whether a name that is already lower case outside ASCII is the ASCII word.
bool sameAscii(QStringView name, const char* word)
{
    const QLatin1String w(word);
    if (name.size() != w.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if ((c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c) != char16_t(w[i].unicode()))
            return false;
    }
    return true;
}

// The row a key's number stands for when written as QString::number writes
// it (no sign, no leading zero, within int); -1 otherwise.
int rowNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == u'0'))
        return -1;
    qint64 n = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n <= std::numeric_limits<int>::max() ? int(n) : -1;
}

// As IniFile::readInteger reads a value.
int integer(QStringView v, int def)
{
    bool ok = false;
    const int n = v.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? v.mid(2).toInt(&ok, 16) : v.toInt(&ok);
    return ok ? n : def;
}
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
    // Names are matched as their lower case; the first of a key given
    // twice counts, as in IniFile. A key's name in lower case:
    const auto lowered = [](QStringView key, QString* buffer) {
        if (std::none_of(key.begin(), key.end(), [](QChar c) { return c.unicode() >= 0x80; }))
            return key; // compared as ASCII, without regard to case
        *buffer = key.toString().toLower();
        return QStringView(*buffer);
    };
    // First the count and how many keys there are: only the rows that are
    // there are made, the list ending at the first row of the count with
    // none of its keys, so a few bytes cannot ask for millions (and no row
    // beyond the number of keys can be reached).
    QString count; // the view lasts only while the pair is visited
    bool countFound = false;
    qsizetype pairs = 0;
    ini.forEachPair(kSection, [&](QStringView key, QStringView value) {
        ++pairs;
        QString buffer;
        if (!countFound && sameAscii(lowered(key, &buffer), "count")) {
            count = value.toString();
            countFound = true;
        }
    });
    const qsizetype wanted = std::clamp<qsizetype>(integer(count, 0), 0, pairs);
    // Then the rows, filled as their keys come, in one pass.
    // For each row, the fields already read, and whether any was.
    enum : quint8 { Source = 1,
                    Target = 2,
                    Kind = 4,
                    Stored = 8 };
    rows.resize(wanted);
    std::vector<quint8> found(std::size_t(wanted), 0);
    ini.forEachPair(kSection, [&](QStringView key, QStringView value) {
        QString buffer;
        const QStringView name = lowered(key, &buffer);
        const qsizetype dot = name.indexOf(u'.');
        const int row = dot > 0 ? rowNumber(name.left(dot)) : -1;
        if (row < 0 || row >= wanted)
            return;
        const QStringView suffix = name.mid(dot + 1);
        const quint8 field = sameAscii(suffix, "zrodlo") ? Source
            : sameAscii(suffix, "cel")                   ? Target
            : sameAscii(suffix, "akcja")                 ? Kind
                                                         : 0;
        if (!field)
            return;
        quint8& has = found[std::size_t(row)];
        if (!(has & field)) {
            QueueRow& r = rows[row];
            if (field == Source)
                r.source = value.toString();
            else if (field == Target)
                r.target = value.toString();
            else
                r.kind = integer(value, QueueRow::Upload);
        }
        has |= quint8(field | Stored);
    });
    const auto gap = std::find_if(found.begin(), found.end(), [](quint8 has) { return !(has & Stored); });
    rows.resize(qsizetype(gap - found.begin()));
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
