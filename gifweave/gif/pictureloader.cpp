/*
 * Loads a picture by file suffix. GIF files go into a GifImage with the given options and progress
 * handler; anything else goes into a QImage through Qt's reader, bound to the suffix's format.
 */
#include "gifweave/gif/pictureloader.h"

#include "gifweave/gif/giferror.h"

#include <QFileInfo>
#include <QImageReader>

PictureLoader::Picture PictureLoader::load(const QString& path, const GifOptions& options, const GifProgress& progress)
{
    Picture picture;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is lower-cased first, so "PIC.GIF" also takes this path.
    if (suffix == QLatin1String("gif")) {
        picture.gif = std::make_unique<GifImage>(options);
        picture.gif->OnProgress = progress;
        picture.gif->LoadFromFile(path);
        return picture;
    }
    // The format follows the name, so a GIF under another name never
    // reaches Qt's own GIF reader.
    QImageReader reader(path, suffix.toLatin1());
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    // A failed read throws with the path and Qt's error text.
    if (!reader.read(&picture.image))
        throw GifError("Cannot open file \"" + path.toStdString() + "\". " + reader.errorString().toStdString());
    return picture;
}

QStringList PictureLoader::suffixes()
{
    QStringList list {QStringLiteral("gif")};
    // Qt's formats follow, lower-cased, without duplicates.
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString name = QString::fromLatin1(format).toLower();
        if (name != QLatin1String("gif") && !list.contains(name))
            list.append(name);
    }
    return list;
}

QString PictureLoader::gifFilter()
{
    return GifDescription + QStringLiteral(" (*.gif)");
}
