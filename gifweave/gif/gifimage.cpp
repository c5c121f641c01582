/*
 * Keeps an ordered list of GifFrame objects, plus a header shared between copies (global table,
 * comments, aspect, bit counts), the current frame index, the background colour, the loop settings
 * and a version number, where 2 means 89a. FromRecord builds the image and its frames from a
 * parsed GifFile, and FinishReading then selects and may decode the first frame. ToRecord encodes
 * frames that lack data, syncs their control extensions and builds the GifFile to write. Edits go
 * through setters that call Changed, which fires OnChange; frames call back into RecalcScreen,
 * ReportProgress and Changed. Clipboard data carries a length-prefixed stream.
 */
#include "gifweave/gif/gifimage.h"

#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifstream.h"
#include "platform/core/textfile.h"

#include <QFile>
#include <QMimeData>
#include <QPainter>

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
    // A new header is made rather than the shared one cleared, so images that share it keep their
    // copy. Screen size and m_paletteModified are not reset.
    m_header = std::make_shared<GifHeader>();
    m_frames.clear();
    m_damaged = false;
    m_current = -1;
    m_backColor = clNone;
    m_backIndex = -1;
    m_repeat = 1;
    m_loops = false;
    m_version = 0;
}

void GifImage::Clear()
{
    ResetContents();
    Changed();
}

GifFrame* GifImage::FrameAt(int index) const
{
    // Out-of-range indices throw; RemoveFrame and MoveFrame call this only as a bounds check.
    if (index < 0 || index >= FrameCount())
        listIndexError(index);
    return m_frames[size_t(index)].get();
}

void GifImage::SelectFrame(int index)
{
    // For example, 10 with 3 frames selects 2, and -5 selects -1 (no frame). With no frames, the
    // only result is -1.
    const int clamped = std::clamp(index, -1, FrameCount() - 1);
    if (clamped == m_current)
        return;
    m_current = clamped;
    m_paletteModified = true;
    Changed();
}

void GifImage::SetBackColor(QRgb color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    Changed();
}

void GifImage::SetLoopFlag(bool loop)
{
    if (loop == m_loops)
        return;
    m_loops = loop;
    Changed();
}

void GifImage::SetRepeatTimes(uint16_t times)
{
    // The count is capped at 30000.
    const uint16_t value = std::min<uint16_t>(times, 30000);
    if (value == m_repeat)
        return;
    m_repeat = value;
    Changed();
}

bool GifImage::HasCorruption() const
{
    return m_damaged || std::any_of(m_frames.begin(), m_frames.end(), [](const auto& f) { return f->m_damaged; });
}

template <typename Picture>
int GifImage::AddFrameFrom(const Picture& picture)
{
    // The frame is added before Assign, so the screen recalculated inside Assign already includes
    // it. On failure, it is removed only if it is still the last frame.
    m_frames.push_back(std::make_unique<GifFrame>(this));
    GifFrame* frame = m_frames.back().get();
    try {
        frame->Assign(picture);
    } catch (...) {
        if (!m_frames.empty() && m_frames.back().get() == frame)
            m_frames.pop_back();
        throw;
    }
    const int index = FrameCount() - 1;
    m_current = index;
    // A first frame raises version 0 to 1; more than one frame forces version 2.
    if (m_version == 0)
        m_version = 1;
    if (FrameCount() > 1)
        m_version = 2;
    return index;
}

int GifImage::AddGraphic(const QImage& picture) { return AddFrameFrom(picture); }
int GifImage::AddGraphic(const GifImage& picture) { return AddFrameFrom(picture); }
int GifImage::AddGraphic(const GifFrame& picture) { return AddFrameFrom(picture); }

void GifImage::RemoveFrame(int index)
{
    FrameAt(index);
    m_frames.erase(m_frames.begin() + index);
    // The screen is rebuilt from the remaining frames. The current index steps back only when it
    // falls past the end; with 3 frames and current 2, removing any frame leaves current at 1.
    RecalcScreen();
    if (m_current >= FrameCount())
        --m_current;
    Changed();
}

void GifImage::MoveFrame(int from, int to)
{
    // Both indices are checked before anything moves. `to` is the position after the frame has
    // been taken out, and the selection follows the moved frame.
    FrameAt(from);
    FrameAt(to);
    auto frame = std::move(m_frames[size_t(from)]);
    m_frames.erase(m_frames.begin() + from);
    m_frames.insert(m_frames.begin() + to, std::move(frame));
    m_current = to;
    Changed();
}

