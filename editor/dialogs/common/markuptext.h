#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Pieces every markup builder uses. Builders are pure functions of a plain
// struct of the dialog's fields; they return the text to insert with
// MarkupText::Caret where the caret goes.
namespace MarkupText {

// Marks the caret in built markup. InsertText prefers it over "|", so a "|"
// typed by the user or selected in the document arrives as it stands.
inline constexpr QChar Caret = QChar(0xE000);

// ' NAME="value"', the value as typed.
QString attribute(const QString& name, const QString& value);
// The attribute when the value is not empty, else nothing.
QString attributeIfSet(const QString& name, const QString& value);
// Lines of multi-line markup are separated by a lone CR.
QString lines(const QStringList& lines);

// The text without its caret mark, and where the mark stood (-1: none).
QString withoutCaret(const QString& text, qsizetype* caretIndex = nullptr);

} // namespace MarkupText
