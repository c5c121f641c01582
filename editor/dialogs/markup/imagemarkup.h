#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The image dialog's logic without widgets: the IMG markup, the document's
// image maps and the thumbnail's size, path and file.
namespace ImageMarkup {

// The dialog's fields as the user left them.
struct Fields {
    QString location; // Edit1: SRC
    QString alt; // Edit2
    QString link; // combobox3: wraps the image in a hyperlink
    int width = 1; // SpinEdit1
    int height = 1; // SpinEdit2
    int vspace = 1; // SpinEdit3 "&pion"
    int hspace = 1; // SpinEdit4 "p&oziom"
    int border = 0; // SpinEdit5
    QString map; // ComboBox2
    QString style; // Edit3
    QString extra; // the dialog's extra attributes
};

// <IMG SRC="..." ...> with the caret mark right after it, inside
// <A HREF="...">...</A> when a link is given. A 1 is never written for the
// sizes and spacings; BORDER always is.
QString build(const Fields& fields);

// The NAME of every MAP tag of the document (UTF-8, as the editor holds
// it), in order (duplicates kept).
QStringList mapNames(QByteArrayView utf8);

// "Stwórz miniaturkę" applies to these locations (extension as written).
bool thumbnailApplies(const QString& location);

enum class Format { None,
                    Bmp,
                    Jpeg };
// BMP for ".bmp", JPEG for ".jpg" and ".jpeg" (as written), else none.
Format thumbnailFormat(const QString& location);

// The thumbnail prompt's width and height: both 100 when either is not a
// whole number of at least 1.
QSize thumbnailSize(const QString& width, const QString& height);

// The picture a location names and where its thumbnail goes. A relative
// location is under the document's folder; "\" and "/" both separate.
struct Paths {
    QString picture; // the file the location names
    QString thumbnail; // folder of the picture + prefix + its name
    QString error; // why there is no thumbnail; empty when the paths hold
};
Paths thumbnailPaths(const QString& location, const QString& documentPath, const QString& prefix);

// Draws the picture stretched to the size (proportions not kept) and writes
// it as BMP, or JPEG of quality 90, whole or not at all.
bool writeThumbnail(const QImage& picture, QSize size, Format format, const QString& path, QString* error);

} // namespace ImageMarkup
