#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The texts of the markup commands that do not depend on a document.
namespace MarkupTexts {

// "środa - 16.12.2026, 00.13": the weekday in Polish whatever the system's
// language, day, month, year, then hours and minutes.
QString dateTime(const QDateTime& when);

// A text split into lines as a list of lines is: CR LF, LF or CR end a
// line, and a break at the very end makes no empty last line.
QStringList lines(const QString& text);

// The pasted lines as a list: the opening tag, "<LI>" before each line, the
// closing tag, each line followed by a break (LF).
QString asList(const QString& pasted, const QString& open, const QString& close);
// Each line (as lines() splits them) with "<BR>" at its end and a break
// (LF) after it, then `after`, read from UTF-8 (a selection as the editor
// holds it) without a decoded copy of it first. A U+FEFF at the start of a
// line is a character and stays.
QString withBreaks(QByteArrayView selectedUtf8, QStringView after = {});
// The same for a selection the editor gives as text (a rectangular one).
QString withBreaks(const QString& selected, QStringView after = {});

// The stretches "remove all tags" deletes, front to back, as offsets into
// the text as it stands before each deletion: each "<" through the next ">",
// or the "<" alone when no ">" follows.
struct Stretch {
    qsizetype start;
    qsizetype length;
};
QList<Stretch> tagStretches(const QString& text);

} // namespace MarkupTexts
