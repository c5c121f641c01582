// The CSV import on any file. Its text read a part at a time, from memory or
// from the file, must be the text LoadTextFile gives; its table made a few
// rows at a time must be the table of that whole text.
#include "editor/dialogs/tables/csvfile.h"
#include "editor/dialogs/tables/tablemarkup.h"
#include "fuzz/common/fuzzfiles.h"
#include "platform/core/codec.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString& scratch()
{
    static const QString path = FuzzFiles::scratch(QStringLiteral("csv"), QStringLiteral("tabela.csv"));
    return path;
}

using FuzzFiles::fail;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the options; the rest is the file.
    static const char* const separators[] = {";", ",", "\t", "", "ab", "\xc4\x85"};
    TableMarkup::CsvOptions options;
    options.separator = QString::fromUtf8(separators[data[0] % 6]);
    options.tableElement = data[0] & 0x80;
    options.lineEnd = data[0] & 0x40 ? QStringLiteral("\r\n") : QStringLiteral("\r");
    const qsizetype pieceSize = 1 + data[1];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    const bool utf8 = Codec::looksUtf8(bytes);
    const QString loaded = TextFile::withCrLfLines(TextFile::decode(bytes, utf8 ? TextFile::Encoding::Utf8 : TextFile::Encoding::Cp1250));
    QString parts;
    CsvFile::forEachLoadedPart(bytes, utf8, [&](const QString& part) {
        parts += part;
        return true;
    });
    if (parts != loaded)
        fail("the parts are not the loaded text");

    if (!TextFile::writeBytes(scratch(), bytes))
        return 0;
    QFile file(scratch());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QString error;
    const std::optional<bool> fileUtf8 = CsvFile::fileLooksUtf8(file, &error);
    // The import reads a file judged UTF-8 whole and judges its bytes again;
    // a UTF-8 file judged otherwise would be read in the wrong code page.
    if (!fileUtf8 || (utf8 && !*fileUtf8))
        fail("a UTF-8 file read in pieces is judged otherwise");
    QString fromFile;
    if (!CsvFile::forEachFilePart(
            file, utf8, [&](const QString& part) { fromFile += part; return true; }, &error))
        fail("the file's parts could not be read");
    if (fromFile != loaded)
        fail("the file's parts are not the loaded text");

    const std::optional<QString> whole = TableMarkup::csvTable(loaded, options);
    if (!whole)
        fail("the table of the whole text was not made");
    QString pieces;
    TableMarkup::CsvTableWriter writer(
        options, {}, [&](const QString& piece) {
            pieces += piece;
            return true;
        },
        pieceSize);
    CsvFile::forEachLoadedPart(bytes, utf8, [&](const QString& part) { return writer.add(part); });
    if (!writer.finish() || pieces != *whole)
        fail("the table made a few rows at a time differs");
    return 0;
}
