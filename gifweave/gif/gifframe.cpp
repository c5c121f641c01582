#include "gifweave/gif/gifframe.h"
#include "gifweave/gif/gifimage.h"

#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifreduce.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

uint8_t GifExtension::Label(GifExtensionKind kind)
{
    switch (kind) {
    case ExtGraphicControl: return 0xF9;
    case ExtPlainText: return 0x01;
    case ExtApplication: return 0xFF;
    case ExtComment: return 0xFE;
    }
    return 0;
}

int GifExtension::FixedSize(GifExtensionKind kind)
{
    switch (kind) {
    case ExtGraphicControl: return 6;
    case ExtPlainText: return 13;
    case ExtApplication: return 12;
    case ExtComment: return 0;
    }
    return 0;
}

bool GifExtension::IsLoopBlock(int& repeat) const
{
    if (Kind != ExtApplication || FixedBlock[0] != 11)
        return false;
    const char* id = reinterpret_cast<const char*>(FixedBlock.data() + 1);
    if (std::memcmp(id, "NETSCAPE2.0", 11) != 0 && std::memcmp(id, "ANIMEXTS1.0", 11) != 0)
        return false;
    if (Lines.isEmpty() || Lines.first().size() < 3 || uint8_t(Lines.first()[0]) != 1)
        return false;
    repeat = uint8_t(Lines.first()[1]) | (uint8_t(Lines.first()[2]) << 8);
    return true;
}

GifFrame::GifFrame(GifImage* owner)
    : OwnerImage(owner)
{
    ResetItem();
}

void GifFrame::ResetItem()
{
    SharedItem = std::make_shared<GifFrameData>();
    TransColor = clNone;
    TransIndex = -1;
    Origin = QPoint(0, 0);
    IsInterlaced = false;
    IsDamaged = false;
    IsGray = false;
    HasLocalTable = false;
    Delay = 0;
    Disposal = 0;
}

GifProgress GifFrame::progress() const
{
    if (!OwnerImage || !OwnerImage->OnProgress)
        return {};
    GifImage* owner = OwnerImage;
    return [owner](int stage, int percent, const QString& message) { owner->ReportProgress(stage, percent, message); };
}

void GifFrame::AssignNothing()
{
    ResetItem();
    BitmapCache = QImage();
    OwnerImage->RecalcScreen();
}

void GifFrame::Assign(const GifFrame& source)
{
    if (&source == this)
        return;
    SharedItem = source.SharedItem;
    HasLocalTable = source.OwnerImage == OwnerImage ? source.HasLocalTable : true;
    Origin = source.Origin;
    IsInterlaced = source.IsInterlaced;
    TransColor = source.TransColor;
    TransIndex = source.TransIndex;
    Delay = source.Delay;
    Disposal = source.Disposal;
    IsGray = source.IsGray;
    IsDamaged = source.IsDamaged;
    BitmapCache = source.BitmapCache;
    if (const QByteArrayList* lines = source.FindCommentLines(); lines && !lines->isEmpty())
        CommentLines() = *lines;
    OwnerImage->RecalcScreen();
}

void GifFrame::Assign(const GifImage& source)
{
    if (source.FrameCount() == 0) {
        AssignNothing();
        return;
    }
    const int index = source.CurrentIndex >= 0 && source.CurrentIndex < source.FrameCount() ? source.CurrentIndex : 0;
    Assign(*source.FrameAt(index));
}

