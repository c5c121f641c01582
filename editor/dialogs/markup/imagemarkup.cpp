#include "editor/dialogs/markup/imagemarkup.h"

#include "editor/dialogs/common/markuptext.h"
#include "editor/html/htmltokenizer.h"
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
    const qsizetype slash = std::max(location.lastIndexOf(u'/'), location.lastIndexOf(u'\\'));
    const qsizetype dot = location.lastIndexOf(u'.');
    return dot > slash ? location.mid(dot) : QString();
}

} // namespace

QString build(const Fields& f)
{
    using MarkupText::attribute;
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
    if (!f.map.isEmpty())
        img += attribute(QStringLiteral("usemap"), u'#' + f.map);
    img += MarkupText::attributeIfSet(QStringLiteral("STYLE"), f.style);
    img += f.extra;
    img += u'>';
    img += MarkupText::Caret;
    if (f.link.isEmpty())
        return img;
    return QStringLiteral("<A HREF=\"") + f.link + QStringLiteral("\">") + img + QStringLiteral("</A>");
}

QStringList mapNames(const QString& text)
{
    QStringList names;
    const qsizetype first = text.indexOf(QLatin1String("<map"), 0, Qt::CaseInsensitive);
    if (first < 0)
        return names;
    const qsizetype last = text.lastIndexOf(QLatin1String("<map"), -1, Qt::CaseInsensitive);
    const qsizetype close = text.indexOf(u'>', last);
    const qsizetype end = close < 0 ? text.size() : close + 1;

    HtmlTokenizer parser;
    parser.Lines.setText(text.mid(first, end - first));
    parser.Execute();
    for (const HtmlElement& e : parser.Elements()) {
        const auto* tag = std::get_if<HtmlTag>(&e);
        if (!tag || tag->Name != u"MAP")
            continue;
        for (const HtmlParam& p : tag->Params)
            if (p.Name == u"NAME")
                names << p.Value.toString();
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
    const int w = width.trimmed().toInt(&okW);
    const int h = height.trimmed().toInt(&okH);
    if (!okW || !okH || w < 1 || h < 1)
        return {100, 100};
    return {w, h};
}

Paths thumbnailPaths(const QString& location, const QString& documentPath, const QString& prefix)
{
    Paths out;
    QString q = location;
    q.replace(u'\\', u'/');
    const qsizetype slash = q.lastIndexOf(u'/');
    const QString folder = q.left(slash + 1);
    const QString name = q.mid(slash + 1);
    if (name.isEmpty()) {
        out.error = QStringLiteral("Pole lokalizacji nie wskazuje pliku obrazka.");
        return out;
    }
    QString base;
    if (!QDir::isAbsolutePath(q)) {
        if (documentPath.isEmpty()) {
            out.error = QStringLiteral("Dokument nie jest zapisany, więc nie wiadomo, gdzie leży obrazek %1. "
                                       "Zapisz dokument albo podaj ścieżkę bezwzględną.")
                            .arg(location);
            return out;
        }
        base = QFileInfo(documentPath).absolutePath() + u'/';
    }
    out.picture = QDir::cleanPath(base + q);
    if (prefix.isEmpty()) {
        out.error = QStringLiteral("Bez przedrostka nazwy miniaturka zastąpiłaby obrazek %1.").arg(location);
        return out;
    }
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
    QImage thumb(size, QImage::Format_RGB32);
    if (thumb.isNull())
        return fail(QStringLiteral("Za duże wymiary miniaturki: %1 × %2.").arg(size.width()).arg(size.height()));
    thumb.fill(Qt::white);
    {
        QPainter painter(&thumb);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    // Encoded in memory, then written whole through the one writer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!thumb.save(&buffer, format == Format::Bmp ? "bmp" : "jpeg", format == Format::Jpeg ? 90 : -1))
        return fail(QStringLiteral("Nie można zapisać pliku %1: nie udało się zakodować obrazka").arg(path));
    QString why;
    if (!TextFile::writeBytes(path, bytes, &why))
        return fail(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, why));
    return true;
}

} // namespace ImageMarkup
