#pragma once

#include <QTextEdit>

// The editing control. Pasted and dropped rich text keeps only what the
// RTF files and the HTML export hold (fonts, styles, colours, alignment,
// bullets); pictures and tables do not come in.
class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
