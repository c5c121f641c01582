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

} // namespace Glyphs
