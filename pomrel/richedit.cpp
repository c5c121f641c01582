/*
 * Keeps the edit's wrap mode matched to the text and narrows pasted content. Every contents change
 * reaches textChanged, which scans only the region near inserted text and switches to breaking
 * anywhere when it finds a long word. Removals in that mode queue rescanWords, which switches back
 * once the whole text has none. Pastes go through an Rtf::Document model and a fresh QTextDocument
 * before insertion.
 */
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
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Single-shot with no delay, so several removals before the event loop runs cost one
    // whole-text scan.
    m_rescan.setSingleShot(true);
    m_rescan.setInterval(0);
    connect(&m_rescan, &QTimer::timeout, this, &RichEdit::rescanWords);
    connect(document(), &QTextDocument::contentsChange, this, &RichEdit::textChanged);
}

bool RichEdit::holdsLongWord(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        // A run counts consecutive non-space characters; with kLongWord at 4096, the 4096th in a
        // row returns true.
        run = c.isSpace() ? 0 : run + 1;
        if (run >= kLongWord)
            return true;
    }
    return false;
}

void RichEdit::textChanged(int position, int removed, int added)
{
    if (wordWrapMode() == QTextOption::WrapAnywhere) {
        // The long word may have gone; one look after the edit settles it.
        if (removed > 0)
            m_rescan.start();
        return;
    }
    if (added <= 0)
        return;
    // Only the text that came in, with a long word's reach on each side,
    // can make a new long word.
    const int end = document()->characterCount() - 1;
    // Spans kLongWord before position to kLongWord past the added text, clamped to the document,
    // so any run of kLongWord non-space characters that includes a new character lies inside it.
    QTextCursor around(document());
    around.setPosition(qMax(0, position - kLongWord));
    around.setPosition(qMin(end, position + added + kLongWord), QTextCursor::KeepAnchor);
    if (holdsLongWord(around.selectedText()))
        setWordWrapMode(QTextOption::WrapAnywhere);
}

void RichEdit::rescanWords()
{
    if (!holdsLongWord(document()->toPlainText()))
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
