#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>

#include <vector>

// What a reader makes of a GIF file, in the terms both giflib and our
// reader can state.
struct OracleFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<uint8_t> indices; // rows top-down, interlacing undone
    int delay = 0; // hundredths
    int disposal = 0;
    int transparent = -1;
    QByteArray comment; // every comment sub-block before the frame, joined
};

struct OracleGif {
    QString error; // empty when the file was read
    int width = 0, height = 0;
    std::vector<OracleFrame> frames;
    int loop = -1; // -1: no looping block
    QByteArray trailingComment;
};

OracleGif giflibRead(const QByteArray& bytes);
// Ours: reading, then decoding every frame.
OracleGif oursRead(const QByteArray& bytes);

// Empty when they agree on every frame's indices, size, position, delay,
// disposal, transparent index, interlace and the loop count (ours keeps at
// most 30000 repeats); else what differs. Comments too when asked.
QString compareGifs(const OracleGif& giflib, const OracleGif& ours, bool comments);

// A GIF written by giflib's EGifSpew: one global table, a frame per raster.
struct SpewFrame {
    int width, height;
    std::vector<uint8_t> indices;
};
QByteArray giflibSpew(int width, int height, const QList<QRgb>& palette, const std::vector<SpewFrame>& frames);
