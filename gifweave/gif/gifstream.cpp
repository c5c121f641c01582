#include "gifweave/gif/gifstream.h"

#include "gifweave/gif/giferror.h"
#include "gifweave/gif/giffile.h"
#include "gifweave/gif/gifimage.h"

#include <QIODevice>

namespace {

// The image takes what was read, also when the reading failed part way.
void readInto(GifImage& image, QByteArrayView data)
{
    GifFile file;
    try {
        ReadGifFile(file, data, image.Options().TolerateCorruptGIF);
    } catch (...) {
        image.FromRecord(std::move(file));
        throw;
    }
    image.FromRecord(std::move(file));
}

} // namespace

void ReadGIFStream(GifImage& image, QByteArrayView data, bool decodeFirst)
{
    readInto(image, data);
    image.FinishReading(decodeFirst);
}

void ReadGIFStream(GifImage& image, QByteArray&& data, bool decodeFirst)
{
    readInto(image, data);
    // The frames hold their own copies now: the file's bytes go before decoding.
    data = QByteArray();
    image.FinishReading(decodeFirst);
}

void ReadGIFStream(GifImage& image, QIODevice& source, qint64 length, bool decodeFirst)
{
    QByteArray data;
    if (length > 0) {
        if (!source.isSequential() && source.size() - source.pos() < length)
            throw GifError(GifMessage::StreamRead);
        data = source.read(length);
        if (data.size() != length)
            throw GifError(GifMessage::StreamRead);
    }
    ReadGIFStream(image, std::move(data), decodeFirst);
}

QByteArray WriteGIFStream(GifImage& image, bool lengthPrefix)
{
    return WriteGifFile(image.ToRecord(), lengthPrefix);
}
