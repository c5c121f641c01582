#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The text of the table dialogs, without widgets. Lines are separated by a
// lone CR; MarkupText::Caret marks where the caret goes.
namespace TableMarkup {

// The table editor's grid is capped so a typed count cannot exhaust memory.
inline constexpr int kMaxColumns = 1000;
inline constexpr int kMaxRows = 10000;

// An empty table of the columns and rows, the caret after <TABLE>.
QString quickTable(int columns, int rows, bool nbsp);

// What the table editor's OK reads: the cells row by row in the order the
// grid shows them, with the shown sizes in pixels.
struct Grid {
    int columns = 1;
    int rows = 1;
    QStringList cells; // rows * columns, row-major
    QList<int> heights; // per row
    QList<int> widths; // per column
    bool sizes = true;
    QString extraAttributes;
    QString selection; // the document's selection, kept after the table
    QString cell(int column, int row) const { return cells.value(row * columns + column); }
};
QString tableEditor(const Grid& grid);

// A getter's markup appended to a cell: its caret mark (or, without one,
// its first "|") removed.
QString withGetterText(const QString& cell, const QString& markup);

// The CSV import: every line of the loaded text (lines end in CR LF, as
// LoadTextFile gives them) a TR of TD cells cut at the separator, with no
// quoting and no trimming. A line ending with the separator gets no empty
// last cell; an empty separator makes the whole line one cell. onLine is
// called before each line with its number from 1 and may return false to
// stop: then nothing is returned.
struct CsvOptions {
    QString separator = QStringLiteral(";");
    bool tableElement = false;
    // Between lines; "\r\n" gives the file's own line ends at once.
    QString lineEnd = QStringLiteral("\r");
};
std::optional<QString> csvTable(const QString& loadedText, const CsvOptions& options,
                                const std::function<bool(int line)>& onLine = {});
// csvTable fed the loaded text in parts, each of whole lines, and handing
// the table on a few whole rows at a time, so that neither the text nor
// the table need be held whole. Lines are counted across parts.
class CsvTableWriter {
public:
    static constexpr qsizetype kPieceSize = 128 * 1024;
    CsvTableWriter(const CsvOptions& options, std::function<bool(int line)> onLine,
                   std::function<bool(const QString& piece)> piece, qsizetype pieceSize = kPieceSize);
    // False when onLine or piece returned false; nothing more may be added.
    bool add(QStringView lines);
    // The table's end and what is left of it handed on.
    bool finish();

private:
    bool flush();
    CsvOptions m_options;
    std::function<bool(int line)> m_onLine;
    std::function<bool(const QString& piece)> m_piece;
    qsizetype m_pieceSize;
    QString m_rowStart, m_rowEnd, m_cellStart, m_cellEnd;
    QString m_text;
    int m_lines = 0;
};

} // namespace TableMarkup
