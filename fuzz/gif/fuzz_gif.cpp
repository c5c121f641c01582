// Reading and decoding every frame of any bytes, then writing the result
// and reading it back. Seeded with tests/gif/corpus.
#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifstream.h"
#include "gifweave/gif/gifimage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GifOptions options;
    // Frames stay within the fuzzer's memory limit.
    options.MaxFramePixels = qint64(1) << 22;
    options.TolerateCorruptGIF = size % 2 == 0;
    GifImage image(options);
    try {
        ReadGIFStream(image, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), true);
        image.DecodeEveryFrame();
        if (image.FrameCount() == 0)
            return 0;
        const QByteArray written = image.SaveToData();
        GifImage again(options);
        ReadGIFStream(again, written, false);
        // What we write, we read back whole.
        if (again.FrameCount() != image.FrameCount() || again.HasCorruption())
            std::abort();
    } catch (const GifError&) {
    }
    return 0;
}
