#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// Our own small pictures for commands and dialog buttons, painted in code
// on a 16-unit grid so they stay sharp at any size.
namespace Glyphs {

// The icon of a glyph name (a null icon for an unknown name).
QIcon icon(const QString& name);
QPixmap pixmap(const QString& name, int size);
QStringList names();

// The dialogs' button pictures (ImageList6): 1 OK or insert, 2 cancel,
// 3 attributes, 4 help, 32 x 32; a null icon for any other index.
QIcon dialogButton(int index);

// The page diagram's pictures, 35 x 45: 0 a page or a local or web link,
// 1 an image, 2 an FTP address, 3 a mail address, 4 a news address; a null
// pixmap for any other index.
QPixmap diagramPicture(int index);

} // namespace Glyphs
