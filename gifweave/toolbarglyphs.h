#pragma once

#include <QIcon>

// gifweave's own button pictures, painted in code.
namespace ToolbarGlyphs {

enum class Glyph {
    New,
    Open,
    Save,
    SaveAs,
    Insert,
    Cut,
    Copy,
    Paste,
    Delete,
    Up,
    Down,
    Preview,
    Grayscale,
    About,
    Play,
    Stop,
    Rewind,
    Back,
    Next,
    Forward,
    Ok,
    Cancel,
};

QIcon icon(Glyph glyph);
// The program's icon.
QIcon programIcon();

} // namespace ToolbarGlyphs
