#pragma once

#include <QString>

class EditorServices;

// The three ways a dialog's text reaches the document. A getter dialog
// returns its text and its launcher hands a non-empty one to InsertText
// (launched()); a self-inserting dialog does the same itself on OK
// (insert()); a direct dialog writes straight into the selection
// (replaceSelection()).
namespace Delivery {

// InsertText for a non-empty text (insertion options, the inside-a-tag
// question and the caret mark apply); false for an empty one.
bool insert(EditorServices& services, const QString& text);
inline bool launched(EditorServices& services, const QString& text) { return insert(services, text); }

// The text in place of the current editor's selection as one undo step,
// without the insertion options or the question; a caret mark is dropped and
// the caret ends after the text. False without a document.
bool replaceSelection(EditorServices& services, const QString& text);

} // namespace Delivery
