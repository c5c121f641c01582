/*
 * Builds the table dialogs' markup as plain text: the quick table, the table editor's grid with
 * optional pixel sizes, a getter's markup appended to a cell, and the CSV import. CsvTableWriter
 * turns delimited lines into TR and TD rows in a buffer. It hands that buffer to the piece
 * callback whenever it reaches the piece size, and once more in finish. csvTable drives one writer
 * with an unbounded piece size, so the whole table arrives in that final hand-over. The onLine
 * callback is asked before each line and can stop the writer.
 */
#include "editor/dialogs/tables/tablemarkup.h"

#include "editor/dialogs/common/markuptext.h"

#include <QStringView>

#include <algorithm>
#include <limits>

namespace TableMarkup {

// Each row is "\r<TR>", one cell per column, then "\r</TR>". Two columns and one row give
// "<TABLE>", the caret, "\r<TR>\r <TD></TD>\r <TD></TD>\r</TR>\r</TABLE>". Zero rows leave only
// the TABLE pair around the caret.
QString quickTable(int columns, int rows, bool nbsp)
{
    // Chosen once; each cell starts with CR and a blank, so every TD sits on its own line,
    // indented by one space.
    const QString cell = nbsp ? QStringLiteral("\r <TD>&nbsp;</TD>") : QStringLiteral("\r <TD></TD>");
    QString text = QStringLiteral("<TABLE>") + MarkupText::Caret;
    for (int r = 0; r < rows; ++r) {
        text += QStringLiteral("\r<TR>");
        for (int c = 0; c < columns; ++c)
            text += cell;
        text += QStringLiteral("\r</TR>");
    }
    return text + QStringLiteral("\r</TABLE>");
}

// The opening tag ends in CR and every row starts with one, so a blank line follows <TABLE>. With
// sizes on, a missing height or width reads as 0 through QList::value, giving "0px".
QString tableEditor(const Grid& grid)
{
    QString text = QStringLiteral("<TABLE") + grid.extraAttributes + QStringLiteral(">\r");
    for (int r = 0; r < grid.rows; ++r) {
        if (grid.sizes)
            text += QStringLiteral("\r<TR height=") + QString::number(grid.heights.value(r)) + QStringLiteral("px>");
        else
            text += QStringLiteral("\r<TR>");
        for (int c = 0; c < grid.columns; ++c) {
            if (grid.sizes)
                text += QStringLiteral("\r <TD width=") + QString::number(grid.widths.value(c)) + QStringLiteral("px>");
            else
                text += QStringLiteral("\r <TD>");
            // grid.cell returns an empty string for an index past the cells, so a short cells list
            // gives empty TDs rather than a crash.
            text += grid.cell(c, r) + QStringLiteral(" </TD>");
        }
        text += QStringLiteral("\r</TR>");
    }
    // The caret lands before </TABLE>, and the document's former selection follows the table.
    return text + u'\r' + MarkupText::Caret + QStringLiteral("</TABLE>") + grid.selection;
}

// When withoutCaret finds no caret mark and leaves at negative, the first '|' of the bare markup
// is dropped instead; the result is appended to the cell's existing text.
QString withGetterText(const QString& cell, const QString& markup)
{
    qsizetype at = -1;
    QString bare = MarkupText::withoutCaret(markup, &at);
    if (at < 0) {
        const qsizetype bar = bare.indexOf(u'|');
        if (bar >= 0)
            bare.remove(bar, 1);
    }
    return cell + bare;
}

// The row and cell pieces are built once with the chosen line end. The cell start has none, so the
// cell text follows "<TD>" on the same line.
CsvTableWriter::CsvTableWriter(const CsvOptions& options, std::function<bool(int line)> onLine,
                               std::function<bool(const QString& piece)> piece, qsizetype pieceSize)
    : m_options(options)
    , m_onLine(std::move(onLine))
    , m_piece(std::move(piece))
    , m_pieceSize(pieceSize)
    , m_rowStart(QStringLiteral("   <TR>") + options.lineEnd)
    , m_rowEnd(QStringLiteral("   </TR>") + options.lineEnd)
    , m_cellStart(QStringLiteral("       <TD>"))
    , m_cellEnd(QStringLiteral("</TD>") + options.lineEnd)
{
    // Capped at 1 MiB plus a margin, because csvTable passes the largest qsizetype as the piece
    // size and that value cannot be reserved.
    m_text.reserve(std::min<qsizetype>(pieceSize, 1 << 20) + 4096);
    if (options.tableElement)
        m_text += QStringLiteral("<TABLE>") + options.lineEnd;
}

// An empty buffer is not handed on, so finish after a flush right at a row's end calls piece no
// extra time.
bool CsvTableWriter::flush()
{
    if (m_text.isEmpty())
        return true;
    const bool go = m_piece(m_text);
    // The buffer keeps its room for the next piece.
    m_text.resize(0);
    return go;
}

// Lines are cut at CR LF only, and the last stretch counts as a line without one. "a;b\r\nc" gives
// "a;b" and "c". A text ending in CR LF gives no empty trailing line, and an empty text adds
// nothing.
bool CsvTableWriter::add(QStringView text)
{
    const QString& sep = m_options.separator;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u"\r\n", start);
        // When no CR LF is left, end and next both become the text's size, so the rest is the last
        // line and the loop ends.
        qsizetype next = end + 2;
        if (end < 0)
            end = next = text.size();
        QStringView line = text.mid(start, end - start);
        start = next;

        // The count rises before the call, so numbers start at 1 and carry on across add calls.
        if (m_onLine && !m_onLine(++m_lines))
            return false;
        QString& t = m_text;
        t += m_rowStart;
        if (sep.isEmpty()) {
            t += m_cellStart;
            t += line;
            t += m_cellEnd;
        } else {
            // The separator a line does not end with is added, so each cell
            // ends at one.
            qsizetype from = 0;
            // With ";", "a;b;" gives cells "a" and "b": from reaches the line's size and the loop
            // stops. "a;;b" gives "a", "" and "b". An empty line or ";" alone gives one empty
            // cell.
            for (;;) {
                const qsizetype at = line.indexOf(sep, from);
                if (at < 0) {
                    t += m_cellStart;
                    t += line.mid(from);
                    t += m_cellEnd;
                    break;
                }
                t += m_cellStart;
                t += line.mid(from, at - from);
                t += m_cellEnd;
                from = at + sep.size();
                if (from >= line.size())
                    break;
            }
        }
        t += m_rowEnd;
        // The check runs only after a whole row, so every piece holds whole rows and may pass
        // pieceSize by up to one row.
        if (t.size() >= m_pieceSize && !flush())
            return false;
    }
    return true;
}

bool CsvTableWriter::finish()
{
    if (m_options.tableElement)
        m_text += QStringLiteral("</TABLE>");
    return flush();
}

// If no line was read and tableElement is off, flush never calls the lambda, and the result is an
// empty string rather than nullopt.
std::optional<QString> csvTable(const QString& loadedText, const CsvOptions& options,
                                const std::function<bool(int line)>& onLine)
{
    // One piece: the whole table, moved out at the end.
    QString out;
    CsvTableWriter writer(
        options, onLine,
        [&out](const QString& piece) {
            out = piece;
            return true;
        },
        std::numeric_limits<qsizetype>::max());
    // finish is not reached once add has been stopped.
    if (!writer.add(loadedText) || !writer.finish())
        return std::nullopt;
    return out;
}

} // namespace TableMarkup
