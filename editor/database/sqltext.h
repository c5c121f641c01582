#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Pieces of SQL text: prompts, statements and quoting.
namespace SqlText {

// The answer to a "[prompt]": std::nullopt when the question is cancelled.
using Asker = std::function<std::optional<QString>(const QString& prompt)>;

// Replaces every "[prompt]" by the answer to it (empty on cancel), left to
// right; a "[" inside a prompt belongs to it, a stray "]" and an unclosed
// prompt are dropped. Answers are spliced as typed and never scanned again.
QString expandPrompts(const QString& text, const Asker& ask);

// The statements of a text, cut at the ";" that stand outside quotes
// ('...', "...", `...`) and comments (--, #, /* */); blank ones are skipped,
// the rest trimmed.
QStringList splitStatements(const QString& text);

// The first word of a statement, upper-cased (comments before it skipped).
QString leadingKeyword(const QString& statement);

// An identifier for SQL the program runs itself: always in backticks, inner
// backticks doubled.
QString quoteIdentifier(const QString& name);
// An identifier for a template the user sees: as it is when it is plain
// ([A-Za-z0-9_$]+, not starting with a digit, not a reserved word), quoted
// otherwise.
QString visibleIdentifier(const QString& name);
// The server's reserved words, upper case.
const QSet<QString>& reservedWords();
// A value for between single quotes: "\" doubled, "'" as "''".
QString escapeValue(const QString& value);

} // namespace SqlText