void GifImage::AssignCommentLines(const QByteArrayList& lines)
{
    UniqueHeader();
    m_header->CommentLines = lines;
    Changed();
}

// Copy on write: a header still shared with another image is cloned before it is changed.
void GifImage::UniqueHeader()
{
    if (!m_header)
        m_header = std::make_shared<GifHeader>();
    else if (m_header.use_count() > 1)
        m_header = std::make_shared<GifHeader>(*m_header);
}

void GifImage::DecodeEveryFrame()
{
    for (int i = 0; i < FrameCount(); ++i) {
        // A SilentAbort drops the failing frame and every later one, marks the image damaged and
        // pulls the selection back into range. Other exceptions pass through.
        try {
            m_frames[size_t(i)]->DecodedBitmap();
        } catch (const SilentAbort&) {
            while (FrameCount() > i)
                m_frames.pop_back();
            m_damaged = true;
            m_current = std::min(m_current, FrameCount() - 1);
            Changed();
            return;
        }
    }
}

void GifImage::PrepareFrames(bool redecode)
{
    for (auto& frame : m_frames) {
        if (frame->m_data->LzwData.isEmpty()) {
            frame->m_data->LzwData = QByteArray();
            // Frames without compressed data are encoded from their bitmaps; Encode throws when a
            // frame has no bitmap either.
            frame->Encode();
            const QImage::Format f = frame->m_bitmap.format();
            // With redecode, a bitmap that was not indexed is replaced by its decoded, reduced
            // form.
            if (redecode && f != QImage::Format_Indexed8 && f != QImage::Format_Mono && f != QImage::Format_MonoLSB) {
                // Show the reduced colours the frame will be saved with.
                frame->m_bitmap = QImage();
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
    if (m_frames.empty())
        throw GifError(GifMessage::NoDataToWrite);
    for (auto& frame : m_frames)
        frame->MakeGray(encode);
    GifColorTable& global = m_header->GlobalTable;
    int backIndex = -1;
    if (m_backColor != clNone && global.Count > 0) {
        // The background index is worked out before graying, while the colour still matches an
        // entry.
        backIndex = m_backIndex >= 0 && m_backIndex < global.Count && SameRgb(global.Color(m_backIndex), m_backColor)
            ? m_backIndex
            : FindTableIndex(global, m_backColor);
    }
    // Frames without a local table are shown with the global table, so it
    // turns gray too, with or without a background colour.
    GrayTable(global);
    // The background follows its entry into the gray table, or is grayed directly when no entry
    // matched.
    if (m_backColor != clNone) {
        m_backColor = backIndex >= 0 ? global.Color(backIndex) : GrayColor(m_backColor);
        m_backIndex = backIndex;
    }
    m_paletteModified = true;
    Changed();
}

// The screen comes from each frame's size plus its origin, so this may decode every frame; an
// empty frame adds only its origin.
void GifImage::RecalcScreen()
{
    m_screenWidth = 0;
    m_screenHeight = 0;
    for (auto& frame : m_frames) {
        m_screenWidth = std::max(m_screenWidth, frame->FrameWidth() + frame->m_origin.x());
        m_screenHeight = std::max(m_screenHeight, frame->FrameHeight() + frame->m_origin.y());
    }
}

const QImage& GifImage::CurrentBitmap()
{
    // With no frames, an empty one is added, so a reference (here to a null image) can always be
    // returned.
    if (m_frames.empty())
        AddGraphic(QImage());
    const int index = m_current >= 0 && m_current < FrameCount() ? m_current : 0;
    return m_frames[size_t(index)]->DecodedBitmap();
}

void GifImage::Assign(const GifImage& source)
{
    if (&source == this)
        return;
    // The header is shared, not copied; UniqueHeader splits it before a comment edit.
    m_header = source.m_header;
    m_version = source.m_version;
    m_backColor = source.m_backColor;
    m_backIndex = source.m_backIndex;
    m_repeat = source.m_repeat;
    m_loops = source.m_loops;
    m_damaged = source.m_damaged;
    m_frames.clear();
    for (const auto& sourceFrame : source.m_frames) {
        m_frames.push_back(std::make_unique<GifFrame>(this));
        GifFrame* frame = m_frames.back().get();
        try {
            frame->Assign(*sourceFrame);
        } catch (...) {
            m_frames.pop_back();
            throw;
        }
        // Frame Assign forces a local table across owners; this restores the source's choice,
        // since the global table is shared too.
        frame->m_hasLocalTable = sourceFrame->m_hasLocalTable;
    }
    // These are copied last, because each frame's Assign recalculated the screen along the way.
    m_screenWidth = source.m_screenWidth;
    m_screenHeight = source.m_screenHeight;
    m_current = source.m_current;
    Changed();
}

void GifImage::Assign(const GifFrame& source)
{
    // The source may be one of our own frames; keep it alive through the reset.
    std::vector<std::unique_ptr<GifFrame>> keep;
    // The source may be one of our own frames; moving the list into `keep` lets it outlive
    // ResetContents, and it is freed on return.
    if (source.m_owner == this)
        keep.swap(m_frames);
    const GifHeader& from = *source.m_owner->m_header;
    // Only the global table and its bit and aspect fields are taken; the comments and background
    // are not.
    auto header = std::make_shared<GifHeader>();
    header->AspectByte = from.AspectByte;
    header->PixelBits = from.PixelBits;
    header->ColorResBits = from.ColorResBits;
    header->GlobalTable = from.GlobalTable;
    ResetContents();
    m_header = header;
    m_version = 1;
    m_frames.push_back(std::make_unique<GifFrame>(this));
    m_current = 0;
    try {
        m_frames.back()->Assign(source);
    } catch (...) {
        m_frames.clear();
        m_current = -1;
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
    // Nothing is drawn when no frame is selected.
    if (m_current >= 0 && m_current < FrameCount())
        m_frames[size_t(m_current)]->DrawScaled(painter, rect, Transparent());
}

bool GifImage::IsEmpty() const
{
    if (m_frames.empty())
        return true;
    // Checks the selected frame, or frame 0 when nothing valid is selected.
    const int index = m_current >= 0 && m_current < FrameCount() ? m_current : 0;
    const GifFrame& frame = *m_frames[size_t(index)];
    return frame.m_bitmap.isNull() && frame.m_data->LzwData.isEmpty();
}

int GifImage::Width()
{
    // Unlike IsEmpty, there is no fallback to frame 0: with m_current at -1 the result is 0.
    if (IsEmpty() || m_current < 0 || m_current >= FrameCount())
        return 0;
    return m_frames[size_t(m_current)]->DecodedBitmap().width();
}

int GifImage::Height()
{
    if (IsEmpty() || m_current < 0 || m_current >= FrameCount())
        return 0;
    return m_frames[size_t(m_current)]->DecodedBitmap().height();
}

QList<QRgb> GifImage::Palette()
{
    if (m_frames.empty())
        return {};
    return CurrentBitmap().colorTable();
}

bool GifImage::Transparent() const
{
    // True when drawing transparently is enabled and any frame has a transparent colour; each
    // frame still keys only with its own colour.
    return m_drawTransparent
        && std::any_of(m_frames.begin(), m_frames.end(), [](const auto& f) { return f->m_transColor != clNone; });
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
    // A read error is checked after readAll, since open alone does not catch it.
    if (file.error() != QFileDevice::NoError)
        throw GifError(GifMessage::StreamRead);
    file.close();
    ReadGIFStream(*this, std::move(data), true);
}

void GifImage::SaveToFile(const QString& path)
{
    const QByteArray data = SaveToData();
    QString error;
    if (!TextFile::writeBytes(path, data, &error))
        throw GifError("Cannot create file \"" + path.toStdString() + "\". " + error.toStdString());
}

void GifImage::SaveToMimeData(QMimeData& mime)
{
    if (m_frames.empty())
        return;
    // The first frame's bitmap is always offered. The GIF format is added only when every frame
    // already has compressed data.
    mime.setImageData(m_frames.front()->DecodedBitmap());
    const bool allEncoded = std::all_of(m_frames.begin(), m_frames.end(),
                                        [](const auto& f) { return !f->m_data->LzwData.isEmpty(); });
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
        // The payload starts with a 4-byte little-endian length: bytes 10 00 00 00 mean 16 stream
        // bytes follow.
        const quint32 length = quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
        // The comparison is done in 64 bits; size minus 4 cannot go negative after the check
        // above.
        if (length > quint64(payload.size() - 4))
            throw GifError(GifMessage::StreamRead);
        ReadGIFStream(*this, QByteArrayView(payload.constData() + 4, qsizetype(length)), false);
        if (!m_frames.empty()) {
            m_current = 0;
            // A plain image in the same data replaces the first frame's decoded bitmap.
            if (mime.hasImage()) {
                const QImage bitmap = qvariant_cast<QImage>(mime.imageData());
                if (!bitmap.isNull())
                    m_frames.front()->m_bitmap = bitmap;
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

void GifImage::FromRecord(GifFile&& file)
{
    ResetContents();
    GifHeader& header = *m_header;
    m_version = file.version;
    m_screenWidth = file.width;
    m_screenHeight = file.height;
    header.AspectByte = file.aspect;
    // The low three flag bits give the table size in bits minus one, bits 4 to 6 the colour
    // resolution minus one, and 0x80 marks a global table. For example, 0xF7 gives 8 and 8.
    header.PixelBits = uint8_t((file.flags & 7) + 1);
    header.ColorResBits = uint8_t(((file.flags >> 4) & 7) + 1);
    if (file.flags & 0x80) {
        header.GlobalTable = file.globalTable;
        // The background is set only when its index lies inside the table.
        if (file.background < header.GlobalTable.Count) {
            m_backColor = header.GlobalTable.Color(file.background);
            m_backIndex = file.background;
        }
    }
    header.CommentLines = std::move(file.comment);
    if (file.loops) {
        m_loops = true;
        // Repeats are capped at 30000, the same cap as SetRepeatTimes.
        m_repeat = std::min<uint16_t>(file.repeat, 30000);
    }
    m_damaged = file.truncated;
    m_frames.reserve(file.frames.size());
    for (GifFileFrame& record : file.frames) {
        m_frames.push_back(std::make_unique<GifFrame>(this));
        m_frames.back()->FromRecord(std::move(record));
    }
    file.frames.clear();
}

void GifImage::FinishReading(bool decodeFirst)
{
    if (!m_frames.empty()) {
        m_current = 0;
        if (decodeFirst) {
            try {
                // If the first frame fails to decode, it is removed and the error passed on,
                // leaving the selection at 0 or -1.
                m_frames.front()->DecodedBitmap();
            } catch (...) {
                m_frames.erase(m_frames.begin());
                m_current = m_frames.empty() ? -1 : 0;
                throw;
            }
        }
    }
    m_paletteModified = true;
    Changed();
}

GifFile GifImage::ToRecord()
{
    if (m_frames.empty())
        throw GifError(GifMessage::NoDataToWrite);
    // Encoding and syncing come first: SyncControlExtension may raise the version, and new bitmaps
    // affect the screen size.
    PrepareFrames(false);

    const GifHeader& header = *m_header;
    GifFile file;
    // Looping is written only for more than one frame.
    file.loops = m_loops && FrameCount() > 1;
    file.repeat = m_repeat;
    // An extension block needs 89a: comments, and the looping block as well.
    if (!header.CommentLines.isEmpty() || file.loops)
        m_version = 2;
    RecalcScreen();
    file.version = m_version;
    file.width = GifFileU16(m_screenWidth);
    file.height = GifFileU16(m_screenHeight);
    const GifColorTable& global = header.GlobalTable;
    if (global.Count > 0) {
        const int c = BitsForColorCount(global.Count);
        // The header's pixel bits are used when they lie in 1 to 8; otherwise the table size is
        // used. With c and the pixel bits both 8, the flags are 0x80|0x70|0x07 = 0xF7.
        const int pixelBits = header.PixelBits >= 1 && header.PixelBits <= 8 ? header.PixelBits : c;
        file.flags = uint8_t(0x80 | ((c - 1) << 4) | (pixelBits - 1));
        file.globalTable = global;
        if (m_backColor != clNone) {
            int index = m_backIndex;
            // A stale index falls back to the first matching entry, or to 0 when no entry matches.
            if (index < 0 || index >= global.Count || !SameRgb(global.Color(index), m_backColor))
                index = std::max(0, FindTableIndex(global, m_backColor));
            file.background = uint8_t(index);
        }
    }
    file.aspect = header.AspectByte;
    file.comment = header.CommentLines;
    file.frames.reserve(m_frames.size());
    for (auto& frame : m_frames)
        file.frames.push_back(frame->ToRecord());
    return file;
}
