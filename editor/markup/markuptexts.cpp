#include "editor/markup/markuptexts.h"

#include "platform/core/textfile.h"

namespace MarkupTexts {

QString dateTime(const QDateTime& when)
{
    static const char* const days[] = {"poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota", "niedziela"};
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::fromUtf8(days[d.dayOfWeek() - 1]) + QStringLiteral(" - ")
        + QStringLiteral("%1.%2.%3, ").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year(), 4, 10, QLatin1Char('0'))
        + QStringLiteral("%1.%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QStringList lines(const QString& text) { return TextFile::splitLines(text); }

QString asList(const QString& pasted, const QString& open, const QString& close)
{
    QString out = open + u'\n';
    for (const QString& line : lines(pasted))
        out += QStringLiteral("<LI>") + line + u'\n';
    return out + close + u'\n';
}

QString withBreaks(const QString& selected)
{
    QString out;
    for (const QString& line : lines(selected))
        out += line + QStringLiteral("<BR>\n");
    return out;
}

QList<Stretch> tagStretches(const QString& text)
{
    QList<Stretch> out;
    QString t = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = t.indexOf(u'<', from);
        if (open < 0)
            break;
        const qsizetype close = t.indexOf(u'>', open + 1);
        const qsizetype length = close < 0 ? 1 : close + 1 - open;
        out.append({open, length});
        t.remove(open, length);
        from = open;
    }
    return out;
}

} // namespace MarkupTexts
