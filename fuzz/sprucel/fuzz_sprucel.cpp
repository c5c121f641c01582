// What the cleaner leaves, on any bytes. A plain-text report becomes a page
// in which none of its bytes is markup; the cleaned page read as text and
// written back reads as the same text again.
#include "sprucel/cleanerrun.h"
#include "sprucel/resulttext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QByteArray page = reportAsHtml(bytes);
    if (bytes.trimmed().startsWith('<')) {
        if (page != bytes)
            fail("an HTML report was changed");
    } else {
        const QByteArray open = "<pre>\n";
        const qsizetype from = page.indexOf(open);
        const qsizetype to = page.lastIndexOf("</pre>");
        if (!page.startsWith("<!DOCTYPE html>") || from < 0 || to < from)
            fail("a text report is not wrapped into a page");
        const QByteArray body = page.mid(from + open.size(), to - from - open.size());
        if (body.contains('<') || body.contains('>'))
            fail("a text report's byte became markup");
        QByteArray back = body;
        back.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
        if (back != bytes)
            fail("a text report's bytes do not come back from its page");
    }

    const ResultText text = ResultText::fromBytes(bytes);
    const ResultText again = ResultText::fromBytes(text.toBytes());
    if (again.text != text.text || again.encoding != text.encoding || again.iso != text.iso
        || again.utf8Mark != text.utf8Mark)
        fail("the cleaned page written back reads otherwise");
    return 0;
}
