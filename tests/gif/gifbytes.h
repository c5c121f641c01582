#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QRgb>

#include <vector>

// Builds GIF files byte by byte, for the cases no tool makes on demand.
class GifBytes {
public:
    GifBytes& header(const char* signature = "GIF89a");
    // globalBits 0: no global table; otherwise the table follows with 2^bits entries.
    GifBytes& screen(int width, int height, int globalBits, int background = 0, int aspect = 0);
    GifBytes& table(const QList<QRgb>& colours, int entries);
    GifBytes& gce(int flags, int delay, int transparentIndex);
    GifBytes& comment(const QByteArrayList& lines);
    GifBytes& application(const char* identifier11, const QByteArrayList& lines);
    GifBytes& plainText();
    // Separator, descriptor (packed byte as given) and, after any local table
    // added with table(), the image data.
    GifBytes& descriptor(int left, int top, int width, int height, int packed);
    GifBytes& data(const QByteArray& imageData);
    GifBytes& raw(const QByteArray& bytes);
    GifBytes& trailer();

    QByteArray bytes;
};

// Image data (code size byte, sub-blocks, terminator) for indices, by our encoder.
QByteArray lzwData(const std::vector<uint8_t>& indices, int width, int height, int bitsPerPixel);

// Packs hand-chosen codes into image data with minimum code size m. Code
// sizes follow the decoder's table growth, so streams may be malformed in
// any other way the test wants.
QByteArray packCodes(int m, const std::vector<int>& codes);

// The codes of image data, read with the same growth rules.
std::vector<int> unpackCodes(const QByteArray& imageData);

// A picture of w x h random indices below 2^bits.
std::vector<uint8_t> noise(int width, int height, int bits, unsigned seed);
