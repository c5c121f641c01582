#pragma once

#include <QImage>

// A picture on its way into the LZW encoder: one index byte per pixel in a
// Format_Indexed8 image whose colour table holds up to 2^bitsPerPixel
// entries (bitsPerPixel 1, 4 or 8). Other depths carry the picture as it
// was (24 bits: RGB888) and cannot be encoded.
struct IndexedImage {
    QImage pixels;
    int bitsPerPixel = 0;
    int colorsUsed = 0; // 0 = not stated
};
