/*
 * Declares the preview dialog: showPreview runs it modally on a copy of the animation, and
 * animator and fittedSize expose its player and its computed size.
 */
#pragma once

#include <QDialog>

class GifAnimator;
class GifImage;
class QLabel;
class QSlider;
class QToolBar;
class QToolButton;

// The modal "Podgląd animacji:" window playing a copy of the animation.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // The animation is copied into the animator, and playback starts at once when it has more than
    // one frame.
    explicit PreviewWindow(const GifImage& animation, QWidget* parent = nullptr);

    static void showPreview(const GifImage& animation, QWidget* parent);

    GifAnimator* animator() const { return m_image; }
    // The client size for the animation's screen, within the screen.
    QSize fittedSize() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* button(const char* name, const QString& caption, int glyph);
    void imageChanged();
    void updateButtons();
    void fitToImage();
    void play();
    void stop();
    void back();
    void next();

    // Each pointer refers to a child of the dialog or of its panels, owned through Qt's parent
    // chain.
    GifAnimator* m_image;
    QWidget* m_imagePanel;
    QWidget* m_sliderPanel;
    QSlider* m_slider;
    QToolBar* m_speedBar;
    QLabel* m_frameNo;
    QToolButton* m_playBtn;
    QToolButton* m_stopBtn;
    QToolButton* m_rewindBtn;
    QToolButton* m_backBtn;
    QToolButton* m_nextBtn;
    QToolButton* m_forwardBtn;
};
