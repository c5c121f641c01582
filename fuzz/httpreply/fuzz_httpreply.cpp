// The link checker's reader of what an HTTP server answers, on any bytes.
// Its verdict must stand within its bounds, and must not change when the
// bytes come in two reads (as a socket may hand them over) rather than one.
#include "editor/site/httpreplyhead.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool same(const HttpReplyHead& a, const HttpReplyHead& b)
{
    return a.state == b.state && a.status == b.status && a.location == b.location
        && a.contentLength == b.contentLength && a.setCookies == b.setCookies && a.bodyStart == b.bodyStart;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const HttpReplyHead head = HttpReplyHead::read(bytes);
    switch (head.state) {
    case HttpReplyHead::Complete:
        if (head.status < 100 || head.status > 999)
            fail("a status outside 100-999");
        if (head.bodyStart <= 0 || head.bodyStart > bytes.size() || head.bodyStart > HttpReplyHead::MaxBytes)
            fail("the body starts outside the head's bound");
        if (bytes[head.bodyStart - 1] != '\n')
            fail("the head does not end at a line end");
        if (head.contentLength < -1)
            fail("a negative length");
        // The bytes after the head are the body's: they change nothing.
        if (!same(HttpReplyHead::read(bytes.left(head.bodyStart)), head))
            fail("the body changed the head");
        break;
    case HttpReplyHead::NeedMore:
        if (bytes.size() > HttpReplyHead::MaxBytes)
            fail("more awaited past the bound");
        break;
    case HttpReplyHead::Bad:
        break;
    }
    // What the bytes before any cut give: more awaited, or the same verdict.
    const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(data[0]) * bytes.size() / 256;
    const HttpReplyHead early = HttpReplyHead::read(bytes.left(cut));
    if (early.state == HttpReplyHead::Complete && !same(early, head))
        fail("a head read early differs from the whole one");
    if (early.state == HttpReplyHead::Bad && head.state != HttpReplyHead::Bad)
        fail("a head judged bad early is good later");
    return 0;
}
