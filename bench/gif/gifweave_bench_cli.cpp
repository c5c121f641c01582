// A small command-line driver of our codec, so that whole commands can be
// timed against ImageMagick and gifsicle with start-up included.
//
//     gifweave-bench reduce PICTURE OUT.gif [METHOD]   true colour -> GIF (method 0..5)
//     gifweave-bench recode IN.gif OUT.gif             decode every frame, encode it again

#include "gifweave/gif/giferror.h"
#include "gifweave/gif/gifimage.h"
#include "gifweave/gif/pictureloader.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Only pictures of other formats need Qt's image plugins and so the application.
    std::unique_ptr<QCoreApplication> app;
    if (args.size() > 1 && args[1] == "reduce")
        app = std::make_unique<QCoreApplication>(argc, argv);
    if (args.size() < 4 || (args[1] != "reduce" && args[1] != "recode")) {
        std::fprintf(stderr, "usage: gifweave-bench reduce PICTURE OUT.gif [METHOD] | recode IN.gif OUT.gif\n");
        return 2;
    }
    GifOptions options;
    try {
        GifImage image(options);
        if (args[1] == "reduce") {
            options.DefaultReductionMethod = args.size() > 4 ? args[4].toInt() : 0;
            PictureLoader::Picture picture = PictureLoader::load(args[2], options);
            if (picture.gif)
                image.AddGraphic(*picture.gif);
            else
                image.AddGraphic(picture.image);
        } else {
            image.LoadFromFile(args[2]);
            image.DecodeEveryFrame();
            for (int i = 0; i < image.FrameCount(); ++i)
                image.FrameAt(i)->DropImageData();
        }
        image.SaveToFile(args[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gifweave-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
