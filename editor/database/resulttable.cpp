/*
 * Keeps a result as one UTF-8 byte block plus a list of where each cell ends, so cell() slices and
 * decodes a single cell only when asked. record() and both exports read through cell(), and the
 * two appendRecord overloads are the only writers, each adding one end per field. The fields must
 * be set before records go in, since the field count fixes how ends map to rows.
 */
#include "editor/database/resulttable.h"

QString ResultTable::cell(int row, int column) const
{
    if (row == 0)
        return fields.value(column);
    if (row < 1 || row > recordCount() || column < 0 || column >= columnCount())
        return {};
    // Cells are stored row by row: with 3 fields, row 2 column 1 is index (2 - 1) * 3 + 1 = 4,
    // running from the end of cell 3 to its own end.
    const qsizetype i = qsizetype(row - 1) * fields.size() + column;
    const qsizetype start = i == 0 ? 0 : m_ends.at(i - 1);
    return QString::fromUtf8(m_bytes.constData() + start, m_ends.at(i) - start);
}

QStringList ResultTable::record(int index) const
{
    QStringList cells;
    if (index < 0 || index >= recordCount())
        return cells;
    cells.reserve(columnCount());
    for (int c = 0; c < columnCount(); ++c)
        cells << cell(index + 1, c);
    return cells;
}

void ResultTable::appendRecord(const char* const* cells, const unsigned long* lengths)
{
    for (qsizetype c = 0; c < fields.size(); ++c) {
        // A null cell adds no bytes but still adds an end, so it reads as empty and later cells
        // stay aligned.
        if (cells[c])
            m_bytes.append(cells[c], qsizetype(lengths[c]));
        m_ends << m_bytes.size();
    }
}

void ResultTable::appendRecord(const QStringList& cells)
{
    for (qsizetype c = 0; c < fields.size(); ++c) {
        m_bytes += cells.value(c).toUtf8();
        m_ends << m_bytes.size();
    }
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

// "{01}", "{+1}" and "{ 1}" fail the round trip through QString::number and are copied as text;
// "{}" is copied too, since close must lie past i + 1.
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
                    // Resumes after the '}', so the inserted cell text is never scanned for
                    // braces.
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
    // A negative `from` starts at row 0, the header row; a `to` past the end stops at the last
    // row.
    for (int row = std::max(from, 0); row <= to && row < table.rowCount(); ++row)
        out += fillPattern(pattern, table, row) + QLatin1String("\r\n");
    out += footer + QLatin1String("\r\n");
    return out;
}
