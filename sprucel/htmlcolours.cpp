/*
 * A line-by-line HTML highlighter run as a small state machine. Each block starts in the state the
 * previous block ended in, walks its characters and applies one of the static formats to entities,
 * comments, tag names, attribute names and values. An open comment, tag or quoted value carries
 * its state into the next line.
 */
#include "sprucel/htmlcolours.h"

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}
} // namespace

HtmlColours::HtmlColours(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
}

QTextCharFormat HtmlColours::format(Part part)
{
    QTextCharFormat f;
    switch (part) {
    case Part::Entity:
        f.setForeground(QColor(0x80, 0x80, 0x40));
        break;
    case Part::Comment:
        f.setForeground(QColor(0x00, 0x80, 0x00));
        f.setFontItalic(true);
        f.setBackground(QColor(0xFF, 0xF2, 0xE6));
        break;
    case Part::Tag:
        f.setForeground(QColor(0x00, 0x00, 0xA0));
        break;
    case Part::Attribute:
        f.setForeground(QColor(0x00, 0x00, 0x77));
        break;
    case Part::Value:
        f.setForeground(QColor(0x40, 0x80, 0x80));
        f.setBackground(QColor(0xF4, 0xFA, 0xFF));
        break;
    }
    return f;
}

void HtmlColours::highlightBlock(const QString& text)
{
    // A negative state means no state was stored for the previous block, as for the first line, so
    // scanning starts as plain text.
    int state = previousBlockState() < 0 ? InText : previousBlockState();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        switch (state) {
        case InComment: {
            const qsizetype end = text.indexOf(QStringLiteral("-->"), i);
            // Without a closing "-->" the rest of the line is comment and InComment carries to the
            // next line; with one, the three closing characters are coloured too.
            const qsizetype stop = end < 0 ? n : end + 3;
            setFormat(int(i), int(stop - i), format(Part::Comment));
            i = stop;
            if (end >= 0)
                state = InText;
            break;
        }
        case InDoubleValue:
        case InSingleValue: {
            // Only the quote that opened the value closes it, so a ' inside "..." stays part of
            // the value.
            const QChar quote = state == InDoubleValue ? u'"' : u'\'';
            const qsizetype end = text.indexOf(quote, i);
            const qsizetype stop = end < 0 ? n : end + 1;
            setFormat(int(i), int(stop - i), format(Part::Value));
            i = stop;
            if (end >= 0)
                state = InTag;
            break;
        }
        case InTag: {
            const QChar c = text[i];
            if (c == u'>') {
                state = InText;
                ++i;
            } else if (c == u'"' || c == u'\'') {
                state = c == u'"' ? InDoubleValue : InSingleValue;
                setFormat(int(i), 1, format(Part::Value));
                ++i;
            } else if (c == u'=') {
                ++i;
                // An unquoted value runs to the next blank or the tag's end.
                qsizetype j = i;
                while (j < n && !text[j].isSpace() && text[j] != u'>' && text[j] != u'"' && text[j] != u'\'')
                    ++j;
                setFormat(int(i), int(j - i), format(Part::Value));
                i = j;
            } else if (isNameChar(c)) {
                qsizetype j = i;
                while (j < n && isNameChar(text[j]))
                    ++j;
                setFormat(int(i), int(j - i), format(Part::Attribute));
                i = j;
            } else {
                ++i;
            }
            break;
        }
        default: {
            const QChar c = text[i];
            // The comment opener is tested before '<', otherwise "<!--" would become a tag whose
            // name is the dashes.
            if (text.mid(i, 4) == QStringLiteral("<!--")) {
                state = InComment;
                setFormat(int(i), 4, format(Part::Comment));
                i += 4;
            } else if (c == u'<') {
                // Leading / ! ? are skipped so only the name gets the Tag colour; the state
                // becomes InTag even when no name follows.
                qsizetype j = i + 1;
                while (j < n && (text[j] == u'/' || text[j] == u'!' || text[j] == u'?'))
                    ++j;
                const qsizetype nameStart = j;
                while (j < n && isNameChar(text[j]))
                    ++j;
                setFormat(int(nameStart), int(j - nameStart), format(Part::Tag));
                i = j;
                state = InTag;
            } else if (c == u'&') {
                qsizetype j = i + 1;
                while (j < n && (text[j].isLetterOrNumber() || text[j] == u'#'))
                    ++j;
                // The ; is optional, so "&amp" is coloured like "&amp;", while a lone & with
                // nothing after it is not.
                if (j < n && text[j] == u';')
                    ++j;
                if (j > i + 1)
                    setFormat(int(i), int(j - i), format(Part::Entity));
                i = j;
            } else {
                ++i;
            }
        }
        }
    }
    setCurrentBlockState(state);
}
