/*
 * Scans document lines for "function" and, for each hit, uses the next-word rule to find where the
 * reported text starts, which can be on a later line.
 */
#include "editor/dialogs/common/scriptfunctions.h"

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

} // namespace

void NextWordStart(const QStringList& lines, int& line, int& column)
{
    if (line < 0 || line >= lines.size())
        return;
    const QString& text = lines[line];
    // From a line's end the position moves to the next line's first word character, or to column 0
    // when that line has none; on the last line nothing moves.
    if (column >= text.size()) {
        if (line + 1 >= lines.size())
            return;
        ++line;
        const QString& next = lines[line];
        column = 0;
        while (column < next.size() && !isWordChar(next[column]))
            ++column;
        if (column >= next.size())
            column = 0;
        return;
    }
    while (column < text.size() && isWordChar(text[column]))
        ++column;
    while (column < text.size() && !isWordChar(text[column]))
        ++column;
}

QStringList ListScriptFunctions(const QStringList& lines)
{
    static const QString keyword = QStringLiteral("function");
    QStringList out;
    for (int l = 0; l < lines.size(); ++l) {
        qsizetype from = 0;
        for (;;) {
            const qsizetype hit = lines[l].indexOf(keyword, from, Qt::CaseInsensitive);
            if (hit < 0)
                break;
            from = hit + keyword.size();
            int line = l;
            int column = int(from);
            NextWordStart(lines, line, column);
            // Starting one character before the word keeps its separator: "function foo()" hits at
            // 0, the rule lands on column 9, and the entry is " foo()".
            out << lines[line].mid(qMax(0, column - 1));
        }
    }
    return out;
}
