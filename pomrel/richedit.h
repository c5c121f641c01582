#pragma once

#include <QTextEdit>
#include <QTimer>

// The editing control. Pasted and dropped rich text keeps only what the
// RTF files and the HTML export hold (fonts, styles, colours, alignment,
// bullets); pictures and tables do not come in. Lines wrap at the edge,
// between words where they can; a word longer than a line is broken.
class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);

    // Laying out a word at word boundaries costs time in proportion to its
    // length on each of its lines; while the text holds a word this long,
    // lines break anywhere instead.
    static constexpr int kLongWord = 4096;
    static bool holdsLongWord(QStringView text);

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    void textChanged(int position, int removed, int added);
    void rescanWords();

    QTimer m_rescan;
};
