/*
 * Styles CSS text through the CSS scanner, line by line, and names each style for the attribute
 * list. The scanner's state at each line's end is kept in Scintilla's line state, so styling can
 * start again at any line.
 */
#include "editor/text/lexers.h"

#include "editor/text/cssscanner.h"

#include <Qsci/qsciscintilla.h>

QString CssLexer::description(int style) const
{
    static const char* const names[] = {"Comment", "Selector", "Property", "Value",
                                        "Number", "String", "Symbol", "Text"};
    // Style numbers are the scanner's token values, so this list must match the scanner's token
    // count and order.
    static_assert(std::size(names) == CssScanner::TokenCount);
    if (style < 0 || style >= CssScanner::TokenCount)
        return QString();
    return QString::fromLatin1(names[style]);
}

void CssLexer::styleText(int start, int end)
{
    QsciScintilla* sci = editor();
    if (!sci || end <= start)
        return;
    using Sci = QsciScintillaBase;
    const long firstLine = sci->SendScintilla(Sci::SCI_LINEFROMPOSITION, start);
    const long lastLine = sci->SendScintilla(Sci::SCI_LINEFROMPOSITION, end - 1);
    // Styling is moved back to the start of the line because the scanner's state is only known at
    // line boundaries.
    start = int(sci->SendScintilla(Sci::SCI_POSITIONFROMLINE, firstLine));
    int state = firstLine > 0 ? int(sci->SendScintilla(Sci::SCI_GETLINESTATE, firstLine - 1)) : CssScanner::Initial;
    startStyling(start);
    for (long line = firstLine; line <= lastLine; ++line) {
        const long from = sci->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        const long to = sci->SendScintilla(Sci::SCI_POSITIONFROMLINE, line + 1);
        // The last line has no next line start, so its length runs to the document's end.
        const long length = (line + 1 < sci->SendScintilla(Sci::SCI_GETLINECOUNT))
            ? to - from
            : sci->SendScintilla(Sci::SCI_GETLENGTH) - from;
        if (length <= 0)
            continue;
        const auto* bytes = reinterpret_cast<const char*>(
            sci->SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), length));
        const QByteArray copy(bytes, length);
        state = CssScanner::scan(std::string_view(copy.constData(), std::size_t(copy.size())), state,
                                 [this](std::size_t, std::size_t n, CssScanner::Token t) { setStyling(int(n), int(t)); });
        // The next call that starts on the following line resumes from this state.
        sci->SendScintilla(Sci::SCI_SETLINESTATE, line, state);
    }
}
