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

std::optional<QString> csvTable(const QString& loadedText, const CsvOptions& options,
                                const std::function<bool(int line)>& onLine)
{
    const QString& eol = options.lineEnd;
    const QString rowStart = QStringLiteral("   <TR>") + eol;
    const QString rowEnd = QStringLiteral("   </TR>") + eol;
    const QString cellStart = QStringLiteral("       <TD>");
    const QString cellEnd = QStringLiteral("</TD>") + eol;
    const QString& sep = options.separator;

    QString out;
    out.reserve(loadedText.size() * 3 / 2 + 64);
    if (options.tableElement)
        out += QStringLiteral("<TABLE>") + eol;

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
            return std::nullopt;
        out += rowStart;
        if (sep.isEmpty()) {
            out += cellStart;
            out += line;
            out += cellEnd;
        } else {
            // The separator a line does not end with is added, so each cell
            // ends at one.
            qsizetype from = 0;
            for (;;) {
                const qsizetype at = line.indexOf(sep, from);
                if (at < 0) {
                    out += cellStart;
                    out += line.mid(from);
                    out += cellEnd;
                    break;
                }
                out += cellStart;
                out += line.mid(from, at - from);
                out += cellEnd;
                from = at + sep.size();
                if (from >= line.size())
                    break;
            }
        }
        out += rowEnd;
    }
    if (options.tableElement)
        out += QStringLiteral("</TABLE>");
    return out;
}

} // namespace TableMarkup