namespace {

bool hasTransparentPixels(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return false;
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
    ResetItem();
    if (hasTransparentPixels(picture)) {
        // A GIF frame holds no alpha: the picture is drawn over fuchsia,
        // which becomes the transparent colour.
        QImage flat(picture.size(), QImage::Format_RGB32);
        if (flat.isNull())
            throw GifError(GifMessage::TooLarge);
        flat.fill(clFuchsia);
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
        painter.end();
        BitmapCache = flat;
        TransColor = clFuchsia;
    } else {
        BitmapCache = picture;
    }
    OwnerImage->RecalcScreen();
}

QImage GifFrame::DecodeToDib()
{
    const GifFrameData& item = *SharedItem;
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
    if (qint64(w) * qint64(h) > OwnerImage->Options().MaxFramePixels)
        throw GifError(GifMessage::TooLarge);
    QImage image;
    if (w % 4 != 0 && !IsInterlaced) {
        // Rows packed without padding, so the decoder writes them in one run
        // instead of spreading a copy row by row (a picture one pixel wide).
        void* packed = std::calloc(size_t(w) * size_t(h), 1);
        if (packed)
            image = QImage(static_cast<uchar*>(packed), w, h, w, QImage::Format_Indexed8, std::free, packed);
        else
            throw GifError(GifMessage::TooLarge);
    } else {
        image = QImage(w, h, QImage::Format_Indexed8);
        if (image.isNull())
            throw GifError(GifMessage::TooLarge);
        // One memset: fill() goes row by row.
        std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
    }
    image.setColorTable(TableToRgbQuads(item.FrameTable, bits));
    const LzwTarget target {image.bits(), image.bytesPerLine(), w, h};
    if (DecodeLZW(item.LzwData, target, IsInterlaced, pb, OwnerImage->Options().TolerateCorruptGIF, progress()))
        IsDamaged = true;
    return image;
}

const QImage& GifFrame::DecodedBitmap()
{
    if (!BitmapCache.isNull())
        return BitmapCache;
    BitmapCache = QImage();
    if (SharedItem->LzwData.isEmpty())
        return BitmapCache;
    BitmapCache = DecodeToDib();
    return BitmapCache;
}

int GifFrame::FrameWidth()
{
    if (BitmapCache.isNull() && SharedItem->LzwData.isEmpty())
        return 0;
    return DecodedBitmap().width();
}

int GifFrame::FrameHeight()
{
    if (BitmapCache.isNull() && SharedItem->LzwData.isEmpty())
        return 0;
    return DecodedBitmap().height();
}

void GifFrame::SetDelayMs(uint32_t ms)
{
    const uint16_t hundredths = uint16_t(std::min<uint32_t>(ms / 10, 0xFFFF));
    if (hundredths == Delay)
        return;
    Delay = hundredths;
    if (Delay != 0)
        OwnerImage->VersionIndex = 2;
    OwnerImage->Changed();
}

void GifFrame::SetDisposal(uint8_t disposal)
{
    if (disposal == Disposal)
        return;
    Disposal = disposal;
    if (Disposal != 0)
        OwnerImage->VersionIndex = 2;
    OwnerImage->Changed();
}

void GifFrame::SetTransColor(QRgb color)
{
    if (color == TransColor)
        return;
    TransColor = color;
    if (TransColor != clNone)
        OwnerImage->VersionIndex = 2;
    OwnerImage->Changed();
}

void GifFrame::SetOrigin(QPoint origin)
{
    if (origin == Origin)
        return;
    Origin = origin;
    // The screen only grows here; it shrinks when frames are removed or written.
    OwnerImage->LogicalWidth = std::max(OwnerImage->LogicalWidth, SharedItem->FrameSize.width() + Origin.x());
    OwnerImage->LogicalHeight = std::max(OwnerImage->LogicalHeight, SharedItem->FrameSize.height() + Origin.y());
    OwnerImage->Changed();
}

QByteArrayList* GifFrame::FindCommentLines(bool create)
{
    for (auto it = ExtensionList.rbegin(); it != ExtensionList.rend(); ++it)
        if (it->Kind == ExtComment)
            return &it->Lines;
    if (!create)
        return nullptr;
    GifExtension comment;
    comment.Kind = ExtComment;
    ExtensionList.push_back(comment);
    return &ExtensionList.back().Lines;
}

const QByteArrayList* GifFrame::FindCommentLines() const
{
    for (auto it = ExtensionList.rbegin(); it != ExtensionList.rend(); ++it)
        if (it->Kind == ExtComment)
            return &it->Lines;
    return nullptr;
}

QByteArrayList& GifFrame::CommentLines()
{
    return *FindCommentLines(true);
}

void GifFrame::AssignCommentLines(const QByteArrayList& lines)
{
    CommentLines() = lines;
    OwnerImage->Changed();
}

void GifFrame::DrawScaled(QPainter& painter, const QRect& rect, bool transparent)
{
    const QImage& bitmap = DecodedBitmap();
    if (bitmap.isNull())
        return;
    if (!transparent || TransColor == clNone) {
        painter.drawImage(rect, bitmap);
        return;
    }
    // Colour-keyed: every pixel of the transparent colour is left out.
    QImage keyed;
    if (bitmap.format() == QImage::Format_Indexed8) {
        keyed = bitmap;
        QList<QRgb> table = keyed.colorTable();
        for (QRgb& c : table)
            if (SameRgb(c, TransColor))
                c = qRgba(qRed(c), qGreen(c), qBlue(c), 0);
        keyed.setColorTable(table);
    } else {
        keyed = bitmap.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < keyed.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if (SameRgb(row[x], TransColor))
                    row[x] = 0;
        }
    }
    painter.drawImage(rect, keyed);
}

