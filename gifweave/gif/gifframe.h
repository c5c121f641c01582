#pragma once

#include "gifweave/gif/gifcolortable.h"
#include "gifweave/gif/giffile.h"
#include "gifweave/gif/giflzw.h"
#include "gifweave/gif/indexedimage.h"

#include <QByteArrayList>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QRect;
class GifImage;

// The data of one frame, shared by frames assigned from one another: a
// change here (encoding, graying the table) is seen by every holder.
struct GifFrameData {
    QByteArray LzwData; // code size byte, sub-blocks, terminator, exactly as read; empty = none
    QSize FrameSize;
    uint8_t DescriptorFlags = 0;
    uint8_t PixelBits = 0;
    GifColorTable FrameTable; // the local table, or a copy of the global one
};

class GifFrame {
public:
    explicit GifFrame(GifImage* owner);
    GifFrame(const GifFrame&) = delete;
    GifFrame& operator=(const GifFrame&) = delete;

    void AssignNothing();
    void Assign(const GifFrame& source);
    void Assign(const GifImage& source);
    void Assign(const QImage& picture);

    const QImage& DecodedBitmap();
    int FrameWidth();
    int FrameHeight();
    // A bitmap is at hand: decoded, or the picture the frame was made from.
    bool HasBitmap() const { return !m_bitmap.isNull(); }
    // The data, possibly shared with frames assigned from this one.
    const GifFrameData& Data() const { return *m_data; }
    const std::vector<GifExtension>& Extensions() const { return m_extensions; }

    uint16_t Delay() const { return m_delay; } // hundredths of a second, as in the file
    uint32_t DelayMs() const { return uint32_t(m_delay) * 10; }
    void SetDelayMs(uint32_t ms);
    uint8_t Disposal() const { return m_disposal; }
    void SetDisposal(uint8_t disposal);
    QRgb TransColor() const { return m_transColor; }
    void SetTransColor(QRgb color);
    QPoint Origin() const { return m_origin; }
    void SetOrigin(QPoint origin);
    bool IsInterlaced() const { return m_interlaced; }
    bool IsDamaged() const { return m_damaged; }
    bool IsGray() const { return m_gray; }
    bool HasLocalTable() const { return m_hasLocalTable; }

    QByteArrayList& CommentLines();
    void AssignCommentLines(const QByteArrayList& lines);
    // The lines of the last comment extension; null when there is none and create is false.
    QByteArrayList* FindCommentLines(bool create);
    const QByteArrayList* FindCommentLines() const;

    void DrawScaled(QPainter& painter, const QRect& rect, bool transparent);

    void ResetItem();
    void Encode();
    void EncodeFromDib(const IndexedImage& dib);
    // Lets go of the compressed data, keeping the bitmap, so that the frame
    // is encoded again when it is written. Other holders keep the old data.
    void DropImageData();
    void SyncControlExtension();
    void MakeGray(bool encode);
    // The palette index the transparency is written with, or -1.
    int TransparentIndex() const;

private:
    friend class GifImage;

    QImage DecodeToDib();
    GifProgress progress() const;
    // Takes a frame of the file; the image has read the screen and global table.
    void FromRecord(GifFileFrame&& record);
    GifFileFrame ToRecord();

    GifImage* m_owner;
    QImage m_bitmap;
    std::shared_ptr<GifFrameData> m_data;
    std::vector<GifExtension> m_extensions;
    QPoint m_origin;
    bool m_interlaced = false;
    bool m_damaged = false;
    bool m_gray = false;
    QRgb m_transColor = clNone;
    // The index the transparency was read at. Palettes often repeat a
    // colour; writing the colour's first match would move transparency to
    // another entry.
    int m_transIndex = -1;
    uint16_t m_delay = 0;
    uint8_t m_disposal = 0;
    bool m_hasLocalTable = false;
};
