#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// stage 0 starting, 1 running (percent), 2 ending (100, or 0 with the
// failure's message). A handler stops the work by throwing SilentAbort.
using GifProgress = std::function<void(int stage, int percent, const QString& message)>;

// Rows of one byte per pixel, top row first.
struct LzwTarget {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
    // Bytes after the last row the decoder may scribble on: with 16 of
    // them, rows that follow each other are decoded in whole words.
    qsizetype slack = 0;
};

// The slack that lets the decoder copy in whole words.
inline constexpr qsizetype LzwTargetSlack = 16;

struct LzwSource {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 8; // 1, 4 or 8: sets the minimum code size
};

// Decodes one frame's image data (minimum code size byte, sub-blocks,
// terminator) into the target, which the caller has zeroed. pixelBits is the
// frame's colour-table depth (1..8). Returns true when the data was damaged
// and tolerated; throws GifError otherwise.
bool DecodeLZW(QByteArrayView data, const LzwTarget& target, bool interlaced, int pixelBits,
               bool tolerant, const GifProgress& progress);

// Appends the minimum code size byte, the data sub-blocks and the terminator.
void EncodeLZW(QByteArray& out, const LzwSource& source, bool interlaced, const GifProgress& progress);

// The row after `row` in GIF interlace order; past the height when done.
int NextInterlacedRow(int row, int height, int& pass);
