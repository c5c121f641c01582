#include "editor/dialogs/dialogsbridge.h"

#include "editor/dialogs/eventsfrm.h"
#include "editor/dialogs/palc.h"
#include "editor/kestr_mainfrm.h"
#include "editor/text/documenteditor.h"

#include <QPointer>

namespace {

EventsDocument currentDocument(Tfrm_mainfrm& main)
{
    EventsDocument doc;
    QPointer<DocumentEditor> editor = main.CurrentEditor;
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
    entryPoints.tagAttributes = [](Tfrm_mainfrm& main, const QString& tag) {
        Tevents_frm dialog(nullptr, currentDocument(main));
        return dialog.attr_getattr(tag);
    };
    entryPoints.colorPalette = [](Tfrm_mainfrm&) { return PickHtmlColor(); };
}

void EditExtraAttributes(ExtraAttributes::Dialog dialog, const QString& tag)
{
    if (frm_mainfrm)
        ExtraAttributes::set(dialog, frm_mainfrm->EditTagAttributes(tag));
}
