/*
 * Builds the modal preview dialog: a sunken panel holding a GifAnimator, a frame slider, and a
 * toolbar of transport buttons with a one-based frame number. The buttons and slider call the
 * animator's setters. The animator's changed, frameChanged, started and stopped signals flow back
 * into imageChanged and updateButtons, which resync the slider, label and enabled states. Slider
 * writes are wrapped in QSignalBlocker so they never re-enter setFrameIndex. The window fixes its
 * size to the picture's logical screen, and an event filter handles F9, Escape and Enter.
 */
#include "gifweave/previewwindow.h"

#include "gifweave/gif/gifimage.h"
#include "gifweave/gifanimator.h"
#include "gifweave/toolbarglyphs.h"
#include "platform/ui/modal.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Margin in pixels around the image and around the slider. fittedSize counts it on both sides.
constexpr int kPanelBorder = 5;
} // namespace

PreviewWindow::PreviewWindow(const GifImage& animation, QWidget* parent)
    : QDialog(parent)
{
    using G = ToolbarGlyphs::Glyph;
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Podgląd animacji:"));
    setWindowFlag(Qt::Tool);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("ImagePanel"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    m_imagePanel = panel;
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
    m_image = new GifAnimator(panel);
    m_image->setObjectName(QStringLiteral("Image"));
    panelLayout->addWidget(m_image);

    m_sliderPanel = new QWidget(this);
    m_sliderPanel->setObjectName(QStringLiteral("SliderPanel"));
    auto* sliderLayout = new QHBoxLayout(m_sliderPanel);
    sliderLayout->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
    m_slider = new QSlider(Qt::Horizontal, m_sliderPanel);
    m_slider->setObjectName(QStringLiteral("Slider"));
    m_slider->setSingleStep(1);
    // A page step of 1 makes a click on the groove move one frame, like the arrow keys.
    m_slider->setPageStep(1);
    sliderLayout->addWidget(m_slider);

    m_speedBar = new QToolBar(this);
    m_speedBar->setObjectName(QStringLiteral("SpeedBar"));
    m_speedBar->setIconSize(QSize(16, 15));
    m_playBtn = button("PlayBtn", QStringLiteral("Play"), int(G::Play));
    m_stopBtn = button("StopBtn", QStringLiteral("Stop"), int(G::Stop));
    m_rewindBtn = button("RewindBtn", QStringLiteral("Rewind"), int(G::Rewind));
    m_backBtn = button("BackBtn", QStringLiteral("Wróć o 1 klatkę"), int(G::Back));
    m_nextBtn = button("NextBtn", QStringLiteral("Następna klatka"), int(G::Next));
    m_forwardBtn = button("ForwardBtn", QStringLiteral("FF"), int(G::Forward));
    m_backBtn->setAutoRepeat(true);
    m_nextBtn->setAutoRepeat(true);
    // Starting states for a stopped animation on frame 0. updateButtons recomputes them once the
    // picture is set.
    m_stopBtn->setEnabled(false);
    m_rewindBtn->setEnabled(false);
    m_backBtn->setEnabled(false);
    auto* frameLabel = new QLabel(QStringLiteral("Klatka:   "), m_speedBar);
    frameLabel->setObjectName(QStringLiteral("Label1"));
    // Placeholder text, replaced by the one-based frame number in imageChanged.
    m_frameNo = new QLabel(QStringLiteral("%d"), m_speedBar);
    m_frameNo->setObjectName(QStringLiteral("FrameNo"));
    m_speedBar->addSeparator();
    m_speedBar->addWidget(frameLabel);
    m_speedBar->addWidget(m_frameNo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_imagePanel, 1);
    layout->addWidget(m_sliderPanel);
    layout->addWidget(m_speedBar);

    connect(m_playBtn, &QToolButton::clicked, this, &PreviewWindow::play);
    connect(m_stopBtn, &QToolButton::clicked, this, &PreviewWindow::stop);
    connect(m_rewindBtn, &QToolButton::clicked, this, [this] { m_image->setFrameIndex(0); });
    connect(m_forwardBtn, &QToolButton::clicked, this, [this] { m_image->setFrameIndex(m_image->frameCount() - 1); });
    connect(m_backBtn, &QToolButton::clicked, this, &PreviewWindow::back);
    connect(m_nextBtn, &QToolButton::clicked, this, &PreviewWindow::next);
    // The animator clamps the value, so the slider is written back with the index actually
    // accepted. The blocker keeps that write from re-entering this handler.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        m_image->setFrameIndex(value);
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(m_image->frameIndex());
    });
    connect(m_image, &GifAnimator::changed, this, &PreviewWindow::imageChanged);
    connect(m_image, &GifAnimator::frameChanged, this, [this] {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(m_image->frameIndex());
        m_frameNo->setText(QString::number(m_image->frameIndex() + 1));
        updateButtons();
    });
    connect(m_image, &GifAnimator::started, this, &PreviewWindow::updateButtons);
    connect(m_image, &GifAnimator::stopped, this, &PreviewWindow::updateButtons);

    // setPicture resets to frame 0 and emits changed, so imageChanged already runs here. setLoop
    // emits it again only when the flag differs.
    m_image->setPicture(animation);
    m_image->setLoop(animation.LoopEnabled());
    if (m_image->frameCount() > 0)
        m_image->picture().SelectFrame(0);
    imageChanged();
    // Play is enabled only when there is more than one frame and playback is stopped, so a
    // multi-frame animation starts playing as soon as the window opens.
    if (m_playBtn->isEnabled())
        play();

    // Keys reach the window first, wherever the focus is.
    installEventFilter(this);
    // Filtering every child present at this point means a focused button or slider cannot consume
    // F9, Escape or Enter before the window sees them.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

