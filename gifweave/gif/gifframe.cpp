/*
 * Holds one GIF frame in two forms: compressed LZW data with its colour table in a GifFrameData
 * block that frames can share, and a QImage bitmap that is either decoded from that data on demand
 * or given directly. The Assign overloads fill a frame from another frame, from an image's current
 * frame or from a picture. Encode and EncodeFromDib turn the bitmap back into LZW data. FromRecord
 * and ToRecord translate to and from the file's frame record, and SyncControlExtension first
 * writes delay, disposal and transparency into the graphic control extension. Most methods reach
 * through m_owner for options, the header and the screen size; setters raise the owner's version
 * to 2 and call Changed.
 */
#include "gifweave/gif/gifframe.h"
#include "gifweave/gif/gifimage.h"

#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifreduce.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

GifFrame::GifFrame(GifImage* owner)
    : m_owner(owner)
{
    // Starts with a fresh data block, so m_data is never null.
    ResetItem();
}

// The data block is replaced, not cleared, so frames sharing the old block keep it. The bitmap and
// extensions are left as they are.
void GifFrame::ResetItem()
{
    m_data = std::make_shared<GifFrameData>();
    m_transColor = clNone;
    m_transIndex = -1;
    m_origin = QPoint(0, 0);
    m_interlaced = false;
    m_damaged = false;
    m_gray = false;
    m_hasLocalTable = false;
    m_delay = 0;
    m_disposal = 0;
}

// An empty callback lets the coder skip reporting. The lambda holds the raw owner pointer, so it
// is usable only while that image exists.
GifProgress GifFrame::progress() const
{
    if (!m_owner || !m_owner->OnProgress)
        return {};
    GifImage* owner = m_owner;
    return [owner](int stage, int percent, const QString& message) { owner->ReportProgress(stage, percent, message); };
}

// The frame's extensions survive. The owner's screen is then rebuilt from all of its frames.
void GifFrame::AssignNothing()
{
    ResetItem();
    m_bitmap = QImage();
    m_owner->RecalcScreen();
}

void GifFrame::Assign(const GifFrame& source)
{
    if (&source == this)
        return;
    // The data block is shared, not copied, so in-place changes such as a grayed table are seen
    // through both frames.
    m_data = source.m_data;
    // A frame from another image cannot count on this image's global table, so it writes its table
    // as a local one.
    m_hasLocalTable = source.m_owner == m_owner ? source.m_hasLocalTable : true;
    m_origin = source.m_origin;
    m_interlaced = source.m_interlaced;
    m_transColor = source.m_transColor;
    m_transIndex = source.m_transIndex;
    m_delay = source.m_delay;
    m_disposal = source.m_disposal;
    m_gray = source.m_gray;
    m_damaged = source.m_damaged;
    m_bitmap = source.m_bitmap;
    // Comments are copied only when the source has non-empty ones. The source's other extensions
    // are not taken.
    if (const QByteArrayList* lines = source.FindCommentLines(); lines && !lines->isEmpty())
        CommentLines() = *lines;
    m_owner->RecalcScreen();
}

void GifFrame::Assign(const GifImage& source)
{
    if (source.FrameCount() == 0) {
        AssignNothing();
        return;
    }
    // An out-of-range current index, such as -1, falls back to frame 0.
    const int index = source.m_current >= 0 && source.m_current < source.FrameCount() ? source.m_current : 0;
    Assign(*source.FrameAt(index));
}

