/*
 * Splits the bytes received so far into lines up to the first empty one, checks the first as an
 * HTTP/1.x status line, and picks Location, Content-Length and each Set-Cookie out of the rest by
 * case-insensitive name. The returned state tells the caller to wait for more bytes, give up, or
 * use the fields.
 */
#include "editor/site/httpreplyhead.h"

namespace {

// A line without its end (LF, or CR LF).
QByteArrayView withoutEnd(QByteArrayView line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

HttpReplyHead HttpReplyHead::read(QByteArrayView bytes)
{
    HttpReplyHead head;
    // Each line with its end, up to the empty one.
    QList<QByteArrayView> lines;
    qsizetype from = 0;
    for (;;) {
        const qsizetype lf = bytes.indexOf('\n', from);
        // A line end past MaxBytes counts as none; with more than MaxBytes received the head is
        // Bad, otherwise more bytes are needed.
        if (lf < 0 || lf >= MaxBytes) {
            head.state = bytes.size() > MaxBytes ? Bad : NeedMore;
            return head;
        }
        const QByteArrayView line = withoutEnd(bytes.sliced(from, lf + 1 - from));
        from = lf + 1;
        if (!line.isEmpty())
            lines.append(line);
        else if (lines.isEmpty()) {
            head.state = Bad; // no status line
            return head;
        } else
            break;
    }

    const QByteArray statusLine = lines.first().toByteArray().trimmed();
    bool isNumber = false;
    // The code sits at positions 9 to 11, as in "HTTP/1.1 200 OK"; "HTTP/1.1 2x0" fails the number
    // check and is Bad.
    const int status = statusLine.mid(9, 3).toInt(&isNumber);
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || !isNumber || status < 100 || status > 999) {
        head.state = Bad;
        return head;
    }
    head.status = status;
    // from now points just past the empty line, where the body begins.
    head.bodyStart = from;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].toByteArray().trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "location")
            head.location = value;
        else if (name == "content-length") {
            const qint64 length = value.toLongLong(&isNumber);
            head.contentLength = isNumber && length >= 0 ? length : -1;
        } else if (name == "set-cookie")
            head.setCookies.append(value);
    }
    head.state = Complete;
    return head;
}
