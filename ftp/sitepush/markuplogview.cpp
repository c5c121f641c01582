/*
 * Shows a log of marked-up lines in a list and gathers lines that arrive in a burst into one
 * insertion. addLine queues the text and starts a single-shot timer. flush parses each queued
 * line, stores the markup and a measured size on a new item, and then selects the last row. The
 * delegate paints each line run by run, with bold, red and line breaks, and answers size hints
 * from the stored size. markup and lines flush first, so a reader sees lines still waiting in the
 * batch.
 */
#include "ftp/sitepush/markuplogview.h"

#include "ftp/common/ftplog.h"

#include <QApplication>
#include <QPainter>

#include <utility>

MarkupLogView::MarkupLogView(QWidget* parent)
    : QListWidget(parent)
{
    // The view is the delegate's parent and owns it.
    setItemDelegate(new MarkupDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A line containing breaks is taller, so each item keeps its own height.
    setUniformItemSizes(false);
    m_flush.setSingleShot(true);
    m_flush.setInterval(kBatchMs);
    connect(&m_flush, &QTimer::timeout, this, &MarkupLogView::flush);
}

void MarkupLogView::addLine(const QString& markup)
{
    m_pending << markup;
    // Only the first line of a burst starts the timer; later lines join the same wait, so the
    // whole burst lands at most kBatchMs after its first line.
    if (!m_flush.isActive())
        m_flush.start();
}

void MarkupLogView::flush()
{
    // flush is also called directly. Stopping the timer here keeps an early flush from being
    // followed by a second, empty one.
    m_flush.stop();
    if (m_pending.isEmpty())
        return;
    // Takes the whole queue and leaves it empty before any item is added.
    const QStringList pending = std::exchange(m_pending, {});
    QFont bold = font();
    bold.setBold(true);
    // The metrics are built once per batch, not once per line.
    const QFontMetrics plain(font()), strong(bold);
    for (const QString& markup : pending) {
        const QList<LogMarkup::Run> runs = LogMarkup::parse(markup);
        auto* item = new QListWidgetItem(LogMarkup::plainText(runs));
        item->setData(MarkupRole, markup);
        // sizeHint returns this stored size, so each line is measured only when it is added.
        item->setData(SizeRole, MarkupDelegate::measure(plain, strong, runs));
        addItem(item);
    }
    // Selecting the last row is what scrolls the list to the newest line.
    setCurrentRow(count() - 1);
    scrollToItem(item(count() - 1));
}

void MarkupLogView::clear()
{
    // Queued lines are dropped as well, so no older line can appear after the clear.
    m_flush.stop();
    m_pending.clear();
    QListWidget::clear();
}

QString MarkupLogView::markup(int row) const
{
    // flush changes the list, but a const reader still has to see the lines waiting in the batch.
    const_cast<MarkupLogView*>(this)->flush();
    const QListWidgetItem* i = item(row);
    return i ? i->data(MarkupRole).toString() : QString();
}

QStringList MarkupLogView::lines() const
{
    const_cast<MarkupLogView*>(this)->flush();
    QStringList out;
    for (int r = 0; r < count(); ++r)
        out << markup(r);
    return out;
}

void MarkupDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The style draws the background, selection and focus without the text; the runs are drawn
    // over them.
    opt.text.clear();
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);

    const bool selected = opt.state & QStyle::State_Selected;
    const QColor normal = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // Inset by 3 pixels on each side and 1 at top and bottom, which matches the 6 and 2 that
    // measure adds.
    const QRect r = opt.rect.adjusted(3, 1, -3, -1);
    int x = r.left();
    int y = r.top();
    const int lineHeight = QFontMetrics(opt.font).height();
    painter->save();
    // Clipped to the item, so a line wider than the view does not spill into its neighbours.
    painter->setClipRect(opt.rect);
    for (const LogMarkup::Run& run : LogMarkup::parse(index.data(MarkupLogView::MarkupRole).toString())) {
        // A break starts a new row at the left edge, one plain line height lower; the run's own
        // text follows on that row.
        if (run.lineBreak) {
            x = r.left();
            y += lineHeight;
        }
        QFont f = opt.font;
        f.setBold(run.bold);
        painter->setFont(f);
        painter->setPen(run.red ? QColor(Qt::red) : normal);
        const QFontMetrics fm(f);
        painter->drawText(QPoint(x, y + fm.ascent()), run.text);
        x += fm.horizontalAdvance(run.text);
    }
    painter->restore();
}

QSize MarkupDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Measured once per line: a long log is laid out again with every line added.
    const QVariant cached = index.data(MarkupLogView::SizeRole);
    if (cached.isValid())
        return cached.toSize();
    // Parses and measures only when no size was stored.
    return measure(option.font, index.data(MarkupLogView::MarkupRole).toString());
}

QSize MarkupDelegate::measure(const QFont& font, const QString& markup)
{
    QFont bold = font;
    bold.setBold(true);
    return measure(QFontMetrics(font), QFontMetrics(bold), LogMarkup::parse(markup));
}

QSize MarkupDelegate::measure(const QFontMetrics& plain, const QFontMetrics& strong, const QList<LogMarkup::Run>& runs)
{
    // Example: the runs "ab", a break, then bold "cde" give 2 lines; the width is the wider of the
    // two rows plus 6, and the height is 2 plain heights plus 2.
    int lines = 1;
    int width = 0, widest = 0;
    for (const LogMarkup::Run& run : runs) {
        if (run.lineBreak) {
            ++lines;
            width = 0;
        }
        width += (run.bold ? strong : plain).horizontalAdvance(run.text);
        widest = qMax(widest, width);
    }
    return QSize(widest + 6, lines * plain.height() + 2);
}
