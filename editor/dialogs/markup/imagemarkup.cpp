/*
 * Functions behind the image dialog that use no widgets. build assembles the IMG tag from Fields,
 * and mapNames scans the document's UTF-8 text for MAP names. The thumbnail functions pick the
 * format, size and paths and write the file. The dialog calls thumbnailFormat, thumbnailPaths and
 * then writeThumbnail, passing the same Format through.
 */
#include "editor/dialogs/markup/imagemarkup.h"

#include "editor/dialogs/common/markuptext.h"
#include "editor/html/htmlutf8tokenizer.h"
#include "platform/core/textfile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace ImageMarkup {

namespace {

QString number(int value) { return QString::number(value); }

// The extension of the name part, with its dot, as written.
QString extension(const QString& location)
{
    // Both separators count, and a dot before the last separator belongs to a folder. Example:
    // "a.d/pic" gives slash 3 and dot 1, so there is no extension. "pic.JPG" gives ".JPG", which
    // thumbnailFormat rejects because it compares case-sensitively.
    const qsizetype slash = std::max(location.lastIndexOf(u'/'), location.lastIndexOf(u'\\'));
    const qsizetype dot = location.lastIndexOf(u'.');
    return dot > slash ? location.mid(dot) : QString();
}

} // namespace

QString build(const Fields& f)
{
    using MarkupText::attribute;
    // The attribute order is fixed: SRC, WIDTH, HEIGHT, HSPACE, VSPACE, BORDER, ALT, usemap,
    // STYLE, then the extra text exactly as given.
    QString img = QStringLiteral("<IMG SRC=\"") + f.location + u'"';
    if (f.width != 1)
        img += attribute(QStringLiteral("WIDTH"), number(f.width));
    if (f.height != 1)
        img += attribute(QStringLiteral("HEIGHT"), number(f.height));
    if (f.hspace != 1)
        img += attribute(QStringLiteral("HSPACE"), number(f.hspace));
    if (f.vspace != 1)
        img += attribute(QStringLiteral("VSPACE"), number(f.vspace));
    img += attribute(QStringLiteral("BORDER"), number(f.border));
    img += MarkupText::attributeIfSet(QStringLiteral("ALT"), f.alt);
    // The map name gets a leading # so that it refers to the MAP of that name.
    if (!f.map.isEmpty())
        img += attribute(QStringLiteral("usemap"), u'#' + f.map);
    img += MarkupText::attributeIfSet(QStringLiteral("STYLE"), f.style);
    img += f.extra;
    img += u'>';
    // The caret mark goes after the IMG tag and before any closing </A>, so the caret stays inside
    // the link.
    img += MarkupText::Caret;
    if (f.link.isEmpty())
        return img;
    return QStringLiteral("<A HREF=\"") + f.link + QStringLiteral("\">") + img + QStringLiteral("</A>");
}

QStringList mapNames(QByteArrayView utf8)
{
    QStringList names;
    qsizetype first = -1;
    qsizetype last = -1;
    // A quick byte scan finds the first and last "<map" in any case, and only that span, up to the
    // last match's closing '>', is tokenized. The at + 4 <= size test makes sure the three bytes
    // after '<' exist before qstrnicmp reads them. Example: matches at bytes 100 and 500, with '>'
    // at 520, tokenize bytes 100 through 520.
    for (qsizetype at = utf8.indexOf('<'); at >= 0 && at + 4 <= utf8.size(); at = utf8.indexOf('<', at + 1)) {
        // This also matches longer tag names that start with "map". The tokenizer loop below keeps
        // only tags named MAP.
        if (qstrnicmp(utf8.data() + at + 1, "map", 3) == 0) {
            if (first < 0)
                first = at;
            last = at;
        }
    }
    if (first < 0)
        return names;
    const qsizetype close = utf8.indexOf('>', last);
    // When no '>' follows the last match, the slice runs to the end of the text.
    const qsizetype end = close < 0 ? utf8.size() : close + 1;

    HtmlUtf8Tokenizer parser(utf8.sliced(first, end - first));
    for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens()) {
        if (!t.isTag())
            continue;
        const HtmlTagUtf8 tag = parser.tag(t);
        if (tag.Name != "MAP")
            continue;
        // A MAP tag with several NAME parameters contributes each of them.
        for (const HtmlParamUtf8& p : tag.Params)
            if (p.Name == "NAME")
                names << toQString(p.Value);
    }
    return names;
}

