/*
 * Decodes with the project's own code: ScanGifFile walks the file's records and calls the lambda
 * for each frame, which picks the colour table and code size, LZW-decodes the frame into one
 * reused buffer and hands it to the sink. Failures arrive as exceptions and come back as the
 * message.
 */
#include "bench/gif/framedecoder.h"

#include "gifweave/gif/giferror.h"
#include "gifweave/gif/giffile.h"
#include "gifweave/gif/giflzw.h"

#include <cstring>
#include <vector>

std::string decodeOurs(const uint8_t* data, size_t size, const FrameSink& sink)
{
    std::vector<uint8_t> indices;
    try {
        GifFile file;
        ScanGifFile(file, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), false, [&](GifFileFrame& frame) {
            const GifColorTable& table = frame.hasLocalTable() ? frame.localTable : file.globalTable;
            // Without a local table, the global one counts only when bit 0x80 of the file's flags
            // is set.
            const int colours = frame.hasLocalTable() || (file.flags & 0x80) ? table.Count : 0;
            // Code size is the low three flag bits plus one: 7 gives 8 bits; with no table at all,
            // 8.
            const int bits = frame.hasLocalTable() ? (frame.flags & 7) + 1 : (file.flags & 0x80) ? (file.flags & 7) + 1
                                                                                                 : 8;
            const size_t pixels = size_t(frame.width) * frame.height;
            // Grown zeroed; cleared again only when reused.
            if (indices.size() < pixels + LzwTargetSlack) {
                indices.assign(pixels + LzwTargetSlack, 0);
            } else {
                // Only the frame's own pixels are zeroed again, so each frame starts from zeros
                // whatever the last one left.
                std::memset(indices.data(), 0, pixels);
            }
            DecodeLZW(frame.imageData, {indices.data(), frame.width, frame.width, frame.height, LzwTargetSlack},
                      frame.interlaced(), bits, false, {});
            sink({frame.width, frame.height, indices.data(), table.Entries.front().data(), colours});
        });
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}
