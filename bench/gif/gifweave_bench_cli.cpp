// Our GIF codec as a command, so that whole commands can be timed against
// giflib and gifsicle with start-up included. It links the file record and
// LZW on Qt Core alone: no Qt Gui, no image model, no application object.
//
//     gifweave-bench decode IN.gif          decode every frame, one at a time
//     gifweave-bench recode IN.gif OUT.gif  decode every frame and encode it again
//
// Both print "frames N product HASH peak-kb K": the hash of every frame's
// indices and palette (giflib-decode prints the same) and the peak memory.

#include "bench/gif/framedecoder.h"
#include "bench/gif/peakmemory.h"
#include "gifweave/gif/giferror.h"
#include "gifweave/gif/giffile.h"
#include "gifweave/gif/giflzw.h"

#include <QFile>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int fail(const std::string& what)
{
    std::fprintf(stderr, "gifweave-bench: %s\n", what.c_str());
    return 1;
}

int recode(const QByteArray& bytes, const QString& outPath)
{
    ProductHash hash;
    GifFile out;
    std::vector<uint8_t> indices;
    try {
        GifFile in;
        ScanGifFile(in, bytes, false, [&](GifFileFrame& frame) {
            const bool local = frame.hasLocalTable();
            const GifColorTable& table = local ? frame.localTable : in.globalTable;
            const int bits = local ? (frame.flags & 7) + 1 : (in.flags & 0x80) ? (in.flags & 7) + 1
                                                                               : 8;
            const size_t pixels = size_t(frame.width) * frame.height;
            // Grown zeroed; cleared again only when reused.
            if (indices.size() < pixels + LzwTargetSlack) {
                indices.assign(pixels + LzwTargetSlack, 0);
            } else {
                std::memset(indices.data(), 0, pixels);
            }
            DecodeLZW(frame.imageData, {indices.data(), frame.width, frame.width, frame.height, LzwTargetSlack},
                      frame.interlaced(), bits, false, {});
            hash.add({frame.width, frame.height, indices.data(), table.Entries.front().data(),
                      local || (in.flags & 0x80) ? table.Count : 0});
            QByteArray data;
            data.reserve(frame.imageData.size() + frame.imageData.size() / 4 + 64);
            EncodeLZW(data, {indices.data(), frame.width, frame.width, frame.height, bits == 1 ? 1 : bits <= 4 ? 4
                                                                                                               : 8},
                      false, {});
            frame.imageData = std::move(data);
            frame.flags &= uint8_t(~0x40);
            out.frames.push_back(std::move(frame));
        });
        std::vector<GifFileFrame> frames = std::move(out.frames);
        out = std::move(in);
        out.frames = std::move(frames);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    QByteArray written;
    try {
        written = WriteGifFile(out);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    out = GifFile();
    // Written as the peers write, straight into the file: the program saves
    // through QSaveFile, whose flush to disk would be most of the time of
    // a small file here.
    QFile file(outPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(written) != written.size() || !file.flush())
        return fail("cannot write " + outPath.toStdString() + ": " + file.errorString().toStdString());
    file.close();
    std::printf("frames %d product %016" PRIx64 " peak-kb %ld\n", hash.frames(), hash.value(), peakMemoryKb());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool decode = argc == 3 && std::strcmp(argv[1], "decode") == 0;
    const bool recoding = argc == 4 && std::strcmp(argv[1], "recode") == 0;
    if (!decode && !recoding) {
        std::fprintf(stderr, "usage: gifweave-bench decode IN.gif | recode IN.gif OUT.gif\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly))
        return fail("cannot open " + std::string(argv[2]));
    const QByteArray bytes = file.readAll();
    file.close();
    if (recoding)
        return recode(bytes, QString::fromLocal8Bit(argv[3]));
    ProductHash hash;
    const std::string failure = decodeOurs(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()),
                                           [&](const DecodedFrame& frame) { hash.add(frame); });
    if (!failure.empty())
        return fail(failure);
    std::printf("frames %d product %016" PRIx64 " peak-kb %ld\n", hash.frames(), hash.value(), peakMemoryKb());
    return 0;
}
