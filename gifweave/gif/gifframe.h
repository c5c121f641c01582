#pragma once

#include "gifweave/gif/gifcolortable.h"
#include "gifweave/gif/giflzw.h"
#include "gifweave/gif/indexedimage.h"

#include <QByteArrayList>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <array>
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

enum GifExtensionKind { ExtGraphicControl = 0,
                        ExtPlainText = 1,
                        ExtApplication = 2,
                        ExtComment = 3 };

struct GifExtension {
    GifExtensionKind Kind = ExtGraphicControl;
    QByteArrayList Lines; // one per data sub-block
    std::array<uint8_t, 13> FixedBlock {}; // block size byte and the fixed bytes after it

    static uint8_t Label(GifExtensionKind kind);
    static int FixedSize(GifExtensionKind kind);
    // The NETSCAPE2.0 / ANIMEXTS1.0 looping block; sets the repeat count.
    bool IsLoopBlock(int& repeat) const;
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

    uint32_t DelayMs() const { return uint32_t(Delay) * 10; }
    void SetDelayMs(uint32_t ms);
    void SetDisposal(uint8_t disposal);
    void SetTransColor(QRgb color);
    void SetOrigin(QPoint origin);

    QByteArrayList& CommentLines();
    void AssignCommentLines(const QByteArrayList& lines);
    // The lines of the last comment extension; null when there is none and create is false.
    QByteArrayList* FindCommentLines(bool create);
    const QByteArrayList* FindCommentLines() const;

    void DrawScaled(QPainter& painter, const QRect& rect, bool transparent);

    void ResetItem();
    void Encode();
    void EncodeFromDib(const IndexedImage& dib);
    void SyncControlExtension();
    void MakeGray(bool encode);
    // The palette index the transparency is written with, or -1.
    int TransparentIndex() const;

    GifImage* OwnerImage;
    QImage BitmapCache;
    std::shared_ptr<GifFrameData> SharedItem;
    std::vector<GifExtension> ExtensionList;
    QPoint Origin;
    bool IsInterlaced = false;
    bool IsDamaged = false;
    bool IsGray = false;
    QRgb TransColor = clNone;
    // The index the transparency was read at. Palettes often repeat a
    // colour; writing the colour's first match would move transparency to
    // another entry.
    int TransIndex = -1;
    uint16_t Delay = 0; // hundredths of a second, as in the file
    uint8_t Disposal = 0;
    bool HasLocalTable = false;

private:
    QImage DecodeToDib();
    GifProgress progress() const;
};
