/*
 * Holds the widget-free logic behind the META and new-document dialogs. read() finds the META
 * start tags through TagScan and fills Fields through take(); it also gathers whatever else lies
 * in the tags' stretch. lines() writes the ticked fields back as one META line each, and
 * replacement() adds the kept pieces and the caret mark. A dialog is expected to chain these:
 * read, let the user edit, then pass lines() to replacement(). The charset and DOCTYPE lists are
 * static and built on first use.
 */
#include "editor/dialogs/markup/metamarkup.h"

#include "editor/dialogs/common/markuptext.h"

namespace MetaMarkup {

const QStringList& charsets()
{
    static const QStringList items {QStringLiteral("windows-1250"), QStringLiteral("iso-8859-2")};
    return items;
}

// The comparison ignores case, so "ISO-8859-2" comes back as the list's "iso-8859-2" while "utf-8"
// is returned unchanged.
QString charsetText(const QString& typed)
{
    for (const QString& item : charsets())
        if (item.compare(typed, Qt::CaseInsensitive) == 0)
            return item;
    return typed;
}

QString lines(const Fields& f)
{
    QString out;
    // Each line ends with CR, including the last one.
    const auto line = [&out](const QString& text) { out += text + u'\r'; };
    const auto named = [&line](const char* name, const QString& content) {
        line(QStringLiteral("<META NAME=\"") + QLatin1String(name) + QStringLiteral("\" CONTENT=\"") + content
             + QStringLiteral("\">"));
    };
    // Lines always come out in this fixed order, whatever order the tags had in the document.
    if (f.charsetOn)
        line(QStringLiteral("<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=") + charsetText(f.charset)
             + QStringLiteral("\">"));
    if (f.refreshOn) {
        // The page's own address goes back as it was read; a typed one
        // without a scheme gets "http://"; no address is a plain reload,
        // not a jump to "http://".
        QString url = f.url;
        if (url != f.pageUrl && !url.isEmpty() && !url.contains(QStringLiteral("://")))
            url.prepend(QStringLiteral("http://"));
        // 5 seconds with no address gives CONTENT="5"; with one it gives "5; URL=..." after the
        // prefixing above.
        QString content = QString::number(f.seconds);
        if (!url.isEmpty())
            content += QStringLiteral("; URL=") + url;
        line(QStringLiteral("<META HTTP-EQUIV=\"Refresh\" CONTENT=\"") + content + QStringLiteral("\">"));
    }
    if (f.descriptionOn)
        named("description", f.description);
    if (f.keywordsOn)
        named("keywords", f.keywords);
    if (f.expiresOn)
        named("expires", f.expires);
    if (f.generatorOn)
        named("generator", f.generator);
    if (f.authorOn)
        named("author", f.author);
    return out;
}

namespace {

// The key is found in any case, and everything after it is returned. "text/html;
// Charset=iso-8859-2" gives "iso-8859-2". A missing key gives "".
QString after(const QString& content, const QString& key)
{
    const qsizetype at = content.indexOf(key, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : content.mid(at + key.size());
}

// Counts leading digits, allowing a minus sign only in the first place, after trimming. "5; URL=a"
// gives 5, while "abc" and "-" give toInt("") = 0.
int leadingNumber(const QString& content)
{
    const QString t = content.trimmed();
    qsizetype n = 0;
    while (n < t.size() && (t.at(n).isDigit() || (n == 0 && t.at(n) == u'-')))
        ++n;
    return t.left(n).toInt();
}

// Fills the field the META tag names; false for a name the dialog does not show.
bool take(Fields& f, const QString& tag)
{
    // Whichever of HTTP-EQUIV and NAME comes last sets the name, lower-cased, so names match in
    // any case.
    QString name, content;
    for (const TagScan::Param& p : TagScan::params(tag)) {
        if (p.name == u"HTTP-EQUIV" || p.name == u"NAME")
            name = p.value.toLower();
        else if (p.name == u"CONTENT")
            content = p.value;
    }
    // A later tag of the same name overwrites what an earlier one filled in.
    if (name == u"content-type") {
        f.charsetOn = true;
        f.charset = after(content, QStringLiteral("charset="));
    } else if (name == u"refresh") {
        f.refreshOn = true;
        f.seconds = leadingNumber(content);
        f.url = after(content, QStringLiteral("URL="));
        f.pageUrl = f.url;
    } else if (name == u"author") {
        f.authorOn = true;
        f.author = content;
    } else if (name == u"expires") {
        f.expiresOn = true;
        f.expires = content;
    } else if (name == u"keywords") {
        f.keywordsOn = true;
        f.keywords = content;
    } else if (name == u"generator") {
        f.generatorOn = true;
        f.generator = content;
    } else if (name == u"description") {
        f.descriptionOn = true;
        f.description = content;
    } else {
        // A name the dialog does not show is left for read() to keep as text.
        return false;
    }
    return true;
}

} // namespace

Found read(const QString& text, const Fields& initial)
{
    // Starts with no span and the caller's fields, so a text with no tag returns the initial
    // fields unchanged.
    Found found {{}, initial, {}};
    const QList<TagScan::Span> tags = TagScan::startTags(text, QStringLiteral("meta"));
    if (tags.isEmpty())
        return found;
    // The span covers every META tag, including those whose names are not taken.
    found.span = {tags.first().start, tags.last().end};
    qsizetype from = found.span.start;
    // The text from `from` up to `to`, trimmed, is kept only when something other than blanks is
    // left.
    const auto keep = [&](qsizetype to) {
        const QString piece = text.mid(from, to - from).trimmed();
        if (!piece.isEmpty())
            found.kept << piece;
    };
    // The gap before each taken tag is kept whole, so the unknown tags inside it stay with it.
    // Taken META tags before and after a LINK and an unknown META tag give one kept piece, holding
    // the LINK and the unknown META tag with the blanks between them.
    for (const TagScan::Span& tag : tags) {
        if (take(found.fields, text.mid(tag.start, tag.end - tag.start))) {
            keep(tag.start);
            from = tag.end;
        }
    }
    // The tail after the last taken tag, up to the end of the span, holds any unknown tags that
    // come last.
    keep(found.span.end);
    return found;
}

QString replacement(const QString& lines, const QStringList& kept)
{
    // No box ticked writes nothing, so the stretch stays as the page has it
    // (the tags the dialog does not show included) and the page unchanged.
    if (lines.isEmpty())
        return {};
    QString out = lines;
    // Each kept piece gets its own line, written as read, after every generated line.
    for (const QString& piece : kept)
        out += piece + u'\r';
    // The caret mark after all, so a "|" in a field is never taken for it.
    return out + MarkupText::Caret;
}

const QStringList& doctypes()
{
    // Built on the first call; every call returns the same list.
    static const QStringList items {
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Draft//EN\">"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//3.2\">"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC  \"-//IETF//DTD HTML 2.0//EN\">"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC  \"-//IETF//DTD HTML Level 1//EN\">"),
    };
    return items;
}

} // namespace MetaMarkup
