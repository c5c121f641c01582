// The RTF reader on any bytes; what it reads must write and read back the same.
#include "pomrel/rtf/rtfreader.h"
#include "pomrel/rtf/rtfwriter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Rtf::Document> first = Rtf::read(bytes);
    if (!first)
        return 0;
    const QByteArray written = Rtf::write(*first);
    const std::optional<Rtf::Document> second = Rtf::read(written);
    if (!second)
        std::abort();
    // Sizes are rounded to half points and names trimmed once; after that
    // writing is stable.
    if (Rtf::write(*second) != written)
        std::abort();
    return 0;
}
