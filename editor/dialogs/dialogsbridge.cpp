/*
 * Connects the attributes dialog and the colour palette to the main window's entry points. Each
 * call of tagAttributes builds a new AttributesDocument view of whichever editor is current and
 * runs a new AttributesDialog on it for the given tag.
 */
#include "editor/dialogs/dialogsbridge.h"

#include "editor/dialogs/common/attributesdialog.h"
#include "editor/dialogs/common/palettedialog.h"
#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"
#include "editor/window/entrypoints.h"

#include <QPointer>

namespace {

AttributesDocument currentDocument(EditorServices& services)
{
    AttributesDocument doc;
    // The lambdas capture a QPointer, so if the editor is destroyed while the dialog is open they
    // return empty lines or a default selection instead of touching it.
    QPointer<DocumentEditor> editor = services.CurrentEditor();
    if (!editor)
        return doc;
    doc.lines = [editor] { return editor ? editor->lines() : QStringList(); };
    doc.selection = [editor] {
        if (!editor)
            return AttributesSelection {};
        const TextPos anchor = editor->anchor();
        const TextPos caret = editor->caret();
        // AttributesSelection keeps the column in x and the line in y; setSelection below swaps
        // them back to (line, column) order.
        return AttributesSelection {QPoint(anchor.column, anchor.line), QPoint(caret.column, caret.line)};
    };
    doc.setSelection = [editor](const AttributesSelection& s) {
        if (editor)
            editor->setSelection({s.anchor.y(), s.anchor.x()}, {s.caret.y(), s.caret.x()});
    };
    return doc;
}

} // namespace

void InstallDialogs(EntryPoints& entryPoints)
{
    entryPoints.tagAttributes = [](EditorServices& services, const QString& tag) {
        AttributesDialog dialog(nullptr, currentDocument(services));
        return dialog.attr_getattr(tag);
    };
    entryPoints.colorPalette = [](EditorServices&) { return PickHtmlColor(); };
}