void GifFrame::Encode()
{
    if (BitmapCache.isNull())
        throw GifError(GifMessage::NoDataToWrite);
    const BitmapFormat format = PixelFormatOfBitmap(BitmapCache);
    IndexedImage dib;
    if (format == BitmapFormat::Bits1 || format == BitmapFormat::Bits4 || format == BitmapFormat::Bits8) {
        dib.pixels = BitmapCache.convertToFormat(QImage::Format_Indexed8);
        dib.bitsPerPixel = format == BitmapFormat::Bits1 ? 1 : format == BitmapFormat::Bits4 ? 4
                                                                                             : 8;
    } else {
        const int method = IsGray ? int(GrayReduce) : OwnerImage->Options().DefaultReductionMethod;
        dib = ReduceBitmapToStream(BitmapCache, BitmapFormat::Bits8, method);
        if (method == GrayReduce)
            IsGray = true;
    }
    EncodeFromDib(dib);
}

void GifFrame::EncodeFromDib(const IndexedImage& dib)
{
    const int bits = dib.bitsPerPixel;
    if ((bits != 1 && bits != 4 && bits != 8) || dib.pixels.format() != QImage::Format_Indexed8)
        throw GifError(GifMessage::EncodingError);
    GifFrameData& item = *SharedItem;
    IsInterlaced = false;
    item.FrameTable = RgbQuadsToTable(dib.pixels.colorTable(), 1 << bits);
    item.LzwData.clear();
    const QImage& px = dib.pixels;
    try {
        EncodeLZW(item.LzwData, {px.constBits(), px.bytesPerLine(), px.width(), px.height(), bits}, false, progress());
    } catch (const SilentAbort&) {
        ResetItem();
        throw;
    }
    item.PixelBits = uint8_t(BitsToHold(item.FrameTable.Count));
    GifHeader& header = *OwnerImage->Header;
    if (header.GlobalTable.Count > 0) {
        HasLocalTable = true;
    } else {
        // The first frame encoded into an image without a global table provides it.
        header.GlobalTable = item.FrameTable;
        header.PixelBits = item.PixelBits;
        HasLocalTable = false;
    }
    item.FrameSize = px.size();
    OwnerImage->LogicalWidth = std::max(OwnerImage->LogicalWidth, px.width() + Origin.x());
    OwnerImage->LogicalHeight = std::max(OwnerImage->LogicalHeight, px.height() + Origin.y());
}

int GifFrame::TransparentIndex() const
{
    if (TransColor == clNone)
        return -1;
    const GifColorTable& table = SharedItem->FrameTable;
    if (TransIndex >= 0 && TransIndex < table.Count && SameRgb(table.Color(TransIndex), TransColor))
        return TransIndex;
    return FindTableIndex(table, TransColor);
}

void GifFrame::SyncControlExtension()
{
    GifExtension* control = nullptr;
    for (auto it = ExtensionList.rbegin(); it != ExtensionList.rend(); ++it)
        if (it->Kind == ExtGraphicControl) {
            control = &*it;
            break;
        }
    if (!control && (Delay != 0 || TransColor != clNone || Disposal != 0)) {
        GifExtension gce;
        gce.Kind = ExtGraphicControl;
        gce.FixedBlock[0] = 4;
        ExtensionList.push_back(gce);
        control = &ExtensionList.back();
    }
    if (control) {
        auto& fb = control->FixedBlock;
        fb[2] = uint8_t(Delay & 0xFF);
        fb[3] = uint8_t(Delay >> 8);
        const int index = TransparentIndex();
        if (index >= 0) {
            fb[4] = uint8_t(index);
            fb[1] |= 1;
        } else {
            fb[1] &= uint8_t(~1);
        }
        fb[1] = uint8_t((fb[1] & 0xE3) | ((Disposal & 7) << 2));
    }
    for (auto i = ExtensionList.size(); i-- > 0;) {
        const GifExtension& e = ExtensionList[i];
        if (e.Kind == ExtComment && e.Lines.isEmpty())
            ExtensionList.erase(ExtensionList.begin() + qsizetype(i));
    }
    if (!ExtensionList.empty())
        OwnerImage->VersionIndex = 2;
}

void GifFrame::MakeGray(bool encode)
{
    if (IsGray || (BitmapCache.isNull() && SharedItem->LzwData.isEmpty()))
        return;
    if (!SharedItem->LzwData.isEmpty() && SharedItem->FrameTable.Count > 0) {
        BitmapCache = QImage();
        const int index = TransparentIndex();
        GrayTable(SharedItem->FrameTable);
        TransColor = index >= 0 ? SharedItem->FrameTable.Color(index) : clNone;
        TransIndex = index;
        IsGray = true;
        try {
            DecodedBitmap();
        } catch (const SilentAbort&) {
        }
        return;
    }
    const IndexedImage gray = ReduceBitmapToStream(BitmapCache, BitmapFormat::Bits8, GrayReduce);
    SharedItem = std::make_shared<GifFrameData>();
    if (encode)
        EncodeFromDib(gray);
    IsGray = true;
    if (TransColor != clNone) {
        TransColor = GrayColor(TransColor);
        TransIndex = -1;
    }
    BitmapCache = gray.pixels;
}
