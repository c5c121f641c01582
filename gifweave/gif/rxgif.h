#pragma once

#include "gifweave/gif/gifcolortable.h"
#include "gifweave/gif/giflzw.h"
#include "gifweave/gif/gifoptions.h"
#include "gifweave/gif/indexedimage.h"

#include <QByteArrayList>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QPainter;
class QRect;
class TGIFImage;

// MIME type of the whole-animation clipboard payload ("GIF Image"): a
// 32-bit little-endian length followed by that many bytes of a GIF file.
inline constexpr char GifClipboardFormat[] = "application/x-gifweave-gif";

// The image header. Several images may hold one header after an
// assignment; changes to it are seen by all of them, except the comment,
// which UniqueHeader copies first.
struct TGIFData {
    QByteArrayList CommentLines; // one line per comment sub-block, as bytes
    uint8_t AspectByte = 0;
    uint8_t PixelBits = 0;
    uint8_t ColorResBits = 0;
    GifColorTable GlobalTable;
};

// The data of one frame, shared by frames assigned from one another: a
// change here (encoding, graying the table) is seen by every holder.
struct TGIFItem {
    QByteArray LzwData; // code size byte, sub-blocks, terminator, exactly as read; empty = none
    QSize FrameSize;
    uint8_t DescriptorFlags = 0;
    uint8_t PixelBits = 0;
    GifColorTable FrameTable; // the local table, or a copy of the global one
};

enum TExtensionKind { ExtGraphicControl = 0,
                      ExtPlainText = 1,
                      ExtApplication = 2,
                      ExtComment = 3 };

struct TExtension {
    TExtensionKind Kind = ExtGraphicControl;
    QByteArrayList Lines; // one per data sub-block
    std::array<uint8_t, 13> FixedBlock {}; // block size byte and the fixed bytes after it

    static uint8_t Label(TExtensionKind kind);
    static int FixedSize(TExtensionKind kind);
    // The NETSCAPE2.0 / ANIMEXTS1.0 looping block; sets the repeat count.
    bool IsLoopBlock(int& repeat) const;
};

class TGIFFrame {
public:
    explicit TGIFFrame(TGIFImage* owner);
    TGIFFrame(const TGIFFrame&) = delete;
    TGIFFrame& operator=(const TGIFFrame&) = delete;

    void AssignNothing();
    void Assign(const TGIFFrame& source);
    void Assign(const TGIFImage& source);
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

    TGIFImage* OwnerImage;
    QImage BitmapCache;
    std::shared_ptr<TGIFItem> SharedItem;
    std::vector<TExtension> ExtensionList;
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

class TGIFImage {
public:
    explicit TGIFImage(const GifOptions& options = GifOptions::application());
    ~TGIFImage();
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;

    const GifOptions& Options() const { return *m_options; }

    void Clear();
    void ResetContents();
    int FrameCount() const { return int(FrameList.size()); }
    TGIFFrame* FrameAt(int index) const;
    void SelectFrame(int index);
    int ScreenW() const { return FrameList.empty() ? 0 : LogicalWidth; }
    int ScreenH() const { return FrameList.empty() ? 0 : LogicalHeight; }
    QRgb BackColor() const { return BackColorValue; }
    void SetBackColor(QRgb color);
    void SetLoopFlag(bool loop);
    void SetRepeatTimes(uint16_t times);
    bool HasCorruption() const;

    int AddGraphic(const QImage& picture);
    int AddGraphic(const TGIFImage& picture);
    int AddGraphic(const TGIFFrame& picture);
    void RemoveFrame(int index);
    void MoveFrame(int from, int to);

    const QByteArrayList& CommentLines() const { return Header->CommentLines; }
    void AssignCommentLines(const QByteArrayList& lines);
    void UniqueHeader();

    void DecodeEveryFrame();
    void EncodeFrames() { PrepareFrames(true); }
    void PrepareFrames(bool redecode);
    void ToGrayscale(bool encode);
    void RecalcScreen();
    const QImage& CurrentBitmap();

    void Assign(const TGIFImage& source);
    void Assign(const TGIFFrame& source);
    void Assign(const QImage& bitmap);

    void Draw(QPainter& painter, const QRect& rect);
    bool Equals(const TGIFImage& other) const { return Header == other.Header; }
    bool IsEmpty() const;
    int Width();
    int Height();
    QList<QRgb> Palette();
    bool Transparent() const;
    [[noreturn]] void SetWidth(int);
    [[noreturn]] void SetHeight(int);

    void LoadFromData(const QByteArray& data);
    QByteArray SaveToData();
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path);

    // The clipboard: the first frame's bitmap and, when every frame has its
    // data, the whole animation under GifClipboardFormat.
    void SaveToMimeData(QMimeData& mime);
    void LoadFromMimeData(const QMimeData& mime);
    static bool CanPaste(const QMimeData* mime);

    void ReportProgress(int stage, int percent, const QString& message);
    void Changed();

    std::function<void()> OnChange;
    GifProgress OnProgress;

    std::shared_ptr<TGIFData> Header;
    uint8_t VersionIndex = 0; // 0 unknown, 1 "87a", 2 "89a"
    std::vector<std::unique_ptr<TGIFFrame>> FrameList;
    int CurrentIndex = -1;
    int LogicalWidth = 0; // 32 bits while edited; writing refuses more than 16
    int LogicalHeight = 0;
    QRgb BackColorValue = clNone;
    int BackIndex = -1; // the background index as read, kept like TransIndex
    bool LoopEnabled = false;
    bool DamagedFlag = false;
    uint16_t RepeatValue = 1;
    bool TransparentFlag = true;
    bool PaletteModified = false;

private:
    const GifOptions* m_options;
};
