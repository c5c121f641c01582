#pragma once

#include "gifweave/gif/gifcolortable.h"
#include "gifweave/gif/gifframe.h"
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

// MIME type of the whole-animation clipboard payload ("GIF Image"): a
// 32-bit little-endian length followed by that many bytes of a GIF file.
inline constexpr char GifClipboardFormat[] = "application/x-gifweave-gif";

// The image header. Several images may hold one header after an
// assignment; changes to it are seen by all of them, except the comment,
// which UniqueHeader copies first.
struct GifHeader {
    QByteArrayList CommentLines; // one line per comment sub-block, as bytes
    uint8_t AspectByte = 0;
    uint8_t PixelBits = 0;
    uint8_t ColorResBits = 0;
    GifColorTable GlobalTable;
};

class GifImage {
public:
    explicit GifImage(const GifOptions& options = GifOptions::application());
    ~GifImage();
    GifImage(const GifImage&) = delete;
    GifImage& operator=(const GifImage&) = delete;

    const GifOptions& Options() const { return *m_options; }

    void Clear();
    void ResetContents();
    int FrameCount() const { return int(FrameList.size()); }
    GifFrame* FrameAt(int index) const;
    void SelectFrame(int index);
    int ScreenW() const { return FrameList.empty() ? 0 : LogicalWidth; }
    int ScreenH() const { return FrameList.empty() ? 0 : LogicalHeight; }
    QRgb BackColor() const { return BackColorValue; }
    void SetBackColor(QRgb color);
    void SetLoopFlag(bool loop);
    void SetRepeatTimes(uint16_t times);
    bool HasCorruption() const;

    int AddGraphic(const QImage& picture);
    int AddGraphic(const GifImage& picture);
    int AddGraphic(const GifFrame& picture);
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

    void Assign(const GifImage& source);
    void Assign(const GifFrame& source);
    void Assign(const QImage& bitmap);

    void Draw(QPainter& painter, const QRect& rect);
    bool Equals(const GifImage& other) const { return Header == other.Header; }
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

    std::shared_ptr<GifHeader> Header;
    uint8_t VersionIndex = 0; // 0 unknown, 1 "87a", 2 "89a"
    std::vector<std::unique_ptr<GifFrame>> FrameList;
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
