#pragma once

#include <QWidget>

class AnimatorWindow;

// One cell of the frame strip: the frame FirstThumb + tag, drawn as the
// options tab says, the selected one framed.
class ThumbnailCell : public QWidget {
    Q_OBJECT
public:
    ThumbnailCell(AnimatorWindow& window, int tag, QWidget* parent);

    // Where the cell's frame is drawn; empty when there is none to draw.
    QRect frameRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    AnimatorWindow& m_window;
    int m_tag;
};
