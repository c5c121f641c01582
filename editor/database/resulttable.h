#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rows of the last result as the grid shows them: row 0 holds the
// field names, the records follow from row 1. The CSV and HTML exports
// count rows the same way.
struct ResultTable {
    QStringList fields;
    QList<QStringList> records;

    bool isEmpty() const { return fields.isEmpty(); }
    int columnCount() const { return int(fields.size()); }
    // Header row included; 0 while there is no result.
    int rowCount() const { return fields.isEmpty() ? 0 : 1 + int(records.size()); }
    // Empty outside the table.
    QString cell(int row, int column) const;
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
