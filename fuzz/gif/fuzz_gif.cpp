// Reading and decoding every frame of any bytes, then writing the result
// and reading it back. Seeded with tests/gif/corpus.
#include "gifweave/gif/giferror.h"
#include "gifweave/gif/giffile.h"
#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/giflzw.h"
#include "gifweave/gif/gifstream.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Each frame decoded again without room after its rows, byte by byte where
// the model's decoding copies whole words: the same pixels, or the same failure.
void decodeWithoutSlack(GifImage& image)
{
    for (int i = 0; i < image.FrameCount(); ++i) {
        GifFrame& frame = *image.FrameAt(i);
        const GifFrameData& data = frame.Data();
        if (data.LzwData.isEmpty() || !frame.HasBitmap())
            continue;
        const QImage& bitmap = frame.DecodedBitmap();
        const int w = bitmap.width(), h = bitmap.height();
        std::vector<uint8_t> pixels(size_t(w) * size_t(h), 0);
        try {
            DecodeLZW(data.LzwData, {pixels.data(), w, w, h}, frame.IsInterlaced(), data.PixelBits,
                      image.Options().TolerateCorruptGIF, {});
        } catch (const GifError&) {
            std::abort(); // the model decoded it
        }
        for (int y = 0; y < h; ++y)
            if (std::memcmp(bitmap.constScanLine(y), pixels.data() + size_t(y) * size_t(w), size_t(w)) != 0)
                std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GifOptions options;
    // Frames stay within the fuzzer's memory limit.
    options.MaxFramePixels = qint64(1) << 22;
    options.TolerateCorruptGIF = size % 2 == 0;
    GifImage image(options);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The record read alone: its frames written back read as the same frames.
    try {
        GifFile file;
        ReadGifFile(file, bytes, options.TolerateCorruptGIF);
        if (!file.frames.empty()) {
            GifFile again;
            ReadGifFile(again, WriteGifFile(file), false);
            if (again.frames.size() != file.frames.size())
                std::abort();
        }
    } catch (const GifError&) {
    }
    try {
        ReadGIFStream(image, bytes, true);
        image.DecodeEveryFrame();
        decodeWithoutSlack(image);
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
