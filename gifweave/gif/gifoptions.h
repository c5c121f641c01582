#pragma once

#include <QtGlobal>

// Settings the whole program shares and may change while it runs. Images
// keep a reference to one instance: the application's by default, a local
// one in tests.
struct GifOptions {
    bool TolerateCorruptGIF = true; // damaged data marks frames damaged instead of failing
    int DefaultReductionMethod = 0; // colour reduction of true-colour frames
    // A descriptor may claim 65535 x 65535; no frame larger than this is allocated.
    qint64 MaxFramePixels = qint64(1) << 28;

    static GifOptions& application();
};
