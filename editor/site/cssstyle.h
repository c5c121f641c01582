#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The texts the CSS editor reads and builds: declarations split into lines
// and joined back, the declaration under a click, and the markup the editor
// puts into a document. No widgets.
namespace CssStyle {

// A style field's text as the editor's lines: cut after each ";" (the ";"
// stays with its piece); each piece after the first starts at its first
// non-blank; a piece without ";" gets one. A text without ";" is one line,
// unchanged.
QStringList splitIntoLines(const QString& style);
// The lines joined with one blank between them.
QString joinLines(const QStringList& lines);

// "name: value;"
QString declaration(const QString& name, const QString& value);
// What a double click on a property puts in: "name: ;", and where the caret
// goes in it (before the ";").
QString emptyDeclaration(const QString& name);
int emptyDeclarationCaret(const QString& name);

// The declaration around a place of a line (column 1-based, the caret
// before that character): from after the nearest blank at or before the
// column (the line's start when none) through the first ";" at or after it
// (the line's end when none).
struct Declaration {
    int start = 0; // 0-based index into the line
    int length = 0;
    QString text;
    bool parsed = false; // holds ":"
    QString name; // before the first ":", blanks trimmed
    QString value; // after it, less a final ";", blanks trimmed
};
// Nothing for an empty line.
std::optional<Declaration> declarationAt(const QString& line, int column);

// The five ways the editor puts a style around the document's selection.
enum class Wrapping {
    Span, // <SPAN STYLE="..">..</SPAN>
    Div, // <DIV STYLE="..">..</div>
    Paragraph, // <P STYLE="..">..</p>
    StyleAttribute, // STYLE=".."
    Braces, // { .. }
};
// The markup for a style S and the selection T, ending with the caret marker
// U+E000 so a "|" in either reaches the document as it is.
QString wrap(Wrapping wrapping, const QString& style, const QString& selection);

// A STYLE element holding the lines, each followed by CR LF, its own lines
// separated by CR; it ends with the caret marker.
QString styleElement(const QStringList& lines);

// The four lines "&Dodaj do arkusza" appends for a selector: "sel {", "",
// "}", "" (the caret goes to the second).
QStringList ruleLines(const QString& selector);

// The editor's list of selectors, in its order (96 entries).
const QStringList& selectors();

} // namespace CssStyle
