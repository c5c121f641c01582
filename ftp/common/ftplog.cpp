/*
 * Masks the argument of PASS commands in protocol log lines, and handles the small markup of log
 * lines. escape() makes outside text inert, and parse() splits markup into runs. toHtml() and
 * plainText() render those runs. Bold and red carry from run to run until a tag changes them; no
 * tag clears red.
 */
#include "ftp/common/ftplog.h"

namespace FtpLog {

QString maskPassword(const QString& line)
{
    qsizetype start = 0;
    for (const QString& prefix : {QStringLiteral("Sent: "), QStringLiteral("Recv: ")})
        if (line.startsWith(prefix)) {
            start = prefix.size();
            break;
        }
    const QString rest = line.mid(start);
    if (!rest.startsWith(QStringLiteral("PASS"), Qt::CaseInsensitive))
        return line;
    // A fifth character that is neither space nor tab means another word. Bare "PASS" goes on, but
    // its argument is empty.
    if (rest.size() > 4 && rest.at(4) != u' ' && rest.at(4) != u'\t')
        return line; // a word such as "PASSIVE", not the command
    // Keep a trailing "<EOL>" so the line keeps its shape.
    QString tail;
    if (rest.endsWith(QStringLiteral("<EOL>")))
        tail = QStringLiteral("<EOL>");
    // Example: "Sent: PASS secret<EOL>" gives start 6, a 16-character rest, argStart 5 and argLen
    // 16-5-5=6, so the result is "Sent: PASS ***<EOL>".
    const qsizetype argStart = qMin<qsizetype>(5, rest.size());
    const qsizetype argLen = rest.size() - argStart - tail.size();
    if (argLen <= 0)
        return line;
    return line.left(start) + rest.left(argStart) + QStringLiteral("***") + tail;
}

} // namespace FtpLog

namespace LogMarkup {

QString escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Only '&' and '<' need escaping, since parse() reads a tag or entity only where one of
        // them starts.
        if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'<')
            out += QStringLiteral("&lt;");
        else
            out += c;
    }
    return out;
}

QList<Run> parse(const QString& markup)
{
    QList<Run> runs;
    Run current;
    // A flush keeps bold and red for the next run. It drops an empty run unless that run carries a
    // break.
    auto flush = [&] {
        if (!current.text.isEmpty() || current.lineBreak)
            runs << current;
        current.text.clear();
        current.lineBreak = false;
    };
    // Every log line is parsed: look at tags only where one may start, and
    // through a view, not a copy of the rest of the line.
    const QStringView text(markup);
    for (qsizetype i = 0; i < text.size();) {
        auto at = [&](const char* tag) { return text.sliced(i).startsWith(QLatin1String(tag), Qt::CaseInsensitive); };
        if (text[i] != u'<' && text[i] != u'&') {
            current.text += text[i];
            ++i;
        } else if (at("<b>")) {
            flush();
            current.bold = true;
            i += 3;
        } else if (at("</b>")) {
            flush();
            current.bold = false;
            i += 4;
        } else if (at("<c:red>")) {
            flush();
            current.red = true;
            i += 7;
        } else if (at("<br>")) {
            flush();
            current.lineBreak = true;
            i += 4;
        } else if (at("&lt;")) {
            current.text += u'<';
            i += 4;
        } else if (at("&amp;")) {
            current.text += u'&';
            i += 5;
        } else {
            current.text += text[i];
            ++i;
        }
    }
    flush();
    return runs;
}

QString toHtml(const QString& markup)
{
    QString html;
    for (const Run& r : parse(markup)) {
        if (r.lineBreak)
            html += QStringLiteral("<br>");
        // Escaped again because parse() turned "&lt;" and "&amp;" back into plain characters.
        QString t = r.text.toHtmlEscaped();
        if (r.bold)
            t = QStringLiteral("<b>") + t + QStringLiteral("</b>");
        if (r.red)
            t = QStringLiteral("<span style=\"color:red\">") + t + QStringLiteral("</span>");
        html += t;
    }
    return html;
}

QString plainText(const QString& markup) { return plainText(parse(markup)); }

QString plainText(const QList<Run>& runs)
{
    QString out;
    for (const Run& r : runs) {
        if (r.lineBreak)
            out += u'\n';
        out += r.text;
    }
    return out;
}

} // namespace LogMarkup
