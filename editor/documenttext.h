#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// How a document's text becomes the bytes of its file and back.
namespace DocumentText {

inline const QString Iso = QStringLiteral("iso");
inline const QString Win = QStringLiteral("win");
inline const QString Utf8 = QStringLiteral("utf8");

// A page in UTF-16 (known by its byte order mark) keeps that form.
enum class Utf16 { None,
                   LittleEndian,
                   BigEndian };

struct Decoded {
    QString text; // LF line ends, as the editor holds it
    QString marker;
    bool utf8Mark = false; // the file began with the UTF-8 mark
    Utf16 utf16 = Utf16::None;
    // A UTF-16 file cut inside a character: the byte past the last whole one,
    // kept out of the text and written back after it.
    QByteArray utf16Tail;
};
// Opening: valid UTF-8 with non-ASCII bytes (or the UTF-8 mark) is read as
// UTF-8 with the marker "utf8", and so is UTF-16 with its byte order mark
// (saved back as UTF-16; a file cut at an odd byte shows its whole
// characters). Anything else is code page 1250 with the
// marker "iso"; when its last line is "<!--ISO-->" or its bytes hold any of
// the six ISO-8859-2 letters, those are first turned into code page 1250.
Decoded decode(const QByteArray& bytes);
// A template or other file taken as it is: no ISO detection.
QString decodePlain(const QByteArray& bytes);

// The editor's text as the file holds it: every line followed by CR LF.
QString fileText(const QString& editorText);
// Characters code page 1250 cannot hold, as numeric character references.
QString withCharacterReferences(const QString& text);
// Writes the editor's UTF-8 bytes (LF line ends) as a code page file ("iso"
// or "win") in one pass through the one writer, whole or not at all. False with
// `fits` false when a character is outside the code page (nothing is
// written), false with `error` set when the write failed.
bool writeCodePage(const QString& path, QByteArrayView utf8, bool iso, bool* fits, QString* error);
// Writes the editor's UTF-8 bytes (LF line ends) with CR LF line ends, the
// mark first when the file had it, in one pass through the one writer, whole or
// not at all; false with `error` set when the write failed.
bool writeUtf8Page(const QString& path, QByteArrayView utf8, bool utf8Mark, QString* error);
// The file text (CR LF line ends) as UTF-16 with its byte order mark.
QByteArray utf16Page(const QString& fileText, Utf16 form);
// The editor's UTF-8 bytes (LF line ends) as that UTF-16 page, then `tail`,
// in one pass.
QByteArray utf16File(QByteArrayView utf8, Utf16 form, QByteArrayView tail);
// The bytes for a marker; the text must fit the code page unless the marker is "utf8".
QByteArray encode(const QString& fileText, const QString& marker, bool utf8Mark);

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
