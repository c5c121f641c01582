#pragma once

#include "editor/documents/fileformat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// How a document's text becomes the bytes of its file and back.
namespace DocumentText {

// Bytes of a UTF-8 page that are not UTF-8, and halves of UTF-16 pairs
// standing alone, are held in the editor as characters of plane 16's private
// use area (U+10F780..U+10FFFF), each written back as what it was.
constexpr char32_t strayCharacter(unsigned char byte) { return 0x10F700 + byte; }
constexpr char32_t loneHalfCharacter(char16_t half) { return 0x10F800 + (half - 0xD800); }

struct Decoded {
    QByteArray utf8; // the editor's bytes: UTF-8, LF line ends
    FileFormat format;
    qsizetype strayBytes = 0; // held, of a UTF-8 page
    qsizetype loneHalves = 0; // of a UTF-16 page: held, or U+FFFD when
    bool halvesReplaced = false; // the page itself uses the range they are held in
    int firstHeldLine = 0; // 1-based line of the first held one
};
// Opening: valid UTF-8 with non-ASCII bytes (or the UTF-8 mark) is read as
// UTF-8 (PageEncoding::Utf8), and so is UTF-8 with a few stray bytes, which
// are held. UTF-16 with its byte order mark, or without it when most bytes
// of one side are NUL, is read as Utf8 too (saved back as UTF-16; a file cut
// at an odd byte shows its whole characters). Anything else is code page
// 1250 read as Iso; when its last line is "<!--ISO-->" or its bytes hold any
// of the six ISO-8859-2 letters, those are first turned into code page 1250.
Decoded decode(QByteArray bytes);
// A template or other file taken as it is: no ISO detection.
QString decodePlain(const QByteArray& bytes);

// The editor's text as the file holds it: every line followed by CR LF.
QString fileText(const QString& editorText);
// Characters code page 1250 cannot hold, as numeric character references.
QString withCharacterReferences(const QString& text);
// Writes the editor's UTF-8 bytes (LF line ends) as a code page file (Iso,
// else Win) in one pass through the one writer, whole or not at all. False
// with `fits` false when a character is outside the code page (nothing is
// written), false with `error` set when the write failed.
bool writeCodePage(const QString& path, QByteArrayView utf8, bool iso, bool* fits, QString* error);
// The editor's bytes in two pieces, the second going on where the first
// ends, no character cut between them (the two sides of the editor's gap).
struct Utf8Pieces {
    QByteArrayView first, second;
};
bool writeCodePage(const QString& path, const Utf8Pieces& utf8, bool iso, bool* fits, QString* error);
// Writes the editor's UTF-8 bytes (LF line ends) with CR LF line ends, the
// mark first when the file had it and held stray bytes as the bytes they
// were when `heldBytes`, in one pass through the one writer, whole or not at
// all; false with `error` set when the write failed.
bool writeUtf8Page(const QString& path, QByteArrayView utf8, bool utf8Mark, bool heldBytes, QString* error);
bool writeUtf8Page(const QString& path, const Utf8Pieces& utf8, bool utf8Mark, bool heldBytes, QString* error);
// The file text (CR LF line ends) as UTF-16 with its byte order mark.
QByteArray utf16Page(const QString& fileText, FileFormat::Utf16 form);
// The editor's UTF-8 bytes (LF line ends) as that UTF-16 page, with its mark
// when `mark`, then `tail`, in one pass; held halves of pairs go back as the
// lone halves they were when `heldHalves`.
QByteArray utf16File(QByteArrayView utf8, FileFormat::Utf16 form, bool mark, QByteArrayView tail, bool heldHalves);
// The bytes in that encoding (UTF-8, never UTF-16, for Utf8); the text must
// fit the code page unless it is Utf8.
QByteArray encode(const QString& fileText, PageEncoding encoding, bool utf8Mark);

// The save dialog's file types: 1-based index as the dialog counts.
struct FileType {
    QString text;
    QString extension; // empty for "Wszystkie pliki"
};
const QList<FileType>& saveTypes();
QStringList openTypes();
// As a Qt filter ("a (*.x *.y);;b (*.z)").
QString filterOf(const QStringList& typeTexts);
// The name Save As writes: the chosen one when its file name already ends in
// an extension of two to four letters, else with the type's extension.
QString finalSaveName(const QString& chosen, int typeIndex);

} // namespace DocumentText
