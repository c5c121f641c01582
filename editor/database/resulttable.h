#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The rows of the last result as the grid shows them: row 0 holds the
// field names, the records follow from row 1. The CSV and HTML exports
// count rows the same way.
//
// The records stay as the server's UTF-8 bytes, one block for the whole
// result, and a cell is decoded when it is asked for: a grid shows a few
// hundred cells of a result that may hold a million.
class ResultTable {
public:
    QStringList fields;

    bool isEmpty() const { return fields.isEmpty(); }
    int columnCount() const { return int(fields.size()); }
    int recordCount() const { return fields.isEmpty() ? 0 : int(m_ends.size() / fields.size()); }
    // Header row included; 0 while there is no result.
    int rowCount() const { return fields.isEmpty() ? 0 : 1 + recordCount(); }
    // Empty outside the table.
    QString cell(int row, int column) const;
    // A record counted from 0, every cell decoded.
    QStringList record(int index) const;

    // One record of the current fields, its cells as UTF-8 bytes with their
    // lengths (a null cell, SQL's NULL, shows empty). Set the fields first.
    void appendRecord(const char* const* cells, const unsigned long* lengths);
    // The same from texts; missing cells are empty, extra ones dropped.
    void appendRecord(const QStringList& cells);
    void reserveRecords(qsizetype count) { m_ends.reserve(count * fields.size()); }

private:
    QByteArray m_bytes;
    // Where each cell's bytes end in m_bytes, row by row; a cell starts
    // where the one before it ends.
    QList<qsizetype> m_ends;
};

// The CSV export: one line per grid row from row 0, each cell as
// "cell", with every " in it written \" (so each line ends with ", ).
QString csvText(const ResultTable& table);

// The HTML export: the header, then for every existing grid row from `from`
// to `to` the pattern with each "{c}" replaced by the cell of column c (a
// replacement is not scanned again; a "{c}" past the last column stays),
// then the footer; each item followed by CR LF.
QString exportHtml(const ResultTable& table, int from, int to, const QString& header, const QString& pattern,
                   const QString& footer);
