// The HEADER/FOOTER update on any template and document. The document read
// from its file a block at a time must be updated exactly as the same bytes
// in memory: the same stop, or the same bytes written.
#include "editor/site/templateupdater.h"
#include "fuzz/common/fuzzfiles.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString& scratch()
{
    static const QString path = FuzzFiles::scratch(QStringLiteral("templateupdate"), QStringLiteral("strona.html"));
    return path;
}

using FuzzFiles::fail;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte says where the template ends and the document begins.
    const qsizetype rest = qsizetype(size - 1);
    const qsizetype templateSize = qsizetype(data[0]) * rest / 255;
    const QByteArray templ(reinterpret_cast<const char*>(data + 1), templateSize);
    const QByteArray document(reinterpret_cast<const char*>(data + 1 + templateSize), rest - templateSize);

    for (const char* lineBreak : {"\r\n", "\n", "\r"}) {
        const QByteArray converted = TemplateUpdater::withLineBreaks(document, lineBreak);
        const QByteArray dominant = TemplateUpdater::dominantLineBreak(converted);
        if (!dominant.isEmpty() && dominant != lineBreak)
            fail("a text of one line break has another dominant one");
    }

    const TemplateUpdater::Result inMemory = TemplateUpdater::apply(templ, document);
    if (!TextFile::writeBytes(scratch(), document))
        return 0;
    const TemplateUpdater::Run onDisk = TemplateUpdater::run(templ, {scratch()});
    if (inMemory.stop != TemplateUpdater::Stop::None) {
        if (onDisk.outcome != TemplateUpdater::Run::Outcome::Marker || onDisk.stop != inMemory.stop)
            fail("the file stopped otherwise than its bytes");
        if (TextFile::readBytes(scratch()) != document)
            fail("a document that stopped the update was changed");
        return 0;
    }
    if (onDisk.outcome != TemplateUpdater::Run::Outcome::Done || onDisk.written != 1)
        fail("the file was not updated as its bytes were");
    if (TextFile::readBytes(scratch()) != inMemory.bytes)
        fail("the file was updated otherwise than its bytes");
    return 0;
}
