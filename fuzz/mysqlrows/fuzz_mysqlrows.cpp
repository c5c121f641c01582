// The rows a MySQL server sends, as the grid decodes them, on any bytes:
// cells of any length (NULL among them) and bytes that need not be UTF-8.
// Every cell must decode as its own bytes do, in its own row and column,
// and the exports must hold every row.
#include "editor/database/resulttable.h"
#include "fuzz/common/fuzzfiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using FuzzFiles::fail;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte gives the number of fields; then each cell is a length
    // byte (255: NULL) and that many bytes, as the client library hands them.
    const int columns = 1 + data[0] % 8;
    ResultTable table;
    for (int c = 0; c < columns; ++c)
        table.fields << QStringLiteral("f%1").arg(c);
    std::vector<std::vector<QByteArray>> expected;
    size_t at = 1;
    while (at < size) {
        std::vector<QByteArray> cells(static_cast<std::size_t>(columns));
        std::vector<const char*> pointers(std::size_t(columns), nullptr);
        std::vector<unsigned long> lengths(std::size_t(columns), 0);
        for (int c = 0; c < columns && at < size; ++c) {
            const unsigned length = data[at++];
            if (length == 255)
                continue; // NULL: a null pointer, length 0
            const size_t n = std::min<size_t>(length, size - at);
            cells[std::size_t(c)] = QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(n));
            pointers[std::size_t(c)] = reinterpret_cast<const char*>(data + at);
            lengths[std::size_t(c)] = static_cast<unsigned long>(n);
            at += n;
        }
        table.appendRecord(pointers.data(), lengths.data());
        expected.push_back(std::move(cells));
    }
    if (table.recordCount() != int(expected.size()) || table.rowCount() != 1 + table.recordCount())
        fail("a record was lost or made up");
    for (int r = 0; r < table.recordCount(); ++r) {
        const QStringList record = table.record(r);
        if (record.size() != columns)
            fail("a record of another width");
        for (int c = 0; c < columns; ++c) {
            const QString want = QString::fromUtf8(expected[std::size_t(r)][std::size_t(c)]);
            if (table.cell(r + 1, c) != want || record[c] != want)
                fail("a cell decodes otherwise than its bytes");
        }
    }
    if (!table.cell(table.rowCount(), 0).isEmpty() || !table.cell(1, columns).isEmpty() || !table.cell(-1, 0).isEmpty())
        fail("a cell outside the table");
    const QString csv = csvText(table);
    if (csv.count(QLatin1String("\r\n")) < table.rowCount())
        fail("the CSV export lost a row");
    const QString html = exportHtml(table, 1, table.rowCount() - 1, QStringLiteral("<table>"),
                                    QStringLiteral("<tr><td>{0}</td><td>{7}</td></tr>"), QStringLiteral("</table>"));
    if (!html.startsWith(QLatin1String("<table>\r\n")) || !html.endsWith(QLatin1String("</table>\r\n")))
        fail("the HTML export lost its header or footer");
    return 0;
}