namespace {

bool hasTransparentPixels(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return false;
    // Converting first lets every format be scanned the same way. Any alpha below 255 counts, so
    // half-transparent pixels also count.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

void GifFrame::Assign(const QImage& picture)
{
    if (picture.isNull()) {
        AssignNothing();
        return;
    }
    // Drops any compressed data, so the frame will later be encoded from this bitmap.
    ResetItem();
    if (hasTransparentPixels(picture)) {
        // A GIF frame holds no alpha: the picture is drawn over fuchsia,
        // which becomes the transparent colour.
        QImage flat(picture.size(), QImage::Format_RGB32);
        if (flat.isNull())
            throw GifError(GifMessage::TooLarge);
        flat.fill(clFuchsia);
        QPainter painter(&flat);
        // Half-transparent pixels blend with the fuchsia; only fully transparent ones come out as
        // exactly fuchsia.
        painter.drawImage(0, 0, picture);
        painter.end();
        m_bitmap = flat;
        m_transColor = clFuchsia;
    } else {
        m_bitmap = picture;
    }
    m_owner->RecalcScreen();
}

QImage GifFrame::DecodeToDib()
{
    const GifFrameData& item = *m_data;
    // PixelBits is grouped into 1, 4 or 8 bits for the palette (for example, 3 gives 4), while
    // DecodeLZW still gets the exact value. A value of 0 or above 8 throws.
    const int pb = item.PixelBits;
    int bits;
    if (pb == 1)
        bits = 1;
    else if (pb >= 2 && pb <= 4)
        bits = 4;
    else if (pb >= 5 && pb <= 8)
        bits = 8;
    else
        throw GifError(GifMessage::WrongColorCount);

    const int w = item.FrameSize.width();
    const int h = item.FrameSize.height();
    if (w <= 0 || h <= 0)
        return QImage();
    // The size limit is checked before anything is allocated, in 64 bits, so that w*h cannot
    // overflow.
    if (qint64(w) * qint64(h) > m_owner->Options().MaxFramePixels)
        throw GifError(GifMessage::TooLarge);
    // Rows packed without padding and room for the decoder's word copies:
    // it writes the rows in one run (a picture one pixel wide) and puts an
    // interlaced frame's rows in place without a second buffer.
    const size_t bytes = size_t(w) * size_t(h);
    // calloc zero-fills, so pixels that a short or damaged stream never writes read as index 0.
    void* packed = std::calloc(bytes + size_t(LzwTargetSlack), 1);
    if (!packed)
        throw GifError(GifMessage::TooLarge);
    // The image owns the buffer and frees it with std::free. Its bytes per line equal w, with no
    // row padding.
    QImage image(static_cast<uchar*>(packed), w, h, w, QImage::Format_Indexed8, std::free, packed);
    if (image.isNull()) {
        std::free(packed);
        throw GifError(GifMessage::TooLarge);
    }
    image.setColorTable(TableToRgbQuads(item.FrameTable, bits));
    const LzwTarget target {image.bits(), image.bytesPerLine(), w, h, LzwTargetSlack};
    // A true result marks the frame damaged, but the partly decoded image is still kept and
    // returned.
    if (DecodeLZW(item.LzwData, target, m_interlaced, pb, m_owner->Options().TolerateCorruptGIF, progress()))
        m_damaged = true;
    return image;
}

// The bitmap is cached. Decoding happens only when it is null and LZW data exists. If decoding
// throws, m_bitmap stays null.
const QImage& GifFrame::DecodedBitmap()
{
    if (!m_bitmap.isNull())
        return m_bitmap;
    m_bitmap = QImage();
    if (m_data->LzwData.isEmpty())
        return m_bitmap;
    m_bitmap = DecodeToDib();
    return m_bitmap;
}

int GifFrame::FrameWidth()
{
    // An empty frame reports 0 without decoding. Otherwise, asking for the width may decode the
    // whole frame.
    if (m_bitmap.isNull() && m_data->LzwData.isEmpty())
        return 0;
    return DecodedBitmap().width();
}

int GifFrame::FrameHeight()
{
    if (m_bitmap.isNull() && m_data->LzwData.isEmpty())
        return 0;
    return DecodedBitmap().height();
}

void GifFrame::SetDelayMs(uint32_t ms)
{
    // Milliseconds are cut down to hundredths and capped at 65535. For example, 1234 ms gives 123
    // and 999999 ms gives 65535. The comparison runs after rounding, so 1234 and 1239 count as no
    // change.
    const uint16_t hundredths = uint16_t(std::min<uint32_t>(ms / 10, 0xFFFF));
    if (hundredths == m_delay)
        return;
    m_delay = hundredths;
    // A nonzero delay needs a graphic control extension, which is why the version is raised.
    // Setting 0 never lowers it.
    if (m_delay != 0)
        m_owner->m_version = 2;
    m_owner->Changed();
}

void GifFrame::SetDisposal(uint8_t disposal)
{
    if (disposal == m_disposal)
        return;
    // The value is not range-checked here. SyncControlExtension keeps only its low three bits.
    m_disposal = disposal;
    if (m_disposal != 0)
        m_owner->m_version = 2;
    m_owner->Changed();
}

void GifFrame::SetTransColor(QRgb color)
{
    if (color == m_transColor)
        return;
    // m_transIndex is kept; TransparentIndex uses it only while that entry still holds the new
    // colour.
    m_transColor = color;
    if (m_transColor != clNone)
        m_owner->m_version = 2;
    m_owner->Changed();
}

void GifFrame::SetOrigin(QPoint origin)
{
    if (origin == m_origin)
        return;
    m_origin = origin;
    // The screen only grows here; it shrinks when frames are removed or written.
    m_owner->m_screenWidth = std::max(m_owner->m_screenWidth, m_data->FrameSize.width() + m_origin.x());
    m_owner->m_screenHeight = std::max(m_owner->m_screenHeight, m_data->FrameSize.height() + m_origin.y());
    m_owner->Changed();
}

QByteArrayList* GifFrame::FindCommentLines(bool create)
{
    // The search runs from the end, so the last comment extension wins. The returned pointer
    // becomes invalid once m_extensions grows.
    for (auto it = m_extensions.rbegin(); it != m_extensions.rend(); ++it)
        if (it->Kind == ExtComment)
            return &it->Lines;
    if (!create)
        return nullptr;
    GifExtension comment;
    comment.Kind = ExtComment;
    m_extensions.push_back(comment);
    return &m_extensions.back().Lines;
}

const QByteArrayList* GifFrame::FindCommentLines() const
{
    for (auto it = m_extensions.rbegin(); it != m_extensions.rend(); ++it)
        if (it->Kind == ExtComment)
            return &it->Lines;
    return nullptr;
}

QByteArrayList& GifFrame::CommentLines()
{
    // Creates an empty comment extension if there is none, so the reference is never null.
    return *FindCommentLines(true);
}

void GifFrame::AssignCommentLines(const QByteArrayList& lines)
{
    CommentLines() = lines;
    m_owner->Changed();
}

void GifFrame::DrawScaled(QPainter& painter, const QRect& rect, bool transparent)
{
    const QImage& bitmap = DecodedBitmap();
    if (bitmap.isNull())
        return;
    // Nothing is keyed when transparency is not asked for or the frame has no transparent colour.
    if (!transparent || m_transColor == clNone) {
        painter.drawImage(rect, bitmap);
        return;
    }
    // Colour-keyed: every pixel of the transparent colour is left out.
    QImage keyed;
    // For an indexed bitmap, only the palette changes. Every entry of the colour becomes
    // transparent, duplicates included. The cached bitmap is untouched, because setColorTable
    // detaches the shared copy.
    if (bitmap.format() == QImage::Format_Indexed8) {
        keyed = bitmap;
        QList<QRgb> table = keyed.colorTable();
        for (QRgb& c : table)
            if (SameRgb(c, m_transColor))
                c = qRgba(qRed(c), qGreen(c), qBlue(c), 0);
        keyed.setColorTable(table);
    } else {
        keyed = bitmap.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < keyed.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if (SameRgb(row[x], m_transColor))
                    row[x] = 0;
        }
    }
    painter.drawImage(rect, keyed);
}

void GifFrame::Encode()
{
    if (m_bitmap.isNull())
        throw GifError(GifMessage::NoDataToWrite);
    const BitmapFormat format = PixelFormatOfBitmap(m_bitmap);
    IndexedImage dib;
    // Bitmaps already at 1, 4 or 8 bits keep their depth, which sets the table size. Any other
    // format is reduced to 8 bits.
    if (format == BitmapFormat::Bits1 || format == BitmapFormat::Bits4 || format == BitmapFormat::Bits8) {
        dib.pixels = m_bitmap.convertToFormat(QImage::Format_Indexed8);
        dib.bitsPerPixel = format == BitmapFormat::Bits1 ? 1 : format == BitmapFormat::Bits4 ? 4
                                                                                             : 8;
    } else {
        // A gray frame is always reduced with GrayReduce, so it stays gray after re-encoding.
        const int method = m_gray ? int(GrayReduce) : m_owner->Options().DefaultReductionMethod;
        dib = ReduceBitmapToStream(m_bitmap, BitmapFormat::Bits8, method);
        if (method == GrayReduce)
            m_gray = true;
    }
    EncodeFromDib(dib);
}

void GifFrame::EncodeFromDib(const IndexedImage& dib)
{
    const int bits = dib.bitsPerPixel;
    // Only 1, 4 or 8 bits held in an Indexed8 image are accepted.
    if ((bits != 1 && bits != 4 && bits != 8) || dib.pixels.format() != QImage::Format_Indexed8)
        throw GifError(GifMessage::EncodingError);
    GifFrameData& item = *m_data;
    // The encoder is given false for interlacing, so the new data is never interlaced.
    m_interlaced = false;
    // The table is sized from the depth: 4 bits gives 1 << 4 = 16 entries.
    item.FrameTable = RgbQuadsToTable(dib.pixels.colorTable(), 1 << bits);
    item.LzwData.clear();
    const QImage& px = dib.pixels;
    try {
        EncodeLZW(item.LzwData, {px.constBits(), px.bytesPerLine(), px.width(), px.height(), bits}, false, progress());
    } catch (const SilentAbort&) {
        // Leaves no half-written data. This resets delay, disposal, transparency and origin as
        // well, and only then rethrows.
        ResetItem();
        throw;
    }
    item.PixelBits = uint8_t(BitsToHold(item.FrameTable.Count));
    GifHeader& header = *m_owner->m_header;
    // Once the image has a global table, every newly encoded frame writes its own table as a local
    // one.
    if (header.GlobalTable.Count > 0) {
        m_hasLocalTable = true;
    } else {
        // The first frame encoded into an image without a global table provides it.
        header.GlobalTable = item.FrameTable;
        header.PixelBits = item.PixelBits;
        m_hasLocalTable = false;
    }
    item.FrameSize = px.size();
    // The screen only grows here, to fit this frame at its origin.
    m_owner->m_screenWidth = std::max(m_owner->m_screenWidth, px.width() + m_origin.x());
    m_owner->m_screenHeight = std::max(m_owner->m_screenHeight, px.height() + m_origin.y());
}

int GifFrame::TransparentIndex() const
{
    if (m_transColor == clNone)
        return -1;
    const GifColorTable& table = m_data->FrameTable;
    // The index read from the file is preferred while its entry still has the colour. Otherwise
    // the first matching entry is returned as is.
    if (m_transIndex >= 0 && m_transIndex < table.Count && SameRgb(table.Color(m_transIndex), m_transColor))
        return m_transIndex;
    return FindTableIndex(table, m_transColor);
}

void GifFrame::SyncControlExtension()
{
    GifExtension* control = nullptr;
    // The last graphic control extension is the one that gets updated.
    for (auto it = m_extensions.rbegin(); it != m_extensions.rend(); ++it)
        if (it->Kind == ExtGraphicControl) {
            control = &*it;
            break;
        }
    // A new extension is added only when there is something to store. FixedBlock[0] is its block
    // size of 4.
    if (!control && (m_delay != 0 || m_transColor != clNone || m_disposal != 0)) {
        GifExtension gce;
        gce.Kind = ExtGraphicControl;
        gce.FixedBlock[0] = 4;
        m_extensions.push_back(gce);
        control = &m_extensions.back();
    }
    if (control) {
        auto& fb = control->FixedBlock;
        // The delay is stored little-endian in bytes 2 and 3; bit 0 of byte 1 says byte 4 holds
        // the transparent index.
        fb[2] = uint8_t(m_delay & 0xFF);
        fb[3] = uint8_t(m_delay >> 8);
        const int index = TransparentIndex();
        if (index >= 0) {
            fb[4] = uint8_t(index);
            fb[1] |= 1;
        } else {
            fb[1] &= uint8_t(~1);
        }
        // The mask 0xE3 clears bits 2 to 4 before the disposal goes there. For example, disposal 2
        // gives 2 << 2 = 0x08.
        fb[1] = uint8_t((fb[1] & 0xE3) | ((m_disposal & 7) << 2));
    }
    // The loop runs backwards, so erasing an entry never skips the next one. This drops empty
    // comments, such as ones made by CommentLines.
    for (auto i = m_extensions.size(); i-- > 0;) {
        const GifExtension& e = m_extensions[i];
        if (e.Kind == ExtComment && e.Lines.isEmpty())
            m_extensions.erase(m_extensions.begin() + qsizetype(i));
    }
    // Any extension at all needs version 2.
    if (!m_extensions.empty())
        m_owner->m_version = 2;
}

void GifFrame::MakeGray(bool encode)
{
    if (m_gray || (m_bitmap.isNull() && m_data->LzwData.isEmpty()))
        return;
    // With data and a table, only the palette is grayed and the pixel indices stay. The table is
    // changed in place, so every frame sharing this block sees it.
    if (!m_data->LzwData.isEmpty() && m_data->FrameTable.Count > 0) {
        m_bitmap = QImage();
        // The index is looked up before graying, while the colour still matches; the transparent
        // colour then follows that entry into the gray table.
        const int index = TransparentIndex();
        GrayTable(m_data->FrameTable);
        m_transColor = index >= 0 ? m_data->FrameTable.Color(index) : clNone;
        m_transIndex = index;
        m_gray = true;
        // On SilentAbort the bitmap stays null and is decoded again on the next request.
        try {
            DecodedBitmap();
        } catch (const SilentAbort&) {
        }
        return;
    }
    const IndexedImage gray = ReduceBitmapToStream(m_bitmap, BitmapFormat::Bits8, GrayReduce);
    // A new block, so frames sharing the old one keep it. Without encode, the data stays empty and
    // the frame is encoded when written.
    m_data = std::make_shared<GifFrameData>();
    if (encode)
        EncodeFromDib(gray);
    m_gray = true;
    if (m_transColor != clNone) {
        // The index is dropped because the table was rebuilt; TransparentIndex then looks the gray
        // colour up again.
        m_transColor = GrayColor(m_transColor);
        m_transIndex = -1;
    }
    m_bitmap = gray.pixels;
}

void GifFrame::DropImageData()
{
    if (m_data->LzwData.isEmpty())
        return;
    // Decodes first: once the data is gone, the bitmap could no longer be rebuilt.
    DecodedBitmap();
    auto data = std::make_shared<GifFrameData>(*m_data);
    data->LzwData = QByteArray();
    m_data = std::move(data);
}

void GifFrame::FromRecord(GifFileFrame&& record)
{
    const GifImage& image = *m_owner;
    const GifHeader& header = *image.m_header;
    GifFrameData& item = *m_data;
    m_extensions = std::move(record.extensions);
    m_interlaced = record.interlaced();
    if (record.hasLocalTable()) {
        // The low three flag bits hold the table size in bits minus one. For example, flags 0x87
        // gives 8.
        item.PixelBits = uint8_t((record.flags & 7) + 1);
        item.FrameTable = record.localTable;
        m_hasLocalTable = true;
    } else {
        // Without a global table, PixelBits keeps its earlier value, which is 0 on a new block.
        if (header.GlobalTable.Count > 0)
            item.PixelBits = uint8_t(BitsForColorCount(header.GlobalTable.Count));
        item.FrameTable = header.GlobalTable;
        m_hasLocalTable = false;
    }
    item.LzwData = std::move(record.imageData);
    m_damaged = record.damaged;
    // A width or height of 0 stands for the screen's.
    item.FrameSize = QSize(record.width ? record.width : image.m_screenWidth, record.height ? record.height : image.m_screenHeight);
    m_origin = QPoint(record.left, record.top);
    item.DescriptorFlags = record.flags;

    m_delay = 0;
    // Each control extension is applied in order. Later ones override transparency and disposal,
    // and the delay takes the largest. An index beyond the table leaves the earlier transparency
    // in place.
    for (const GifExtension& ext : m_extensions) {
        if (ext.Kind != ExtGraphicControl)
            continue;
        const uint8_t flags = ext.FixedBlock[1];
        const int index = ext.FixedBlock[4];
        if (flags & 1) {
            if (index < item.FrameTable.Count) {
                m_transColor = item.FrameTable.Color(index);
                m_transIndex = index;
            }
        } else {
            m_transColor = clNone;
            m_transIndex = -1;
        }
        // Bytes 2 and 3 are little-endian: 0x2C, 0x01 gives 300 hundredths, which is 3 seconds.
        m_delay = std::max<uint16_t>(m_delay, uint16_t(ext.FixedBlock[2] | (ext.FixedBlock[3] << 8)));
        m_disposal = uint8_t((flags >> 2) & 7);
    }
}

GifFileFrame GifFrame::ToRecord()
{
    GifFrameData& item = *m_data;
    GifFileFrame record;
    record.extensions = m_extensions;
    record.left = GifFileU16(m_origin.x());
    record.top = GifFileU16(m_origin.y());
    record.width = GifFileU16(item.FrameSize.width());
    record.height = GifFileU16(item.FrameSize.height());
    if (m_hasLocalTable) {
        // The local table's size is worked out again and also written back into PixelBits. The
        // flags hold 0x80 and the bits minus one.
        const int b = BitsToHold(item.FrameTable.Count);
        item.PixelBits = uint8_t(b);
        record.flags = uint8_t(0x80 | (b - 1));
        record.localTable = item.FrameTable;
    }
    // With or without a local table: interlaced data must say so.
    if (m_interlaced)
        record.flags |= 0x40;
    // The compressed data is handed over as it is; with an empty buffer, ToRecord on the owner
    // encodes the frame first.
    record.imageData = item.LzwData;
    return record;
}
