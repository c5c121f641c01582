#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QIODevice;
class GifImage;

// Replaces the image's contents with the GIF in `data`. Frames keep their
// LZW data verbatim; with decodeFirst frame 0 is decoded at once. A failure
// leaves the frames read before it.
void ReadGIFStream(GifImage& image, QByteArrayView data, bool decodeFirst);
// The same, letting go of the bytes before the first frame is decoded.
void ReadGIFStream(GifImage& image, QByteArray&& data, bool decodeFirst);
// The same over the next `length` bytes of a device; fewer bytes there
// fail with "Stream read error".
void ReadGIFStream(GifImage& image, QIODevice& source, qint64 length, bool decodeFirst);

// The image as GIF bytes, optionally preceded by their 32-bit length.
QByteArray WriteGIFStream(GifImage& image, bool lengthPrefix);
