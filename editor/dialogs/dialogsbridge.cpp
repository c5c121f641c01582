#include "editor/dialogs/dialogsbridge.h"

#include "editor/dialogs/common/attributesdialog.h"
#include "editor/dialogs/common/palettedialog.h"
#include "editor/entrypoints.h"
#include "editor/services/editorservices.h"
#include "editor/text/documenteditor.h"

#include <QPointer>

namespace {

AttributesDocument currentDocument(EditorServices& services)
{
    AttributesDocument doc;
    QPointer<DocumentEditor> editor = services.CurrentEditor();
    if (!editor)
        return doc;
    doc.lines = [editor] { return editor ? editor->lines() : QStringList(); };
    doc.caret = [editor] {
        const TextPos p = editor ? editor->caret() : TextPos {};
        return QPoint(p.column, p.line);
    };
    doc.setCaret = [editor](const QPoint& p) {
        if (editor)
            editor->setCaret(p.y(), p.x());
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
