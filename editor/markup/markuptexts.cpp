#include "editor/markup/markuptexts.h"

#include "platform/core/textfile.h"

#include <QStringDecoder>

#include <algorithm>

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

QString withBreaks(QByteArrayView selected, QStringView after)
{
    static constexpr QStringView Break = u"<BR>\n";
    const char* data = selected.data();
    const qsizetype n = selected.size();
    const auto breakLength = [&](qsizetype i) -> qsizetype {
        if (data[i] == '\n')
            return 1;
        if (data[i] != '\r')
            return 0;
        return i + 1 < n && data[i + 1] == '\n' ? 2 : 1;
    };
    qsizetype lines = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (const qsizetype b = breakLength(i)) {
            ++lines;
            i += b - 1;
        }
    // UTF-8 takes at least as many bytes as UTF-16 takes units: room for
    // the worst, of which only what is written is touched.
    QString out(n + (lines + 1) * Break.size() + after.size(), Qt::Uninitialized);
    QChar* to = out.data();
    // Each line alone, as the whole text would be decoded: no character
    // spans a line end, and a broken one ends where the line does.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const auto put = [&](QStringView s) {
        std::copy(s.begin(), s.end(), to);
        to += s.size();
    };
    qsizetype run = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (const qsizetype b = breakLength(i)) {
            to = decoder.appendToBuffer(to, selected.sliced(run, i - run));
            put(Break);
            i += b - 1;
            run = i + 1;
        }
    if (run < n) {
        to = decoder.appendToBuffer(to, selected.sliced(run));
        put(Break);
    }
    put(after);
    out.truncate(to - out.constData());
    return out;
}

QString withBreaks(const QString& selected, QStringView after)
{
    // Through the UTF-8 the editor holds: one algorithm for both.
    const QByteArray utf8 = selected.toUtf8();
    return withBreaks(QByteArrayView(utf8), after);
}

QList<Stretch> tagStretches(const QString& text)
{
    // What lies after a deletion is the text's own rest, so the search runs
    // over the text itself and only the offsets count what went before.
    QList<Stretch> out;
    qsizetype deleted = 0;
    qsizetype from = 0;
    bool closeAhead = true; // once no ">" is left, none is looked for again
    for (;;) {
        const qsizetype open = text.indexOf(u'<', from);
        if (open < 0)
            break;
        const qsizetype close = closeAhead ? text.indexOf(u'>', open + 1) : -1;
        closeAhead = close >= 0;
        const qsizetype length = close < 0 ? 1 : close + 1 - open;
        out.append({open - deleted, length});
        deleted += length;
        from = open + length;
    }
    return out;
}

} // namespace MarkupTexts
