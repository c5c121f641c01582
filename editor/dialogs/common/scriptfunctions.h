#pragma once

#include <QStringList>

// Handler candidates for the attributes dialog: for every "function" in the
// document (any case, inside words too) the rest of the line from just
// before the next word, found by the editor's next-word rule. Works on the
// text alone, so the document's caret never moves.
QStringList ListScriptFunctions(const QStringList& lines);

// The editor's next-word rule from (line, column), 0-based: skip the rest
// of a word, then non-word characters; from a line's end, the first word of
// the next line. Word characters are letters, digits and "_".
void NextWordStart(const QStringList& lines, int& line, int& column);
