#pragma once

#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/giflzw.h"
#include "gifweave/gif/gifoptions.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

// Loads pictures the way the program's picture container does: ".gif"
// files through our codec, every other format through Qt's readers, which
// are never allowed to take a GIF.
class PictureLoader {
public:
    struct Picture {
        std::unique_ptr<GifImage> gif; // set for GIF files
        QImage image; // set for every other format
        bool isEmpty() const { return gif ? gif->IsEmpty() : image.isNull(); }
    };

    static inline const QString GifDescription = QStringLiteral("CompuServe GIF Image");

    // Throws GifError when the file cannot be read.
    static Picture load(const QString& path, const GifOptions& options = GifOptions::application(),
                        const GifProgress& progress = {});

    // Lower-case suffixes of every format that can be loaded, "gif" first.
    static QStringList suffixes();
    // "CompuServe GIF Image (*.gif)"
    static QString gifFilter();
};
