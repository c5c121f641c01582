// Our colour reduction as a command, timed against ImageMagick with
// start-up included. It needs the image model and Qt's image plugins, so
// it is a program of its own: the decoding commands start without them.
//
//     gifweave-reduce PICTURE OUT.gif [METHOD]   true colour -> GIF (method 0..5)

#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/pictureloader.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: gifweave-reduce PICTURE OUT.gif [METHOD]\n");
        return 2;
    }
    // Pictures of other formats need Qt's image plugins and so the application.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    GifOptions options;
    options.DefaultReductionMethod = args.size() > 3 ? args[3].toInt() : 0;
    try {
        GifImage image(options);
        PictureLoader::Picture picture = PictureLoader::load(args[1], options);
        if (picture.gif)
            image.AddGraphic(*picture.gif);
        else
            image.AddGraphic(picture.image);
        image.SaveToFile(args[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gifweave-reduce: %s\n", e.what());
        return 1;
    }
    return 0;
}
