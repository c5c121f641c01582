#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The head of an HTTP/1.x answer as the link checker reads it from the
// bytes a server sent so far. Lines may end in CR LF or in a bare LF; the
// head ends at the first empty line.
struct HttpReplyHead {
    enum State { NeedMore, // no empty line yet, and still within the bound
                 Bad, // not an HTTP/1.x status line, or a head past the bound
                 Complete };
    // Bytes a server may send before its head is judged.
    static constexpr qsizetype MaxBytes = 64 * 1024;

    State state = NeedMore;
    int status = 0;
    QByteArray location; // empty without a Location header
    qint64 contentLength = -1; // -1 without a readable Content-Length
    QList<QByteArray> setCookies; // each Set-Cookie value, in order
    qsizetype bodyStart = 0; // where the body begins in the bytes read

    static HttpReplyHead read(QByteArrayView bytes);
};
