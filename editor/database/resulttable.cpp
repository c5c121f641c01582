#include "editor/database/resulttable.h"

QString ResultTable::cell(int row, int column) const
{
    if (row == 0)
        return fields.value(column);
    if (row < 1 || row > records.size())
        return {};
    return records.at(row - 1).value(column);
}

QString csvText(const ResultTable& table)
{
    QString out;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            QString cell = table.cell(row, column);
            cell.replace(u'"', QLatin1String("\\\""));
            out += u'"' + cell + QLatin1String("\", ");
        }
        out += QLatin1String("\r\n");
    }
    return out;
}

namespace {

QString fillPattern(const QString& pattern, const ResultTable& table, int row)
{
    QString out;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (pattern[i] == u'{') {
            const qsizetype close = pattern.indexOf(u'}', i + 1);
            if (close > i + 1) {
                bool ok = false;
                const QStringView digits = QStringView(pattern).mid(i + 1, close - i - 1);
                const int column = digits.toInt(&ok);
                if (ok && column >= 0 && QString::number(column) == digits && column < table.columnCount()) {
                    out += table.cell(row, column);
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

} // namespace

QString exportHtml(const ResultTable& table, int from, int to, const QString& header, const QString& pattern,
                   const QString& footer)
{
    QString out = header + QLatin1String("\r\n");
    for (int row = std::max(from, 0); row <= to && row < table.rowCount(); ++row)
        out += fillPattern(pattern, table, row) + QLatin1String("\r\n");
    out += footer + QLatin1String("\r\n");
    return out;
}
