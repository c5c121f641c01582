#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

// What typing one character does, decided without an editor: the closing
// tag, the PHP hint, the closing partner and the completion, in that order.
namespace TypingRules {

// The name of the tag opened left of a 1-based column of the line (that
// column's character included; past the end counts as the end): empty when
// no "<" stands there or a ">" closes it first; cut at the first blank.
QString tagNameBeforeCaret(const QString& line, int column);

// "|</name>" for a name that gets an end tag when ">" is typed after it.
std::optional<QString> endTagFor(const QString& name);

// The text that puts the partner of a typed quote or bracket after the caret.
std::optional<QString> partnerFor(QChar typed);

// The first line holding " " + word + "(" (the PHP signature hint).
std::optional<QString> signatureFor(const QStringList& phpFunctions, const QString& word);

// "php\function.<word with - for _>.html"; empty for an empty word.
QString manualPage(const QString& word);

// The options that switch the aids on.
struct Options {
    bool closeTags = false;
    bool closeQuotes = true;
    bool attributeProposals = false;
};

// What the editor's state before the character asks for.
struct Effects {
    std::optional<QString> endTag; // InsertText before the character
    bool hideHint = false;
    QString hintWord; // look the word up for the hint (step "(")
    std::optional<QString> partner; // InsertText before the character
    bool attachCompletion = false;
    QString completionTag; // the tag whose lists the pop-up gets, when known
};
// `line` is the caret's line, `column` the caret's 1-based column, `word`
// the word at the caret.
Effects typed(QChar c, const Options& options, const QString& line, int column, const QString& word);
// Whether typed() reads the line and column for this character: most keys
// need neither, and the caret's line may be a whole page.
bool readsLine(QChar c, const Options& options);

// The completion rows of a tag: "pomoc<TAB>[pomoc kontekstowa]" and "@tag"
// first, then the definition's rows; false when the tag has no file.
bool completionLists(const QString& tag, QStringList& items, QStringList& inserts);

} // namespace TypingRules