QToolButton* PreviewWindow::button(const char* name, const QString& caption, int glyph)
{
    auto* b = new QToolButton(m_speedBar);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(caption);
    b->setStatusTip(QString());
    b->setIcon(ToolbarGlyphs::icon(ToolbarGlyphs::Glyph(glyph)));
    b->setFixedSize(24, 23);
    m_speedBar->addWidget(b);
    return b;
}

void PreviewWindow::showPreview(const GifImage& animation, QWidget* parent)
{
    // The dialog lives on the stack for the modal run and is destroyed when it returns.
    PreviewWindow preview(animation, parent);
    Modal::exec(&preview);
}

void PreviewWindow::play() { m_image->setAnimate(true); }

void PreviewWindow::stop() { m_image->setAnimate(false); }

// Steps back one frame. It wraps from the first frame to the last only when looping, and otherwise
// does nothing on frame 0.
void PreviewWindow::back()
{
    const int i = m_image->frameIndex();
    if (i > 0)
        m_image->setFrameIndex(i - 1);
    else if (m_image->loop())
        m_image->setFrameIndex(m_image->frameCount() - 1);
}

// Steps forward one frame. It wraps from the last frame to the first only when looping.
void PreviewWindow::next()
{
    const int i = m_image->frameIndex();
    if (i < m_image->frameCount() - 1)
        m_image->setFrameIndex(i + 1);
    else if (m_image->loop())
        m_image->setFrameIndex(0);
}

void PreviewWindow::imageChanged()
{
    const int frames = m_image->frameCount();
    {
        const QSignalBlocker blocker(m_slider);
        // The maximum is kept at least 1 so the range is never empty. For example, 10 frames give
        // 0..9, and with one frame the slider is disabled below.
        m_slider->setMaximum(std::max(1, frames - 1));
        m_slider->setValue(m_image->frameIndex());
    }
    m_frameNo->setText(QString::number(m_image->frameIndex() + 1));
    updateButtons();
    m_slider->setEnabled(frames > 1);
    m_sliderPanel->setEnabled(m_slider->isEnabled());
    fitToImage();
}

void PreviewWindow::updateButtons()
{
    const int frames = m_image->frameCount();
    const int i = m_image->frameIndex();
    const bool playing = m_image->animate();
    m_playBtn->setEnabled(!playing && frames > 1);
    m_stopBtn->setEnabled(playing);
    m_rewindBtn->setEnabled(i > 0);
    // Back and Next stay usable at the ends while looping, because they wrap. Rewind and Forward
    // only need the index to be away from the end they jump to, so a single frame disables both.
    m_backBtn->setEnabled(frames > 1 && (i > 0 || m_image->loop()));
    m_nextBtn->setEnabled(frames > 1 && (i < frames - 1 || m_image->loop()));
    m_forwardBtn->setEnabled(i < frames - 1);
}

QSize PreviewWindow::fittedSize() const
{
    // The panel's margin plus its frame line, counted on both sides: with a 1-pixel line that is
    // 12.
    const int edge = 2 * (kPanelBorder + static_cast<QFrame*>(m_imagePanel)->frameWidth());
    // Without a screen, an 800 by 600 area is assumed.
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600);
    // The image gets 4 extra pixels and at least 270 by 70 before the chrome is added, and the
    // result is capped by the available area. For example, a 100 by 50 logical screen gives a
    // width of 270 + 12 = 282.
    const int w = std::min(std::max(m_image->picture().ScreenW() + 4, 270) + edge, available.width());
    const int h = std::min(std::max(m_image->picture().ScreenH() + 4, 70) + edge + m_speedBar->sizeHint().height()
                               + m_sliderPanel->sizeHint().height(),
                           available.height());
    return {w, h};
}

void PreviewWindow::fitToImage() { setFixedSize(fittedSize()); }

void PreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refits once shown, when screen() refers to the screen the window is on.
    imageChanged();
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key != Qt::Key_F9 && key != Qt::Key_Escape && !enter)
        return QDialog::eventFilter(watched, event);
    // Accepting ShortcutOverride makes Qt deliver these keys as a KeyPress instead of triggering
    // shortcuts, and the KeyPress pass below then acts on them.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (key == Qt::Key_F9) {
        if (m_playBtn->isEnabled())
            play();
    } else if (key == Qt::Key_Escape) {
        // Escape first stops playback, and closes the dialog only when it is already stopped.
        if (m_image->animate())
            stop();
        else
            reject();
    } else if (m_playBtn->isEnabled()) {
        // Enter does what Play would: nothing for one frame or while playing.
        play();
    }
    // All three keys are consumed even when their action is disabled, so QDialog's own Escape and
    // Enter handling never runs.
    return true;
}
