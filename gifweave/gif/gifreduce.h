#pragma once

#include "gifweave/gif/indexedimage.h"

#include <QImage>

#include <cstdint>

enum class BitmapFormat { Device,
                          Bits1,
                          Bits4,
                          Bits8,
                          Bits15,
                          Bits16,
                          Bits24,
                          Bits32,
                          Custom };

// Reduction methods by number, in the order the main window offers them.
enum ReductionMethod {
    FrequencyReduce = 0,
    MedianCutReduce = 1,
    Truncate784Reduce = 2,
    Truncate666Reduce = 3,
    TripelReduce = 4,
    GrayReduce = 5,
};

// An indexed image counts 1 bit deep with up to 2 colours, 4 with up to 16.
BitmapFormat PixelFormatOfBitmap(const QImage& bitmap);

// The picture in the requested depth. 8 bits reduce by the method (0..5);
// 1 and 4 bits convert through the platform; an image already in the
// requested depth comes back unchanged unless the method is 5. Throws
// GifError for a null image and DepthNotImplemented for other depths.
IndexedImage ReduceBitmapToStream(const QImage& bitmap, BitmapFormat format, int method);

// The same by colour count: up to 2 -> 1 bit, 16 -> 4, 256 -> 8, more -> 24.
IndexedImage ReduceBitmapColors(const QImage& bitmap, int colors, int method);

// Nearest level index for every input value (ties to the lower level),
// built once.
struct LevelTables {
    uint8_t levels4[256];
    uint8_t levels6[256];
    uint8_t levels7[256];
    uint8_t levels8[256];
    static const LevelTables& instance();
};

inline constexpr int Levels4[4] = {0, 85, 170, 255};
inline constexpr int Levels6[6] = {0, 51, 102, 153, 204, 255};
inline constexpr int Levels7[7] = {0, 43, 85, 128, 170, 213, 255};
inline constexpr int Levels8[8] = {0, 36, 73, 109, 146, 182, 219, 255};

int NearestLevel(int value, const int* levels, int count);
