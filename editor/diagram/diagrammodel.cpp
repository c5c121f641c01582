/*
 * Builds the data of a page diagram. build() places the current page as shape 0, a back shape for
 * the last history entry when there is one, and one target shape per link or image symbol, with
 * arrows given as pairs of shape indexes. linkShape sorts a link by its scheme and resolves a
 * local one against the folder of the linking page, which folderOf() supplies. check() decides
 * whether a path can be loaded.
 */
#include "editor/diagram/diagrammodel.h"

#include <QDir>
#include <QFileInfo>

namespace DiagramModel {

namespace {

// Only "%20" is decoded, into a space; other escapes stay as written.
QString decoded(QString text) { return text.replace(QStringLiteral("%20"), QStringLiteral(" ")); }

} // namespace

QString folderOf(const QString& document)
{
    QString path = document;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes first, so "C:\a\b.htm" gives the folder "C:/a/"; a path without
    // any slash gives an empty folder.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

DiagramShape linkShape(const QString& text, const QString& folder)
{
    DiagramShape s;
    s.text = text;
    const auto begins = [&text](const char* prefix) {
        return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    // Tested in this order, ignoring case; any other text, an unlisted scheme included, is taken
    // as a local page.
    if (begins("ftp://"))
        s.picture = DiagramShape::FtpPicture;
    else if (begins("mailto:"))
        s.picture = DiagramShape::MailPicture;
    else if (begins("news:"))
        s.picture = DiagramShape::NewsPicture;
    else if (begins("file://"))
        s.picture = DiagramShape::PagePicture;
    else if (begins("http://") || begins("https://"))
        s.followable = true;
    else {
        // A local page: against the folder of the page that links to it, so
        // the links of a page in a sub-folder lead where they point.
        QString rest = text;
        // A leading slash is dropped so the link stays under the folder: with folder "site/sub/",
        // "/x.htm" gives "site/sub/x.htm", and "../x.htm" gives "site/x.htm" after cleanPath.
        if (rest.startsWith(QLatin1Char('/')) || rest.startsWith(QLatin1Char('\\')))
            rest.remove(0, 1);
        QString target = folder + rest;
        target.replace(QLatin1Char('\\'), QLatin1Char('/'));
        s.text = QDir::cleanPath(target);
        s.followable = true;
    }
    return s;
}

DiagramLayout build(const QList<LinkSymbol>& symbols, const QString& currentDocument, const QStringList& history,
                    int middle)
{
    DiagramLayout layout;
    DiagramShape page;
    // The page must be shape 0, since the arrows name shapes by index.
    page.role = DiagramShape::Page;
    page.left = PageLeft;
    page.top = middle;
    page.text = currentDocument;
    layout.shapes.append(page);
    if (!history.isEmpty()) {
        DiagramShape back;
        back.role = DiagramShape::Back;
        back.left = BackLeft;
        back.top = middle;
        back.text = history.last();
        layout.shapes.append(back);
        // The arrow runs from the back shape, index 1, to the page, index 0.
        layout.arrows.append({1, 0});
    }

    const QString folder = folderOf(currentDocument);
    QString base;
    int top = FirstTop;
    // Each target takes the next index and the next slot down the column, TopStep below the last,
    // with an arrow from the page to it.
    const auto place = [&layout, &top](DiagramShape shape) {
        shape.role = DiagramShape::Target;
        shape.left = TargetLeft;
        shape.top = top;
        top += TopStep;
        layout.arrows.append({0, int(layout.shapes.size())});
        layout.shapes.append(shape);
    };
    for (const LinkSymbol& symbol : symbols) {
        switch (symbol.kind) {
        case LinkSymbol::Title:
            layout.title = symbol.text;
            break;
        case LinkSymbol::Base:
            // It applies to the symbols after it, until another replaces it.
            base = decoded(symbol.text);
            break;
        case LinkSymbol::Link:
            // The base is put in front before resolving: base "docs/" and link "a%20b.htm" give
            // "docs/a b.htm", which is then resolved against the page's folder.
            place(linkShape(base + decoded(symbol.text), folder));
            break;
        case LinkSymbol::Image: {
            DiagramShape image;
            image.picture = DiagramShape::ImagePicture;
            // An image path gets the base but is not resolved against the folder.
            image.text = base + decoded(symbol.text);
            place(image);
            break;
        }
        default:
            break;
        }
    }
    return layout;
}

QString filePath(const QString& path)
{
    QString file = path;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return file;
}

Load check(const QString& path)
{
    // Any path containing ".php" anywhere counts as Php before the file is looked at.
    if (path.contains(QLatin1String(".php")))
        return Load::Php;
    // Only a page named by its whole path is read: what a relative name
    // would find depends on the folder the program was started in.
    const QFileInfo file(filePath(path));
    // Missing covers an empty path, a relative one, one that does not exist, and one that is not a
    // regular file, such as a folder.
    if (path.isEmpty() || !file.isAbsolute() || !file.isFile())
        return Load::Missing;
    return Load::Readable;
}

} // namespace DiagramModel
