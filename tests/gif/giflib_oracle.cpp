/*
 * Puts the same GIF bytes through giflib and through the project's reader, reduces both results to
 * OracleGif, and reports the first field where they disagree. giflibSpew goes the other way and
 * produces files with giflib for the project's reader. Both giflib paths work on memory:
 * readMemory serves bytes from a MemoryIn cursor and writeMemory appends to a QByteArray, each
 * reached through the handle's UserData. scanExtensions gathers comment text and writes loop
 * counts into the shared result, so the last looping block in the file decides the loop count.
 */
#include "tests/gif/giflib_oracle.h"

#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/gifoptions.h"
#include "gifweave/gif/gifstream.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Read cursor over the caller's bytes: the next byte and how many remain.
struct MemoryIn {
    const GifByteType* p;
    size_t left;
};

int readMemory(GifFileType* gif, GifByteType* buf, int len)
{
    auto* in = static_cast<MemoryIn*>(gif->UserData);
    // Copies at most what remains and returns the number actually copied, which falls short or
    // reaches zero at the end of the buffer.
    const size_t n = std::min(size_t(len), in->left);
    std::memcpy(buf, in->p, n);
    in->p += n;
    in->left -= n;
    return int(n);
}

int writeMemory(GifFileType* gif, const GifByteType* buf, int len)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(buf), len);
    return len;
}

bool isLoopBlock(const ExtensionBlock* blocks, int count, int i, int& loop)
{
    const ExtensionBlock& b = blocks[i];
    // The block must be an application extension with an 11-byte identifier; its data sub-blocks
    // follow as continuation blocks.
    if (b.Function != APPLICATION_EXT_FUNC_CODE || b.ByteCount != 11)
        return false;
    if (std::memcmp(b.Bytes, "NETSCAPE2.0", 11) != 0 && std::memcmp(b.Bytes, "ANIMEXTS1.0", 11) != 0)
        return false;
    // The loop sub-block must be the very next block, hold at least 3 bytes and start with 1. The
    // count is the next little-endian word, so 01 FF FF gives 65535.
    if (i + 1 >= count || blocks[i + 1].Function != CONTINUE_EXT_FUNC_CODE || blocks[i + 1].ByteCount < 3
        || blocks[i + 1].Bytes[0] != 1)
        return false;
    loop = blocks[i + 1].Bytes[1] | (blocks[i + 1].Bytes[2] << 8);
    return true;
}

// Comment blocks and their continuations, joined; loop blocks noted.
QByteArray scanExtensions(const ExtensionBlock* blocks, int count, int& loop)
{
    QByteArray comment;
    bool inComment = false;
    for (int i = 0; i < count; ++i) {
        const ExtensionBlock& b = blocks[i];
        // A comment block starts a run that its continuation blocks extend, and any other function
        // ends the run. The sub-blocks of an application block are therefore never taken as
        // comment text.
        if (b.Function == COMMENT_EXT_FUNC_CODE)
            inComment = true;
        else if (b.Function != CONTINUE_EXT_FUNC_CODE)
            inComment = false;
        if (inComment)
            comment.append(reinterpret_cast<const char*>(b.Bytes), b.ByteCount);
        // Runs on every block. loop is written only on a match, so otherwise it keeps the value
        // from earlier blocks or earlier frames.
        isLoopBlock(blocks, count, i, loop);
    }
    return comment;
}

} // namespace

OracleGif giflibRead(const QByteArray& bytes)
{
    OracleGif result;
    MemoryIn in {reinterpret_cast<const GifByteType*>(bytes.constData()), size_t(bytes.size())};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readMemory, &error);
    // Open and slurp failures both return with only error set. After a failed slurp the handle is
    // closed first.
    if (!gif) {
        result.error = QString::fromUtf8(GifErrorString(error));
        return result;
    }
    if (DGifSlurp(gif) == GIF_ERROR) {
        result.error = QString::fromUtf8(GifErrorString(gif->Error));
        DGifCloseFile(gif, &error);
        return result;
    }
    result.width = gif->SWidth;
    result.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& s = gif->SavedImages[i];
        OracleFrame f;
        f.left = s.ImageDesc.Left;
        f.top = s.ImageDesc.Top;
        f.width = s.ImageDesc.Width;
        f.height = s.ImageDesc.Height;
        f.interlaced = s.ImageDesc.Interlace;
        // Takes exactly width × height bytes from the raster, one index per byte.
        f.indices.assign(s.RasterBits, s.RasterBits + size_t(f.width) * size_t(f.height));
        GraphicsControlBlock gcb;
        // Without a graphic control block, delay, disposal and transparent keep the defaults 0, 0
        // and -1.
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
            f.delay = gcb.DelayTime;
            f.disposal = gcb.DisposalMode;
            f.transparent = gcb.TransparentColor;
        }
        f.comment = scanExtensions(s.ExtensionBlocks, s.ExtensionBlockCount, result.loop);
        result.frames.push_back(std::move(f));
    }
    // The file's own extension list, not any frame's, supplies the trailing comment.
    result.trailingComment = scanExtensions(gif->ExtensionBlocks, gif->ExtensionBlockCount, result.loop);
    DGifCloseFile(gif, &error);
    return result;
}

