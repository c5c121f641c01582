#include "gifweave/gif/gifimage.h"

#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifstream.h"

#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace {

[[noreturn]] void listIndexError(int index)
{
    throw GifError("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

GifImage::GifImage(const GifOptions& options)
    : m_options(&options)
{
    ResetContents();
}

GifImage::~GifImage()
{
    OnChange = nullptr;
}

void GifImage::ResetContents()
{
    Header = std::make_shared<GifHeader>();
    FrameList.clear();
    DamagedFlag = false;
    CurrentIndex = -1;
    BackColorValue = clNone;
    BackIndex = -1;
    RepeatValue = 1;
    LoopEnabled = false;
    VersionIndex = 0;
}

void GifImage::Clear()
{
    ResetContents();
    Changed();
}

GifFrame* GifImage::FrameAt(int index) const
{
    if (index < 0 || index >= FrameCount())
        listIndexError(index);
    return FrameList[size_t(index)].get();
}

void GifImage::SelectFrame(int index)
{
    const int clamped = std::clamp(index, -1, FrameCount() - 1);
    if (clamped == CurrentIndex)
        return;
    CurrentIndex = clamped;
    PaletteModified = true;
    Changed();
}

void GifImage::SetBackColor(QRgb color)
{
    if (color == BackColorValue)
        return;
    BackColorValue = color;
    Changed();
}

void GifImage::SetLoopFlag(bool loop)
{
    if (loop == LoopEnabled)
        return;
    LoopEnabled = loop;
    Changed();
}

void GifImage::SetRepeatTimes(uint16_t times)
{
    const uint16_t value = std::min<uint16_t>(times, 30000);
    if (value == RepeatValue)
        return;
    RepeatValue = value;
    Changed();
}

bool GifImage::HasCorruption() const
{
    return DamagedFlag || std::any_of(FrameList.begin(), FrameList.end(), [](const auto& f) { return f->IsDamaged; });
}

namespace {

template <typename Picture>
int addGraphic(GifImage& image, const Picture& picture)
{
    image.FrameList.push_back(std::make_unique<GifFrame>(&image));
    GifFrame* frame = image.FrameList.back().get();
    try {
        frame->Assign(picture);
    } catch (...) {
        if (!image.FrameList.empty() && image.FrameList.back().get() == frame)
            image.FrameList.pop_back();
        throw;
    }
    const int index = image.FrameCount() - 1;
    image.CurrentIndex = index;
    if (image.VersionIndex == 0)
        image.VersionIndex = 1;
    if (image.FrameCount() > 1)
        image.VersionIndex = 2;
    return index;
}

} // namespace

int GifImage::AddGraphic(const QImage& picture) { return addGraphic(*this, picture); }
int GifImage::AddGraphic(const GifImage& picture) { return addGraphic(*this, picture); }
int GifImage::AddGraphic(const GifFrame& picture) { return addGraphic(*this, picture); }

void GifImage::RemoveFrame(int index)
{
    FrameAt(index);
    FrameList.erase(FrameList.begin() + index);
    RecalcScreen();
    if (CurrentIndex >= FrameCount())
        --CurrentIndex;
    Changed();
}

void GifImage::MoveFrame(int from, int to)
{
    FrameAt(from);
    FrameAt(to);
    auto frame = std::move(FrameList[size_t(from)]);
    FrameList.erase(FrameList.begin() + from);
    FrameList.insert(FrameList.begin() + to, std::move(frame));
    CurrentIndex = to;
    Changed();
}

void GifImage::AssignCommentLines(const QByteArrayList& lines)
{
    UniqueHeader();
    Header->CommentLines = lines;
    Changed();
}

void GifImage::UniqueHeader()
{
    if (!Header)
        Header = std::make_shared<GifHeader>();
    else if (Header.use_count() > 1)
        Header = std::make_shared<GifHeader>(*Header);
}

void GifImage::DecodeEveryFrame()
{
    for (int i = 0; i < FrameCount(); ++i) {
        try {
            FrameList[size_t(i)]->DecodedBitmap();
        } catch (const SilentAbort&) {
            while (FrameCount() > i)
                FrameList.pop_back();
            DamagedFlag = true;
            CurrentIndex = std::min(CurrentIndex, FrameCount() - 1);
            Changed();
            return;
        }
    }
}

void GifImage::PrepareFrames(bool redecode)
{
    for (auto& frame : FrameList) {
        if (frame->SharedItem->LzwData.isEmpty()) {
            frame->SharedItem->LzwData = QByteArray();
            frame->Encode();
            const QImage::Format f = frame->BitmapCache.format();
            if (redecode && f != QImage::Format_Indexed8 && f != QImage::Format_Mono && f != QImage::Format_MonoLSB) {
                // Show the reduced colours the frame will be saved with.
                frame->BitmapCache = QImage();
                try {
                    frame->DecodedBitmap();
                } catch (const SilentAbort&) {
                }
            }
        }
        frame->SyncControlExtension();
    }
}

void GifImage::ToGrayscale(bool encode)
{
    if (FrameList.empty())
        throw GifError(GifMessage::NoDataToWrite);
    for (auto& frame : FrameList)
        frame->MakeGray(encode);
    GifColorTable& global = Header->GlobalTable;
    int backIndex = -1;
    if (BackColorValue != clNone && global.Count > 0) {
        backIndex = BackIndex >= 0 && BackIndex < global.Count && SameRgb(global.Color(BackIndex), BackColorValue)
            ? BackIndex
            : FindTableIndex(global, BackColorValue);
    }
    // Frames without a local table are shown with the global table, so it
    // turns gray too, with or without a background colour.
    GrayTable(global);
    if (BackColorValue != clNone) {
        BackColorValue = backIndex >= 0 ? global.Color(backIndex) : GrayColor(BackColorValue);
        BackIndex = backIndex;
    }
    PaletteModified = true;
    Changed();
}

void GifImage::RecalcScreen()
{
    LogicalWidth = 0;
    LogicalHeight = 0;
    for (auto& frame : FrameList) {
        LogicalWidth = std::max(LogicalWidth, frame->FrameWidth() + frame->Origin.x());
        LogicalHeight = std::max(LogicalHeight, frame->FrameHeight() + frame->Origin.y());
    }
}

const QImage& GifImage::CurrentBitmap()
{
    if (FrameList.empty())
        AddGraphic(QImage());
    const int index = CurrentIndex >= 0 && CurrentIndex < FrameCount() ? CurrentIndex : 0;
    return FrameList[size_t(index)]->DecodedBitmap();
}

void GifImage::Assign(const GifImage& source)
{
    if (&source == this)
        return;
    Header = source.Header;
    VersionIndex = source.VersionIndex;
    BackColorValue = source.BackColorValue;
    BackIndex = source.BackIndex;
    RepeatValue = source.RepeatValue;
    LoopEnabled = source.LoopEnabled;
    DamagedFlag = source.DamagedFlag;
    FrameList.clear();
    for (const auto& sourceFrame : source.FrameList) {
        FrameList.push_back(std::make_unique<GifFrame>(this));
        GifFrame* frame = FrameList.back().get();
        try {
            frame->Assign(*sourceFrame);
        } catch (...) {
            FrameList.pop_back();
            throw;
        }
        frame->HasLocalTable = sourceFrame->HasLocalTable;
    }
    LogicalWidth = source.LogicalWidth;
    LogicalHeight = source.LogicalHeight;
    CurrentIndex = source.CurrentIndex;
    Changed();
}

void GifImage::Assign(const GifFrame& source)
{
    // The source may be one of our own frames; keep it alive through the reset.
    std::vector<std::unique_ptr<GifFrame>> keep;
    if (source.OwnerImage == this)
        keep.swap(FrameList);
    const GifHeader& from = *source.OwnerImage->Header;
    auto header = std::make_shared<GifHeader>();
    header->AspectByte = from.AspectByte;
    header->PixelBits = from.PixelBits;
    header->ColorResBits = from.ColorResBits;
    header->GlobalTable = from.GlobalTable;
    ResetContents();
    Header = header;
    VersionIndex = 1;
    FrameList.push_back(std::make_unique<GifFrame>(this));
    CurrentIndex = 0;
    try {
        FrameList.back()->Assign(source);
    } catch (...) {
        FrameList.clear();
        CurrentIndex = -1;
        throw;
    }
    Changed();
}

void GifImage::Assign(const QImage& bitmap)
{
    ResetContents();
    AddGraphic(bitmap);
    Changed();
}

void GifImage::Draw(QPainter& painter, const QRect& rect)
{
    if (CurrentIndex >= 0 && CurrentIndex < FrameCount())
        FrameList[size_t(CurrentIndex)]->DrawScaled(painter, rect, Transparent());
}

bool GifImage::IsEmpty() const
{
    if (FrameList.empty())
        return true;
    const int index = CurrentIndex >= 0 && CurrentIndex < FrameCount() ? CurrentIndex : 0;
    const GifFrame& frame = *FrameList[size_t(index)];
    return frame.BitmapCache.isNull() && frame.SharedItem->LzwData.isEmpty();
}

int GifImage::Width()
{
    if (IsEmpty() || CurrentIndex < 0 || CurrentIndex >= FrameCount())
        return 0;
    return FrameList[size_t(CurrentIndex)]->DecodedBitmap().width();
}

int GifImage::Height()
{
    if (IsEmpty() || CurrentIndex < 0 || CurrentIndex >= FrameCount())
        return 0;
    return FrameList[size_t(CurrentIndex)]->DecodedBitmap().height();
}

QList<QRgb> GifImage::Palette()
{
    if (FrameList.empty())
        return {};
    return CurrentBitmap().colorTable();
}

bool GifImage::Transparent() const
{
    return TransparentFlag
        && std::any_of(FrameList.begin(), FrameList.end(), [](const auto& f) { return f->TransColor != clNone; });
}

void GifImage::SetWidth(int)
{
    throw GifError(GifMessage::CannotResize);
}

void GifImage::SetHeight(int)
{
    throw GifError(GifMessage::CannotResize);
}

void GifImage::LoadFromData(const QByteArray& data)
{
    ReadGIFStream(*this, data, true);
}

QByteArray GifImage::SaveToData()
{
    return WriteGIFStream(*this, false);
}

void GifImage::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw GifError("Cannot open file \"" + path.toStdString() + "\". " + file.errorString().toStdString());
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw GifError(GifMessage::StreamRead);
    file.close();
    ReadGIFStream(*this, std::move(data), true);
}

void GifImage::SaveToFile(const QString& path)
{
    const QByteArray data = SaveToData();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw GifError("Cannot create file \"" + path.toStdString() + "\". " + file.errorString().toStdString());
}

void GifImage::SaveToMimeData(QMimeData& mime)
{
    if (FrameList.empty())
        return;
    mime.setImageData(FrameList.front()->DecodedBitmap());
    const bool allEncoded = std::all_of(FrameList.begin(), FrameList.end(),
                                        [](const auto& f) { return !f->SharedItem->LzwData.isEmpty(); });
    if (allEncoded)
        mime.setData(GifClipboardFormat, WriteGIFStream(*this, true));
}

void GifImage::LoadFromMimeData(const QMimeData& mime)
{
    if (mime.hasFormat(GifClipboardFormat)) {
        const QByteArray payload = mime.data(GifClipboardFormat);
        // Another program may put anything under this format: the length
        // must agree with the bytes really there.
        if (payload.size() < 4)
            throw GifError(GifMessage::StreamRead);
        const auto* p = reinterpret_cast<const uchar*>(payload.constData());
        const quint32 length = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        if (length > quint64(payload.size() - 4))
            throw GifError(GifMessage::StreamRead);
        ReadGIFStream(*this, QByteArrayView(payload.constData() + 4, qsizetype(length)), false);
        if (!FrameList.empty()) {
            CurrentIndex = 0;
            if (mime.hasImage()) {
                const QImage bitmap = qvariant_cast<QImage>(mime.imageData());
                if (!bitmap.isNull())
                    FrameList.front()->BitmapCache = bitmap;
            }
        }
    } else if (mime.hasImage()) {
        Assign(qvariant_cast<QImage>(mime.imageData()));
    }
}

bool GifImage::CanPaste(const QMimeData* mime)
{
    return mime && (mime->hasFormat(GifClipboardFormat) || mime->hasImage());
}

void GifImage::ReportProgress(int stage, int percent, const QString& message)
{
    if (OnProgress)
        OnProgress(stage, percent, message);
}

void GifImage::Changed()
{
    if (OnChange)
        OnChange();
}
