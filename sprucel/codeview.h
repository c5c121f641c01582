#pragma once

#include <QPlainTextEdit>

// A plain text view with line numbers in a gutter on its left.
class CodeView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CodeView(QWidget* parent = nullptr);

    int gutterWidth() const;
    // The text with every character kept (no-break spaces included), lines
    // joined with LF.
    QString rawText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CodeViewGutter;
    void paintGutter(QPaintEvent* event);
    void updateGutterWidth();
    void updateGutter(const QRect& rect, int dy);

    QWidget* m_gutter = nullptr;
};
