#pragma once

#include "gifweave/gif/gifcolortable.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The record of a GIF file as its blocks hold it, and its reader and
// writer. What the values mean to an animation (the transparent colour, a
// frame of width 0, the background colour) is the image model's business;
// this part needs Qt Core only, so command-line tools load no more.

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

struct GifFileFrame {
    // The blocks read before the image: graphic control and comments.
    std::vector<GifExtension> extensions;
    uint16_t left = 0, top = 0, width = 0, height = 0;
    uint8_t flags = 0; // the descriptor's packed byte
    GifColorTable localTable; // read when flags say so; written likewise
    // Minimum code size byte, sub-blocks and terminator, as read. A frame
    // cut short lacks the terminator; the writer adds it.
    QByteArray imageData;
    bool damaged = false; // a sub-block ran past the end of the data

    bool hasLocalTable() const { return (flags & 0x80) != 0; }
    bool interlaced() const { return (flags & 0x40) != 0; }
};

struct GifFile {
    uint8_t version = 0; // 0 unknown, 1 "87a", 2 "89a"; written as 89a only for 2
    uint16_t width = 0, height = 0;
    uint8_t flags = 0; // the screen descriptor's packed byte
    uint8_t background = 0;
    uint8_t aspect = 0;
    GifColorTable globalTable; // read when flags say so; written likewise
    bool loops = false; // a looping application block
    uint16_t repeat = 0;
    std::vector<GifFileFrame> frames;
    // The comment written after the frames: the comment blocks of the first
    // group of extensions that no image followed, a "\r\n\r\n" line between
    // two blocks.
    QByteArrayList comment;
    bool truncated = false; // a block cut short ended the reading
};

// Reads the GIF in `data`. A failure throws GifError and leaves in `file`
// what was read before it; a block cut short only sets `truncated` when
// damage is tolerated.
void ReadGifFile(GifFile& file, QByteArrayView data, bool tolerant);
// The same, handing each frame to `onFrame` as it is read instead of
// keeping it: its imageData points into `data` and lasts as long as it.
void ScanGifFile(GifFile& file, QByteArrayView data, bool tolerant, const std::function<void(GifFileFrame&)>& onFrame);

// The file's bytes, optionally preceded by their 32-bit little-endian length.
QByteArray WriteGifFile(const GifFile& file, bool lengthPrefix = false);

// The width or height as the file holds it; GifError "too large" outside 0..65535.
uint16_t GifFileU16(int value);
