#pragma once

#include "editor/services/settings.h"

#include <QChar>
#include <QString>

#include <functional>

class DocumentEditor;
class QWidget;

// The one road by which markup reaches a document, and the services the
// dialogs call on the main window.
namespace Insertion {

// Where the caret ends, in markup that dialogs build around user input or the
// selection: a "|" there may be the user's own text. InsertText takes it in
// preference to "|", and no insertion option changes it.
inline constexpr QChar CaretMarker = QChar(0xE000);

// The untitled document's caption and hint.
inline const QString Untitled = QStringLiteral("[bez_nazwy]");

struct Options {
    bool escapeDoubleQuotes = false;
    bool escapeSingleQuotes = false;
    bool lowercaseTags = false;
    static Options from(const ProgramSettings& s)
    {
        return {s.EscapeDoubleQuotes, s.EscapeSingleQuotes, s.LowercaseTags};
    }
};

// The three options, in their order: quotes, apostrophes, tags in lower case.
QString applyOptions(const QString& text, const Options& options);
// A to Z turned into a to z from each "<" (the last since the previous ">")
// through its ">"; everything else as it was.
QString lowercaseTagSpans(const QString& text);

// The text's side of the inside-a-tag question: it holds "<", does not begin
// with the caret marker, its second character is not "<" and its third not "/".
bool mayAskInsideTag(const QString& text);
// Whether, left of a 1-based column on a line, the nearest "<" or ">" is "<".
bool isInsideTag(const QString& line, int column);
bool IsCaretInsideTag(const DocumentEditor& editor);

// The marker InsertText takes out of a text: U+E000 when the text has one,
// else "|"; its index, or -1.
qsizetype caretMarkerIndex(const QString& text);

struct Context {
    DocumentEditor* editor = nullptr;
    Options options;
    // LastInserted of the main window.
    QString* lastInserted = nullptr;
    // Parent of the question.
    QWidget* parent = nullptr;
    // Shows the code page (tbs_edit) of the main pages.
    std::function<void()> showEditPage;
};

// Puts the text in place of the selection as one undo step. False when the
// text was empty or the inside-a-tag question was answered No.
bool InsertText(const Context& context, const QString& text);

// "<tag attributes>" + selected + caret marker + "</tag>", the tag in lower case.
QString wrapped(const QString& tag, const QString& attributes, const QString& selected);
void WrapSelection(const Context& context, const QString& tag, const QString& attributes);

// The text to write into the document for a file chosen in a dialog, given
// the document's path (its tab's Hint). May ask, tell and copy the file.
QString ResourcePath(const QString& filePath, const QString& documentPath, const ProgramSettings& settings,
                     QWidget* parent);

} // namespace Insertion
