#pragma once

#include "ftp/common/ftplog.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTimer>

// The log of marked-up lines ("<b>", "</b>", "<c:red>", "<br>"); every
// other character is shown as it stands.
class MarkupLogView : public QListWidget {
    Q_OBJECT
public:
    explicit MarkupLogView(QWidget* parent = nullptr);

    // Appends a line and selects it, so the list scrolls to it. Lines added
    // in a burst join the list together, within kBatchMs.
    void addLine(const QString& markup);
    QString markup(int row) const;
    QStringList lines() const;
    // Every line added is in the list now.
    void flush();
    void clear();

    static constexpr int MarkupRole = Qt::UserRole + 1;
    static constexpr int SizeRole = Qt::UserRole + 2; // the measured size of the line

private:
    // Each insertion lays out and repaints the whole list: a walk logging a
    // line per small file would spend its time there.
    static constexpr int kBatchMs = 100;

    QStringList m_pending;
    QTimer m_flush;
};

// Paints one marked-up line: bold and red runs, breaks into lines.
class MarkupDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static QSize measure(const QFont& font, const QString& markup);
    static QSize measure(const QFontMetrics& plain, const QFontMetrics& strong, const QList<LogMarkup::Run>& runs);
};
