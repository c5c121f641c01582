#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

class QFile;

// How the CSV import reads its file: the text LoadTextFile gives (UTF-8
// without its mark, or code page 1250, each line ending in CR LF), a part
// of whole lines at a time, so a large file is never held as text whole.
namespace CsvFile {

// Parts are about this long; a longer line makes a longer part.
constexpr qsizetype kPart = 256 * 1024;

// The bytes' parts handed to take in order; false when take said stop.
bool forEachLoadedPart(const QByteArray& bytes, bool utf8, const std::function<bool(const QString& part)>& take);
// The same parts read from the file into one buffer, not the file held
// whole: a large file is then not copied into fresh memory first. False on
// a read error (in *error) or when take says stop.
bool forEachFilePart(QFile& file, bool utf8, const std::function<bool(const QString& part)>& take, QString* error);
// Codec::looksUtf8 over the file read a piece at a time; nothing on a read
// error (in *error).
std::optional<bool> fileLooksUtf8(QFile& file, QString* error);

} // namespace CsvFile
