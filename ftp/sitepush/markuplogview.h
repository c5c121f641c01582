#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTimer>

// The log of marked-up lines ("<b>", "</b>", "<c:red>", "<br>"); every
// other character is shown as it stands.
class MarkupLogView : public QListWidget {
    Q_OBJECT
public:
    explicit MarkupLogView(QWidget* parent = nullptr);

    // Appends a line and selects it, so the list scrolls to it.
    void addLine(const QString& markup);
    QString markup(int row) const;
    QStringList lines() const;

    static constexpr int MarkupRole = Qt::UserRole + 1;
    static constexpr int SizeRole = Qt::UserRole + 2; // the measured size of the line

private:
    QTimer m_follow;
};

// Paints one marked-up line: bold and red runs, breaks into lines.
class MarkupDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static QSize measure(const QFont& font, const QString& markup);
};
