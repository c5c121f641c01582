/*
 * Formats an unknown extension label as at least two hex digits.
 */
#include "gifweave/gif/giferror.h"

#include <cstdio>

std::string GifMessage::unrecognizedExtension(int label)
{
    char text[64];
    std::snprintf(text, sizeof text, "Unrecognized extension block: %.2x", unsigned(label) & 0xFF);
    return text;
}
