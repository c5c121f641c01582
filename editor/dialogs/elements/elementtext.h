#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The text side of user elements: placeholders "%(" kind argument ")%" and
// where the caret goes. Pure functions.
namespace ElementText {

// The placeholder names of the text, in order of appearance, appended to
// the list (duplicates kept): "%(" opens a name when none is open, the next
// ")%" closes it; a "%(" inside an open name belongs to it; a name never
// closed is dropped.
void CollectMacroParams(const QString& text, QStringList& list);
QStringList CollectMacroParams(const QString& text);

// The kinds of placeholder; any other kind letter leaves it in the text.
inline constexpr QChar Value = u'v'; // asks for a value under the label
inline constexpr QChar Folder = u'C'; // copies a resource folder
inline constexpr QChar File = u'c'; // copies a resource file
inline constexpr QChar NewDocument = u'N'; // opens and saves a new document first

// The value labels in order of first appearance, each once.
QStringList valueLabels(const QStringList& names);

// Every v placeholder with a value becomes the value as typed (one pass, so
// an answer holding placeholder text is not filled again); the C, c and N
// kinds are removed; anything else stays as written.
QString filled(const QString& text, const QHash<QString, QString>& values);

// The text to insert: both parts filled, the caret mark between them. The
// first "|" of the left part outside placeholders is the authored caret;
// without one the caret goes where the parts meet. No separator is added
// and the caret is marked before values go in, so every other "|", typed or
// authored, stays as written.
QString assembled(const QString& left, const QString& right, const QHash<QString, QString>& values);

} // namespace ElementText
