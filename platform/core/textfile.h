#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Reading and writing whole files. Every file the programs write goes through
// writeInPieces: a copy beside the file, flushed and synced before it takes
// the old one's place with the old owner, group and mode, so a file is
// replaced whole or not at all (QSaveFile's commit says yes when its last
// flush fails on a full disk). Where the folder takes no new file, a file
// we may write is written in place, its old bytes written back on failure.
// A file with several hard links is replaced too: its other names keep the
// old text. A failure comes back as the system's reason in words; the caller
// names the file.
//
// The only files written another way, all scratch or staged files that never
// replace a user's file:
// - editor/preview/previewcopies.cpp: an empty file that takes a free random
//   name for a preview copy (NewOnly); the copy's text comes through here;
// - ftp/sitepush/sitetransfers.cpp: a download into a part file that is
//   flushed and checked before it is renamed;
// - editor/window/mainwindow.cpp: a QDataStream into a byte array, no file.
namespace TextFile {

// Auto reads valid UTF-8 with non-ASCII bytes as UTF-8 and anything else as
// code page 1250; writing with Auto writes code page 1250.
enum class Encoding { Cp1250,
                      Utf8,
                      Auto };

std::optional<QByteArray> readBytes(const QString& path, QString* error = nullptr);
bool writeBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Writes a file in pieces, for files too large to build in memory first:
// `produce` hands its pieces in order to the writer it gets (which answers
// false once a write failed) and returns false to give up. The file is
// replaced only when produce finished and every piece was written; giving
// up leaves it as it was and sets no error.
using PieceWriter = std::function<bool(QByteArrayView piece)>;
bool writeInPieces(const QString& path, const std::function<bool(const PieceWriter& write)>& produce,
                   QString* error = nullptr);

// Copies a file to a name nothing has yet, through the same writer; a name
// taken (also by a link) is refused with its reason.
bool copyNew(const QString& from, const QString& to, QString* error = nullptr);

// Splits at CR LF, lone CR and lone LF. A final line break ends the last
// line rather than starting an empty one.
QStringList splitLines(const QString& text);
// Every line followed by CR LF.
QString joinCrLf(const QStringList& lines);
// joinCrLf(splitLines(text)) in one pass.
QString withCrLfLines(const QString& text);

// Reads the file as lines, each followed by CR LF in the result (an empty
// file gives ""). A missing or unreadable file gives std::nullopt.
std::optional<QString> loadText(const QString& path, Encoding encoding = Encoding::Auto,
                                QString* error = nullptr);
// Writes every line of the text followed by CR LF.
bool saveText(const QString& path, const QString& text, Encoding encoding = Encoding::Cp1250,
              QString* error = nullptr);

QByteArray encode(const QString& text, Encoding encoding);
QString decode(const QByteArray& bytes, Encoding encoding);

} // namespace TextFile
