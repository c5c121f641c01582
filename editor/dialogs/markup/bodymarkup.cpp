/*
 * Turns the BODY dialog's fields into a BODY start tag, and reads a document's first BODY start
 * tag back into those fields. build writes the attributes it handles in a fixed order, then the
 * parameters kept from the document, then the dialog's extra attributes. read sorts each parameter
 * of the found tag into a colour, a margin, the background, the style or the kept list. Whatever
 * read keeps, build writes back, so parameters the dialog does not edit survive a read followed by
 * a build.
 */
#include "editor/dialogs/markup/bodymarkup.h"

#include "editor/dialogs/common/markuptext.h"

namespace BodyMarkup {

namespace {

// An unticked colour gives "", so its attribute is left out. A ticked one gives a leading space,
// the name and the value: "#FFFFFF" gives ` BGCOLOR=#FFFFFF`, and "light blue" gives `
// BGCOLOR="light blue"`. An empty text is quoted, so no bare "=" is written.
QString colour(const QString& name, const Colour& c)
{
    if (!c.on)
        return {};
    // Palette colours stand unquoted; a value read back is quoted only when
    // it would not survive as one word.
    const bool quote = c.text.isEmpty() || c.text.contains(u' ') || c.text.contains(u'>');
    return u' ' + name + u'=' + (quote ? u'"' + c.text + u'"' : c.text);
}

QString margin(const QString& name, const Margin& m)
{
    return m.on ? MarkupText::attribute(name, QString::number(m.value)) : QString();
}

// Writes into value only when the trimmed text parses as an integer, so a failed read leaves the
// margin untouched: " 12 " sets 12 and returns true, while "12px" returns false.
bool readInt(const QString& text, int* value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        *value = v;
    return ok;
}

} // namespace

QString build(const Fields& f, bool closeBody)
{
    QString out = QStringLiteral("<BODY");
    if (f.background)
        out += MarkupText::attribute(QStringLiteral("BACKGROUND"), f.backgroundFile);
    out += colour(QStringLiteral("BGCOLOR"), f.bgcolor);
    out += colour(QStringLiteral("TEXT"), f.text);
    out += colour(QStringLiteral("LINK"), f.link);
    out += colour(QStringLiteral("ALINK"), f.alink);
    out += colour(QStringLiteral("VLINK"), f.vlink);
    // The margins are written as LEFTMARGIN, MARGINWIDTH, TOPMARGIN, MARGINHEIGHT, which is not
    // the order of the fields.
    out += margin(QStringLiteral("LEFTMARGIN"), f.left);
    out += margin(QStringLiteral("MARGINWIDTH"), f.width);
    out += margin(QStringLiteral("TOPMARGIN"), f.top);
    out += margin(QStringLiteral("MARGINHEIGHT"), f.height);
    out += MarkupText::attributeIfSet(QStringLiteral("STYLE"), f.style);
    const QStringList extraNames = TagScan::attributeNames(f.extra);
    // Each kept parameter is wrapped as a one-parameter tag "<X raw>" so that TagScan::params can
    // name it. A kept parameter whose name the extra attributes also carry is skipped, so that
    // attribute is written only once, with the extra attributes' value.
    for (const QString& raw : f.kept) {
        const QList<TagScan::Param> p = TagScan::params(QStringLiteral("<X ") + raw + u'>');
        if (!p.isEmpty() && extraNames.contains(p.first().name))
            continue;
        out += u' ' + raw;
    }
    out += f.extra + u'>';
    // The caret mark always, so a "|" in a value is never taken for it.
    out += MarkupText::Caret;
    if (closeBody)
        out += QStringLiteral("</BODY>");
    return out;
}

// Starts from initial, so any field the tag does not set keeps its given value. With no BODY start
// tag, the span stays default-constructed and the fields equal initial.
Found read(const QString& documentText, const Fields& initial)
{
    Found found {{}, initial};
    const QList<TagScan::Span> tags = TagScan::startTags(documentText, QStringLiteral("body"));
    if (tags.isEmpty())
        return found;
    found.span = tags.first();
    Fields& f = found.fields;
    const QString tag = documentText.mid(found.span.start, found.span.end - found.span.start);
    for (const TagScan::Param& p : TagScan::params(tag)) {
        // c or m points at the field that this parameter's name selects, and is null when the name
        // matches none of them.
        Colour* c = p.name == u"BGCOLOR" ? &f.bgcolor
            : p.name == u"TEXT"          ? &f.text
            : p.name == u"LINK"          ? &f.link
            : p.name == u"ALINK"         ? &f.alink
            : p.name == u"VLINK"         ? &f.vlink
                                         : nullptr;
        Margin* m = p.name == u"LEFTMARGIN" ? &f.left
            : p.name == u"TOPMARGIN"        ? &f.top
            : p.name == u"MARGINWIDTH"      ? &f.width
            : p.name == u"MARGINHEIGHT"     ? &f.height
                                            : nullptr;
        // A colour is stored as the text read, not parsed, so colour() can write a name back
        // exactly as it was found.
        if (c) {
            *c = {true, p.value};
        } else if (p.name == u"BACKGROUND") {
            f.background = true;
            f.backgroundFile = p.value;
        } else if (p.name == u"STYLE") {
            f.style = p.value;
        } else if (m && readInt(p.value, &m->value)) {
            m->on = true;
        } else if (p.raw != u"/") {
            f.kept << p.raw;
        }
    }
    return found;
}

} // namespace BodyMarkup
