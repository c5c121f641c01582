/*
 * Carries a dialog's text into the document, either through InsertText or by replacing the current
 * editor's selection.
 */
#include "editor/dialogs/common/delivery.h"

#include "editor/dialogs/common/markuptext.h"
#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"

namespace Delivery {

bool insert(EditorServices& services, const QString& text)
{
    if (text.isEmpty())
        return false;
    services.InsertText(text);
    return true;
}

bool replaceSelection(EditorServices& services, const QString& text)
{
    DocumentEditor* editor = services.CurrentEditor();
    // Without an open editor nothing is written, and the caller sees false.
    if (!editor)
        return false;
    editor->replaceSelection(MarkupText::withoutCaret(text));
    return true;
}

} // namespace Delivery
