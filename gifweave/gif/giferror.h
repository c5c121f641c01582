#pragma once

#include <stdexcept>
#include <string>

// Every failure of the GIF codec. The messages are the codec's own English
// texts; the window shows them as they are.
class GifError : public std::runtime_error {
public:
    explicit GifError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

// Raised from a progress handler to stop the work without a message.
class SilentAbort : public std::runtime_error {
public:
    SilentAbort()
        : std::runtime_error("Operation aborted")
    {
    }
};

// Colour reduction to a depth it cannot make. The window shows an
// information box and then ends the command as a silent abort.
class DepthNotImplemented : public std::runtime_error {
public:
    DepthNotImplemented()
        : std::runtime_error("Function not yet implemented")
    {
    }
};

namespace GifMessage {
inline constexpr const char* UnknownVersion = "Unknown GIF version";
inline constexpr const char* EncodingError = "GIF image encoding error";
inline constexpr const char* CorruptData = "GIF encoded data is corrupt";
inline constexpr const char* CodeSizeRange = "GIF code size not in range 2 to 9";
inline constexpr const char* WrongColorCount = "Wrong number of colors; must be a power of 2";
inline constexpr const char* NoDataToWrite = "No GIF Data to write";
inline constexpr const char* CannotResize = "Cannot change the Size of a GIF image";
inline constexpr const char* StreamRead = "Stream read error";
inline constexpr const char* InvalidBitmap = "Bitmap image is not valid";
// Not among the old texts: frames and screens too large to hold or to write.
inline constexpr const char* TooLarge = "GIF image is too large";
std::string unrecognizedExtension(int label);
} // namespace GifMessage