OracleGif oursRead(const QByteArray& bytes)
{
    OracleGif result;
    GifOptions options;
    GifImage image(options);
    // Reads tolerantly. Any exception from reading or decoding becomes the error text, and the
    // rest of the result stays at its defaults.
    try {
        ReadGIFStream(image, bytes, true);
        image.DecodeEveryFrame();
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
        return result;
    }
    result.width = image.ScreenW();
    result.height = image.ScreenH();
    // Gives -1 when looping is off, the same value giflibRead leaves when it finds no looping
    // block.
    result.loop = image.LoopEnabled() ? image.RepeatValue() : -1;
    for (const QByteArray& line : image.CommentLines())
        result.trailingComment.append(line);
    for (int i = 0; i < image.FrameCount(); ++i) {
        GifFrame& frame = *image.FrameAt(i);
        OracleFrame f;
        f.left = frame.Origin().x();
        f.top = frame.Origin().y();
        f.width = frame.Data().FrameSize.width();
        f.height = frame.Data().FrameSize.height();
        f.interlaced = frame.IsInterlaced();
        const QImage& bitmap = frame.DecodedBitmap();
        // Rows are copied at the bitmap's width, one byte per pixel, leaving out any scan-line
        // padding.
        for (int y = 0; y < bitmap.height(); ++y)
            f.indices.insert(f.indices.end(), bitmap.constScanLine(y), bitmap.constScanLine(y) + bitmap.width());
        f.delay = frame.Delay();
        f.disposal = frame.Disposal();
        f.transparent = frame.TransparentIndex();
        for (const GifExtension& ext : frame.Extensions())
            if (ext.Kind == ExtComment)
                for (const QByteArray& line : ext.Lines)
                    f.comment.append(line);
        result.frames.push_back(std::move(f));
    }
    return result;
}

QString compareGifs(const OracleGif& giflib, const OracleGif& ours, bool comments)
{
    // A failed read on either side counts as a difference, even when both fail; the message gives
    // each side's error, or "read" for a side that succeeded.
    if (!giflib.error.isEmpty() || !ours.error.isEmpty())
        return QStringLiteral("giflib: %1; ours: %2").arg(giflib.error.isEmpty() ? "read" : giflib.error, ours.error.isEmpty() ? "read" : ours.error);
    if (giflib.frames.size() != ours.frames.size())
        return QStringLiteral("frame count %1 vs %2").arg(giflib.frames.size()).arg(ours.frames.size());
    // Ours keeps at most 30000 repeats, so giflib's count is capped before comparing: 65535 from
    // giflib matches 30000 from ours. The message still prints giflib's uncapped count.
    const int loop = giflib.loop < 0 ? -1 : std::min(giflib.loop, 30000);
    if (loop != ours.loop)
        return QStringLiteral("loop count %1 vs %2").arg(giflib.loop).arg(ours.loop);
    if (comments && giflib.trailingComment != ours.trailingComment)
        return QStringLiteral("trailing comment");
    // Frame counts already match here. Checks run in a fixed order, and only the first difference
    // in the first differing frame is reported.
    for (size_t i = 0; i < ours.frames.size(); ++i) {
        const OracleFrame& a = giflib.frames[i];
        const OracleFrame& b = ours.frames[i];
        const QString at = QStringLiteral("frame %1: ").arg(i);
        if (a.width != b.width || a.height != b.height)
            return at + QStringLiteral("size %1x%2 vs %3x%4").arg(a.width).arg(a.height).arg(b.width).arg(b.height);
        if (a.left != b.left || a.top != b.top)
            return at + QStringLiteral("position");
        if (a.interlaced != b.interlaced)
            return at + QStringLiteral("interlace");
        if (a.delay != b.delay)
            return at + QStringLiteral("delay %1 vs %2").arg(a.delay).arg(b.delay);
        if (a.disposal != b.disposal)
            return at + QStringLiteral("disposal %1 vs %2").arg(a.disposal).arg(b.disposal);
        if (a.transparent != b.transparent)
            return at + QStringLiteral("transparent index %1 vs %2").arg(a.transparent).arg(b.transparent);
        if (a.indices != b.indices) {
            // k is the first differing pixel, or the shorter length when one list is a prefix of
            // the other.
            size_t k = 0;
            while (k < a.indices.size() && k < b.indices.size() && a.indices[k] == b.indices[k])
                ++k;
            return at + QStringLiteral("indices differ from pixel %1").arg(k);
        }
        if (comments && a.comment != b.comment)
            return at + QStringLiteral("comment");
    }
    return {};
}

QByteArray giflibSpew(int width, int height, const QList<QRgb>& palette, const std::vector<SpewFrame>& frames)
{
    // Written frame by frame straight from the caller's indices, as our
    // encoder reads them: no saved images, no copy of the rasters.
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeMemory, &error);
    if (!gif)
        return {};
    std::vector<GifColorType> colours(size_t(palette.size()));
    for (qsizetype i = 0; i < palette.size(); ++i)
        colours[size_t(i)] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])), GifByteType(qBlue(palette[i]))};
    ColorMapObject* map = GifMakeMapObject(int(palette.size()), colours.data());
    // Writes colour resolution 8 and background 0. A null map leaves ok false, so no frame is
    // written.
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    for (const SpewFrame& f : frames) {
        if (!ok)
            break;
        // Every frame sits at 0,0, is not interlaced and has no local table, so it uses the global
        // palette.
        ok = EGifPutImageDesc(gif, 0, 0, f.width, f.height, false, nullptr) == GIF_OK;
        // EGifPutLine masks each index to the code size in place: the
        // indices are within it, so the bytes stay as they are.
        if (ok && !f.indices.empty())
            ok = EGifPutLine(gif, const_cast<GifPixelType*>(f.indices.data()), int(f.indices.size())) == GIF_OK;
    }
    // The handle is closed even after a failure, and any failure returns an empty array rather
    // than partial output.
    if (EGifCloseFile(gif, &error) == GIF_ERROR || !ok)
        return {};
    return out;
}