bool thumbnailApplies(const QString& location) { return thumbnailFormat(location) != Format::None; }

Format thumbnailFormat(const QString& location)
{
    const QString ext = extension(location);
    if (ext == u".bmp")
        return Format::Bmp;
    if (ext == u".jpg" || ext == u".jpeg")
        return Format::Jpeg;
    return Format::None;
}

QSize thumbnailSize(const QString& width, const QString& height)
{
    bool okW = false, okH = false;
    // Trimming lets " 150 " parse. Zero, negative and non-numeric answers fall back to the default
    // size.
    const int w = width.trimmed().toInt(&okW);
    const int h = height.trimmed().toInt(&okH);
    if (!okW || !okH || w < 1 || h < 1)
        return {100, 100};
    return {w, h};
}

// Example: location "img\pic.jpg", document "/site/index.html" and prefix "m_" give the picture
// "/site/img/pic.jpg" and the thumbnail "/site/img/m_pic.jpg".
Paths thumbnailPaths(const QString& location, const QString& documentPath, const QString& prefix)
{
    Paths out;
    QString q = location;
    q.replace(u'\\', u'/');
    const qsizetype slash = q.lastIndexOf(u'/');
    // With no separator, slash is -1, so folder is empty and name is the whole location.
    const QString folder = q.left(slash + 1);
    const QString name = q.mid(slash + 1);
    if (name.isEmpty()) {
        out.error = QStringLiteral("Pole lokalizacji nie wskazuje pliku obrazka.");
        return out;
    }
    QString base;
    // An absolute location leaves base empty, so the document path is not needed.
    if (!QDir::isAbsolutePath(q)) {
        if (documentPath.isEmpty()) {
            out.error = QStringLiteral("Dokument nie jest zapisany, więc nie wiadomo, gdzie leży obrazek %1. "
                                       "Zapisz dokument albo podaj ścieżkę bezwzględną.")
                            .arg(location);
            return out;
        }
        base = QFileInfo(documentPath).absolutePath() + u'/';
    }
    // picture is filled in before the prefix checks, so it is already set when either of those two
    // errors is returned.
    out.picture = QDir::cleanPath(base + q);
    if (prefix.isEmpty()) {
        out.error = QStringLiteral("Bez przedrostka nazwy miniaturka zastąpiłaby obrazek %1.").arg(location);
        return out;
    }
    // A separator in the prefix would put the thumbnail in another folder than the picture.
    if (prefix.contains(u'/') || prefix.contains(u'\\')) {
        out.error = QStringLiteral("Przedrostek nazwy nie może zawierać znaków / ani \\.");
        return out;
    }
    out.thumbnail = QDir::cleanPath(base + folder + prefix + name);
    return out;
}

bool writeThumbnail(const QImage& picture, QSize size, Format format, const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (format == Format::None)
        return fail(QStringLiteral("Miniaturkę można zapisać tylko jako plik .bmp, .jpg albo .jpeg."));
    if (picture.isNull())
        return fail(QStringLiteral("Nie wczytano obrazka."));
    // A size too large to allocate gives a null image, which is reported instead of painted.
    QImage thumb(size, QImage::Format_RGB32);
    if (thumb.isNull())
        return fail(QStringLiteral("Za duże wymiary miniaturki: %1 × %2.").arg(size.width()).arg(size.height()));
    // RGB32 has no alpha channel, so the white fill shows wherever the picture is transparent.
    thumb.fill(Qt::white);
    {
        // The painter is scoped so that it ends before the image is saved.
        QPainter painter(&thumb);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    // Encoded in memory, then written whole through the one writer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Quality 90 is used for JPEG only. BMP gets -1, which leaves Qt's default.
    if (!thumb.save(&buffer, format == Format::Bmp ? "bmp" : "jpeg", format == Format::Jpeg ? 90 : -1))
        return fail(QStringLiteral("Nie można zapisać pliku %1: nie udało się zakodować obrazka").arg(path));
    QString why;
    // Writing only starts once encoding has succeeded, and an encoding failure leaves any existing
    // file as it was.
    if (!TextFile::writeBytes(path, bytes, &why))
        return fail(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, why));
    return true;
}

} // namespace ImageMarkup
