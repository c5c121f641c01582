#include "pomrel/richedit.h"

#include "pomrel/rtf/rtfdocument.h"
#include "pomrel/rtf/rtfreader.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

RichEdit::RichEdit(QWidget* parent)
    : QTextEdit(parent)
{
}

void RichEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source)
        return;
    std::optional<Rtf::Document> model;
    for (const char* type : {"text/rtf", "application/rtf", "text/richtext"})
        if (!model && source->hasFormat(QString::fromLatin1(type)))
            model = Rtf::read(source->data(QString::fromLatin1(type)));
    if (!model && source->hasHtml()) {
        QTextDocument pasted;
        pasted.setDefaultFont(document()->defaultFont());
        pasted.setHtml(source->html());
        model = Rtf::fromTextDocument(pasted);
    }
    if (!model) {
        if (source->hasText())
            textCursor().insertText(source->text());
        ensureCursorVisible();
        return;
    }
    QTextDocument clean;
    Rtf::toTextDocument(*model, clean);
    textCursor().insertFragment(QTextDocumentFragment(&clean));
    ensureCursorVisible();
}
