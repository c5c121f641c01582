#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

// Our own small pictures for commands and dialog buttons, painted in code
// on a 16-unit grid so they stay sharp at any size.
namespace Glyphs {

enum class Glyph {
    New,
    Open,
    Save,
    SaveAll,
    Print,
    Copy,
    Cut,
    Paste,
    Start,
    Body,
    Meta,
    Image,
    Link,
    Comment,
    Css,
    Style,
    CssProperty,
    Font,
    Marquee,
    Bold,
    Italic,
    Underline,
    Paragraph,
    AlignLeft,
    AlignCenter,
    AlignRight,
    Justify,
    LineBreak,
    NonBreakingSpace,
    Projects,
    Verify,
    Dock,
    DocumentInfo,
    Validate,
    QuickTable,
    TableEditor,
    Table,
    TableCaption,
    TableCell,
    TableRow,
    FrameWizard,
    Frameset,
    Frame,
    InlineFrame,
    Form,
    TextArea,
    Select,
    List,
    Script,
    WindowOpen,
    ScriptDialogs,
    ScriptElements,
    FastScripts,
    Sound,
    Flash,
    HorizontalRule,
    Applet,
    PhpFunctions,
    Sql,
    Php,
    Template,
    QuickStart,
    AnimatedGif,
    Add,
    Delete,
    Clear,
    Sort,
    Go,
    Back,
    Forward,
    Reload,
    Stop,
    Ok,
    Cancel,
    Attributes,
    Help,
};
// Help stays the last glyph: the walk over all of them ends there.
inline constexpr int glyphCount = int(Glyph::Help) + 1;

QIcon icon(Glyph glyph);
QPixmap pixmap(Glyph glyph, int size);
// Every glyph, in the enum's order.
QList<Glyph> all();

// The dialogs' button pictures (ImageList6): 1 OK or insert, 2 cancel,
// 3 attributes, 4 help, 32 x 32; a null icon for any other index.
QIcon dialogButton(int index);

// The page diagram's pictures, 35 x 45: 0 a page or a local or web link,
// 1 an image, 2 an FTP address, 3 a mail address, 4 a news address; a null
// pixmap for any other index.
QPixmap diagramPicture(int index);

} // namespace Glyphs
