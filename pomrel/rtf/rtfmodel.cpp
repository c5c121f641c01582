/*
 * Model helpers: Paragraph::text concatenates its runs, append merges text into a run of equal
 * format, and plainText joins the paragraph texts with line feeds.
 */
#include "pomrel/rtf/rtfmodel.h"

#include <QStringList>

namespace Rtf {

QString Paragraph::text() const
{
    QString t;
    for (const Run& r : runs)
        t += r.text;
    return t;
}

void Paragraph::append(const QString& text, const CharFormat& format)
{
    // Empty text never creates a run, so no run is empty.
    if (text.isEmpty())
        return;
    if (!runs.isEmpty() && runs.last().format == format)
        runs.last().text += text;
    else
        runs.append(Run {text, format});
}

QString Document::plainText() const
{
    QStringList lines;
    for (const Paragraph& p : paragraphs)
        lines << p.text();
    return lines.join(QLatin1Char('\n'));
}

} // namespace Rtf
