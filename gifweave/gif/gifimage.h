#pragma once

#include "gifweave/gif/gifcolortable.h"
#include "gifweave/gif/giffile.h"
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
    int FrameCount() const { return int(m_frames.size()); }
    GifFrame* FrameAt(int index) const;
    void SelectFrame(int index);
    int ScreenW() const { return m_frames.empty() ? 0 : m_screenWidth; }
    int ScreenH() const { return m_frames.empty() ? 0 : m_screenHeight; }
    QRgb BackColor() const { return m_backColor; }
    void SetBackColor(QRgb color);
    void SetLoopFlag(bool loop);
    void SetRepeatTimes(uint16_t times);
    bool HasCorruption() const;

    int AddGraphic(const QImage& picture);
    int AddGraphic(const GifImage& picture);
    int AddGraphic(const GifFrame& picture);
    void RemoveFrame(int index);
    void MoveFrame(int from, int to);

    const QByteArrayList& CommentLines() const { return m_header->CommentLines; }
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
    bool Equals(const GifImage& other) const { return m_header == other.m_header; }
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

    // The file's contents in place of the image's own; no frame is current
    // until FinishReading.
    void FromRecord(GifFile&& file);
    // After reading: frame 0 is current (decoded at once with decodeFirst,
    // and dropped with the failure thrown when it cannot be) and the change
    // is announced.
    void FinishReading(bool decodeFirst);
    // The record to write: frames without data are encoded, the screen is
    // recomputed and the version raised where the blocks need it.
    GifFile ToRecord();

    const GifHeader& Header() const { return *m_header; }
    int VersionIndex() const { return m_version; } // 0 unknown, 1 "87a", 2 "89a"
    int CurrentIndex() const { return m_current; }
    bool LoopEnabled() const { return m_loops; }
    uint16_t RepeatValue() const { return m_repeat; }
    // The file was cut short, or decoding every frame was stopped.
    bool IsDamaged() const { return m_damaged; }

    std::function<void()> OnChange;
    GifProgress OnProgress;

private:
    friend class GifFrame;

    template <typename Picture>
    int AddFrameFrom(const Picture& picture);

    const GifOptions* m_options;
    std::shared_ptr<GifHeader> m_header;
    uint8_t m_version = 0;
    std::vector<std::unique_ptr<GifFrame>> m_frames;
    int m_current = -1;
    int m_screenWidth = 0; // 32 bits while edited; writing refuses more than 16
    int m_screenHeight = 0;
    QRgb m_backColor = clNone;
    int m_backIndex = -1; // the background index as read, kept like the transparent index
    bool m_loops = false;
    bool m_damaged = false;
    uint16_t m_repeat = 1;
    bool m_drawTransparent = true;
    bool m_paletteModified = false;
};
