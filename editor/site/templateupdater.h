#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Copies a template's HEADER and FOOTER blocks into the documents made from
// it. The work is on bytes: no code page is applied, every byte outside the
// blocks stays, and the copied text takes the document's own line breaks.
namespace TemplateUpdater {

// Why a document could not be updated; the marker checks in their order.
enum class Stop {
    None,
    TemplateHeaderOpen,
    TemplateHeaderClose,
    FileHeaderOpen,
    FileHeaderClose,
    TemplateFooterOpen,
    TemplateFooterClose,
    FileFooterOpen,
    FileFooterClose,
};
// "Nie mogę odnaleźć znacznika … - proces zatrzymany !"
QString message(Stop stop);

struct Result {
    Stop stop = Stop::None;
    QByteArray bytes; // the updated document (when stop is None)
};
// The document with both blocks replaced. Markers are found without regard
// to case; the first opening marker counts, with the first closing marker
// after it. The text copied is the template's block and closing marker, so
// the document's opening marker stays as written.
Result apply(const QByteArray& templateBytes, const QByteArray& document);

// The update of the chosen documents, in order, until one cannot be done.
struct Run {
    enum class Outcome { Done,
                         MissingFile,
                         Marker,
                         ReadFailed,
                         WriteFailed };
    Outcome outcome = Outcome::Done;
    Stop stop = Stop::None;
    QString path; // the document that stopped the run
    QString error; // why a read or write failed
    int written = 0;
};
// Writes each document whole or not at all; documents before a stop keep
// their new blocks, the one that stopped and those after it are untouched.
Run run(const QByteArray& templateBytes, const QStringList& documents);

// The line break a document mostly uses ("\r\n", "\n" or "\r"); empty for a
// document without any.
QByteArray dominantLineBreak(const QByteArray& bytes);
// Every CR LF, lone CR and lone LF of the text as the given break.
QByteArray withLineBreaks(const QByteArray& bytes, const QByteArray& lineBreak);

} // namespace TemplateUpdater
