/*
 * Holds the single shared options instance, created on first use.
 */
#include "gifweave/gif/gifoptions.h"

GifOptions& GifOptions::application()
{
    static GifOptions options;
    return options;
}
