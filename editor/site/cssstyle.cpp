/*
 * Builds and reads the plain texts of the CSS editor: a style cut into one line per declaration
 * and joined back, the declaration around a caret, and the markup put into a document. The
 * functions share no state except kCaretMarker, which ends every inserted markup text, and the
 * selector list, which is built on first use. splitIntoLines and joinLines work as a pair: the
 * lines the editor shows go back into a style field joined by single blanks.
 */
#include "editor/site/cssstyle.h"

namespace CssStyle {

namespace {
// Kept in one place so wrap and styleElement end with the same marker.
constexpr QChar kCaretMarker(0xE000);
}

QStringList splitIntoLines(const QString& style)
{
    // With no ";" there is nothing to cut, so even an empty style comes back as one line.
    if (!style.contains(u';'))
        return {style};
    QStringList lines;
    qsizetype from = 0;
    // Example: "color: red; margin: 0" gives "color: red;" (its ";" at index 10 kept), then the
    // blank at 11 is skipped and the tail "margin: 0" gets a ";" added.
    while (from < style.size()) {
        // Only the first piece keeps its leading blanks.
        if (!lines.isEmpty())
            while (from < style.size() && style.at(from) == u' ')
                ++from;
        const qsizetype semicolon = style.indexOf(u';', from);
        QString piece = semicolon < 0 ? style.mid(from) : style.mid(from, semicolon - from + 1);
        // Without a further ";" the rest of the text is the last piece and the loop ends.
        from = semicolon < 0 ? style.size() : semicolon + 1;
        if (!piece.endsWith(u';'))
            piece += u';';
        lines << piece;
    }
    return lines;
}

// Joining the split example gives "color: red; margin: 0;", which differs from the input only by
// the ";" added to the last piece.
QString joinLines(const QStringList& lines) { return lines.join(u' '); }

QString declaration(const QString& name, const QString& value) { return name + QStringLiteral(": ") + value + u';'; }

QString emptyDeclaration(const QString& name) { return name + QStringLiteral(": ;"); }

// The index of the ";" in emptyDeclaration's text: for "color", the ";" of "color: ;" is at 5 + 2
// = 7, so the caret lands between the blank and the ";".
int emptyDeclarationCaret(const QString& name) { return int(name.size()) + 2; }

std::optional<Declaration> declarationAt(const QString& line, int column)
{
    if (line.isEmpty())
        return std::nullopt;
    // The character "at" the caret is the one after it.
    const qsizetype at = qBound(qsizetype(0), qsizetype(column - 1), line.size());
    qsizetype start = 0;
    // The scan starts at the character after the caret, or at the last character when the caret is
    // at the line's end. Example: in "color: red; margin: 0;" column 14 gives at 13, the blank at
    // 11 sets start 12, the ";" at 21 sets end 22, and the result is "margin: 0;" with name
    // "margin" and value "0".
    for (qsizetype i = qMin(at, line.size() - 1); i >= 0; --i)
        if (line.at(i) == u' ') {
            start = i + 1;
            break;
        }
    const qsizetype semicolon = line.indexOf(u';', at);
    const qsizetype end = semicolon < 0 ? line.size() : semicolon + 1;
    Declaration d;
    d.start = int(start);
    d.length = int(qMax<qsizetype>(0, end - start));
    d.text = line.mid(start, d.length);
    const qsizetype colon = d.text.indexOf(u':');
    // Without a ":" only start, length and text are filled.
    d.parsed = colon >= 0;
    if (d.parsed) {
        d.name = d.text.left(colon).trimmed();
        QString value = d.text.mid(colon + 1);
        if (value.endsWith(u';'))
            value.chop(1);
        d.value = value.trimmed();
    }
    return d;
}

QString wrap(Wrapping wrapping, const QString& style, const QString& selection)
{
    QString text;
    switch (wrapping) {
    case Wrapping::Span:
        text = QStringLiteral("<SPAN STYLE=\"") + style + QStringLiteral("\">") + selection + QStringLiteral("</SPAN>");
        break;
    case Wrapping::Div:
        text = QStringLiteral("<DIV STYLE=\"") + style + QStringLiteral("\">") + selection + QStringLiteral("</div>");
        break;
    case Wrapping::Paragraph:
        text = QStringLiteral("<P STYLE=\"") + style + QStringLiteral("\">") + selection + QStringLiteral("</p>");
        break;
    case Wrapping::StyleAttribute:
        text = QStringLiteral("STYLE=\"") + style + u'"';
        break;
    case Wrapping::Braces:
        text = QStringLiteral("{ ") + style + QStringLiteral(" }");
        break;
    }
    // A wrapping outside the five cases leaves text empty, so only the marker comes back.
    return text + kCaretMarker;
}

QString styleElement(const QStringList& lines)
{
    // Example: the lines "P {" and "}" give the opening tag, "<!--", then "P {\r\n}\r\n", "-->"
    // and the closing tag; with no lines, the comment markers stand empty.
    QString text = QStringLiteral("<STYLE TYPE=\"text/css\">\r<!--\r");
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    text += QStringLiteral("-->\r</STYLE>");
    return text + kCaretMarker;
}

// Example: "H1" gives "H1 {", "", "}", "".
QStringList ruleLines(const QString& selector) { return {selector + QStringLiteral(" {"), QString(), QStringLiteral("}"), QString()}; }

const QStringList& selectors()
{
    // This is a function-local static, so it is built on the first call only, and every call
    // returns the same list by reference.
    static const QStringList list = QStringLiteral(
                                        "A A:hover A:visited A:active A:link ABBR ACRONYM ADDRESS APPLET AREA B BASE BASEFONT BDO BGSOUND BIG "
                                        "BLOCKQUOTE BODY BR BUTTON CAPTION CENTER CITE CODE COL COLGROUP DD DEL DFN DIR DIV DL DT EM FIELDSET "
                                        "FONT FORM FRAME FRAMESET H1 H2 H3 H4 H5 H6 HEAD HR HTML I IFRAME IMG INPUT INS ISINDEX KBD LABEL LEGEND "
                                        "LI LINK MAP MENU META NOFRAMES NOSCRIPT OBJECT OL OPTGROUP OPTION P PARAM PRE Q S SAMP SCRIPT SELECT "
                                        "SMALL SPAN STRIKE STRONG STYLE SUB SUP TABLE TBODY TD TEXTAREA TFOOT TH THEAD TITLE TR TT U UL VAR")
                                        .split(u' ');
    return list;
}

} // namespace CssStyle
