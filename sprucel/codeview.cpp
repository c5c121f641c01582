/*
 * A plain text editor that draws line numbers in a child widget over its left viewport margin. The
 * gutter widget only hands its size hint and painting back to the view. The view reserves the
 * margin whenever the line count changes, moves the gutter over it on resize, and scrolls or
 * repaints it from updateRequest so the numbers follow the text.
 */
#include "sprucel/codeview.h"

#include <QPainter>
#include <QTextBlock>

class CodeViewGutter : public QWidget {
public:
    explicit CodeViewGutter(CodeView* view)
        : QWidget(view)
        , m_view(view)
    {
    }
    QSize sizeHint() const override { return {m_view->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_view->paintGutter(event); }

private:
    CodeView* m_view;
};

CodeView::CodeView(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_gutter(new CodeViewGutter(this))
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    setFont(mono);
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateGutterWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeView::updateGutter);
    updateGutterWidth();
}

int CodeView::gutterWidth() const
{
    int digits = 1;
    // Counts the decimal digits of the line count, at least one: 1234 lines gives 4.
    for (int max = qMax(1, blockCount()); max >= 10; max /= 10)
        ++digits;
    return 8 + fontMetrics().horizontalAdvance(u'9') * qMax(digits, 2);
}

QString CodeView::rawText() const
{
    // toPlainText() would turn no-break spaces into blanks.
    QStringList lines;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines.join(u'\n');
}

void CodeView::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect cr = contentsRect();
    // The gutter covers the margin reserved by updateGutterWidth over the full content height.
    m_gutter->setGeometry(QRect(cr.left(), cr.top(), gutterWidth(), cr.height()));
}

void CodeView::updateGutterWidth() { setViewportMargins(gutterWidth(), 0, 0, 0); }

void CodeView::updateGutter(const QRect& rect, int dy)
{
    // A nonzero dy is a scroll, so the numbers already painted are shifted rather than redrawn.
    if (dy)
        m_gutter->scroll(0, dy);
    else
        m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    // A request covering the whole viewport re-checks the margin width.
    if (rect.contains(viewport()->rect()))
        updateGutterWidth();
}

void CodeView::paintGutter(QPaintEvent* event)
{
    QPainter painter(m_gutter);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock block = firstVisibleBlock();
    // Starts at the first visible block in viewport coordinates and steps down by each block's
    // height until it passes the dirty rectangle; numbers shown are 1-based.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + qRound(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(0, top, m_gutter->width() - 4, fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        block = block.next();
        top = bottom;
        bottom = top + qRound(blockBoundingRect(block).height());
    }
}
