/*
 * Decodes a GIF held in memory through giflib's record-by-record calls, feeding giflib from a
 * cursor over the bytes. Each image record is read into one index buffer, with interlaced rows put
 * back top-down, and handed to the sink with its colour table as RGB triples. Extension records
 * and their sub-blocks are read and dropped. The first giflib error ends the walk and becomes the
 * returned message.
 */
#include "bench/gif/framedecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct MemoryIn {
    const GifByteType* p;
    size_t left;
};

// giflib's input callback: copies up to len bytes from the cursor and advances it, so near the end
// it returns fewer than asked, and 0 once the bytes are spent.
int readMemory(GifFileType* gif, GifByteType* buf, int len)
{
    auto* in = static_cast<MemoryIn*>(gif->UserData);
    const size_t n = std::min(size_t(len), in->left);
    std::memcpy(buf, in->p, n);
    in->p += n;
    in->left -= n;
    return int(n);
}

} // namespace

std::string decodeGiflib(const uint8_t* data, size_t size, const FrameSink& sink)
{
    MemoryIn in {data, size};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readMemory, &error);
    if (!gif)
        return GifErrorString(error);
    std::vector<GifByteType> indices;
    std::vector<GifByteType> palette(256 * 3);
    std::string failure;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            break;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                break;
            const GifImageDesc& desc = gif->Image;
            const size_t pixels = size_t(desc.Width) * desc.Height;
            // The buffer only grows: a 100x50 frame followed by a 40x40 one keeps all 5000 entries
            // and reuses the first 1600.
            if (indices.size() < pixels)
                indices.resize(pixels);
            if (desc.Interlace) {
                // Each pass's rows go to their own place: for a height of 10, pass 0 gives rows 0
                // and 8, pass 1 row 4, pass 2 rows 2 and 6, pass 3 the odd rows.
                static constexpr int start[4] = {0, 4, 2, 1};
                static constexpr int step[4] = {8, 8, 4, 2};
                // The inner break leaves only the row loop, so the pass loop checks failure
                // itself.
                for (int pass = 0; pass < 4 && failure.empty(); ++pass)
                    for (int y = start[pass]; y < desc.Height; y += step[pass])
                        if (DGifGetLine(gif, indices.data() + size_t(y) * desc.Width, desc.Width) == GIF_ERROR) {
                            failure = GifErrorString(gif->Error);
                            break;
                        }
            } else if (pixels > 0) {
                if (DGifGetLine(gif, indices.data(), int(pixels)) == GIF_ERROR)
                    failure = GifErrorString(gif->Error);
            } else {
                // No pixels to take: the data is passed over.
                int codeSize = 0;
                GifByteType* block = nullptr;
                // With no pixels the data must still be read through to its last block, or the
                // next record type would be read from the middle of it.
                if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
                    failure = GifErrorString(gif->Error);
                while (failure.empty() && block)
                    if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
                        failure = GifErrorString(gif->Error);
            }
            if (!failure.empty())
                break;
            // A local table wins over the global one; with neither, colours is 0 and the sink is
            // told of no palette entries.
            const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
            const int colours = map ? map->ColorCount : 0;
            for (int i = 0; i < colours; ++i) {
                palette[size_t(i) * 3] = map->Colors[i].Red;
                palette[size_t(i) * 3 + 1] = map->Colors[i].Green;
                palette[size_t(i) * 3 + 2] = map->Colors[i].Blue;
            }
            sink({desc.Width, desc.Height, indices.data(), palette.data(), colours});
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                break;
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                    failure = GifErrorString(gif->Error);
                    break;
                }
            }
            if (!failure.empty())
                break;
        }
    } while (type != TERMINATE_RECORD_TYPE);
    // Leaving the loop without a terminator means a giflib call failed; failed record, descriptor
    // or extension calls break without a message, so it is taken from gif->Error here.
    if (failure.empty() && type != TERMINATE_RECORD_TYPE)
        failure = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return failure;
}
