#include "editor/dialogs/tables/tablemarkup.h"

#include "editor/dialogs/common/markuptext.h"

#include <QStringView>

namespace TableMarkup {

QString quickTable(int columns, int rows, bool nbsp)
{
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
            text += grid.cell(c, r) + QStringLiteral(" </TD>");
        }
        text += QStringLiteral("\r</TR>");
    }
    return text + u'\r' + MarkupText::Caret + QStringLiteral("</TABLE>") + grid.selection;
}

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

namespace {

// The rows of the CSV import appended to `out`, which may flush its text
// after each row; false when onLine or the flush said stop.
template<class Out>
bool csvRows(const QString& loadedText, const CsvOptions& options, const std::function<bool(int line)>& onLine, Out& out)
{
    const QString& eol = options.lineEnd;
    const QString rowStart = QStringLiteral("   <TR>") + eol;
    const QString rowEnd = QStringLiteral("   </TR>") + eol;
    const QString cellStart = QStringLiteral("       <TD>");
    const QString cellEnd = QStringLiteral("</TD>") + eol;
    const QString& sep = options.separator;

    if (options.tableElement)
        out.text += QStringLiteral("<TABLE>") + eol;

    const QStringView text(loadedText);
    qsizetype start = 0;
    int count = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u"\r\n", start);
        qsizetype next = end + 2;
        if (end < 0)
            end = next = text.size();
        QStringView line = text.mid(start, end - start);
        start = next;

        if (onLine && !onLine(++count))
            return false;
        QString& t = out.text;
        t += rowStart;
        if (sep.isEmpty()) {
            t += cellStart;
            t += line;
            t += cellEnd;
        } else {
            // The separator a line does not end with is added, so each cell
            // ends at one.
            qsizetype from = 0;
            for (;;) {
                const qsizetype at = line.indexOf(sep, from);
                if (at < 0) {
                    t += cellStart;
                    t += line.mid(from);
                    t += cellEnd;
                    break;
                }
                t += cellStart;
                t += line.mid(from, at - from);
                t += cellEnd;
                from = at + sep.size();
                if (from >= line.size())
                    break;
            }
        }
        t += rowEnd;
        if (!out.rowDone())
            return false;
    }
    if (options.tableElement)
        out.text += QStringLiteral("</TABLE>");
    return out.finish();
}

struct WholeTable {
    QString text;
    bool rowDone() { return true; }
    bool finish() { return true; }
};

struct TableInPieces {
    static constexpr qsizetype kPiece = 128 * 1024;
    const std::function<bool(const QString& piece)>& piece;
    QString text;
    bool flush()
    {
        if (text.isEmpty())
            return true;
        const bool go = piece(text);
        // The buffer keeps its room for the next piece.
        text.resize(0);
        return go;
    }
    bool rowDone() { return text.size() < kPiece || flush(); }
    bool finish() { return flush(); }
};

} // namespace

std::optional<QString> csvTable(const QString& loadedText, const CsvOptions& options,
                                const std::function<bool(int line)>& onLine)
{
    WholeTable out;
    out.text.reserve(loadedText.size() * 3 / 2 + 64);
    if (!csvRows(loadedText, options, onLine, out))
        return std::nullopt;
    return std::move(out.text);
}

bool csvTableInPieces(const QString& loadedText, const CsvOptions& options, const std::function<bool(int line)>& onLine,
                      const std::function<bool(const QString& piece)>& piece)
{
    TableInPieces out {piece, {}};
    out.text.reserve(TableInPieces::kPiece + 4096);
    return csvRows(loadedText, options, onLine, out);
}

} // namespace TableMarkup
