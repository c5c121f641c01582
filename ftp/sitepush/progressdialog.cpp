/*
 * Shows the progress of an operation in a non-modal dialog whose values live in fields and reach
 * the label and bars at most once per kRefreshMs while it is visible. Each setter stores its value
 * and calls changed. changed refreshes at once when the dialog is hidden, has never refreshed, or
 * last refreshed at least kRefreshMs ago; otherwise it arms a single-shot timer. Sizes are 64-bit,
 * and range and position are divided by the same divisor. An event filter drops the bars' style
 * animation updates, and hiding the dialog emits closed.
 */
#include "ftp/sitepush/progressdialog.h"

#include "ftp/common/ftplog.h"
#include "platform/ui/errorbox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <climits>

namespace {
// Gives 1 when the size fits an int. Example: 3,000,000,000 / 2,147,483,647 is 1, plus 1 gives 2,
// so the range becomes 1,500,000,000.
qint64 scaleFor(qint64 maximum) { return maximum > INT_MAX ? maximum / INT_MAX + 1 : 1; }
} // namespace

ProgressDialog::ProgressDialog()
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("progres"));
    setWindowTitle(QStringLiteral("Postęp operacji:"));
    setModal(false);

    waitLabel = new QLabel(QStringLiteral("Czekaj, trwa wykonywanie operacji:"), this);
    waitLabel->setObjectName(QStringLiteral("Label1"));
    lineLabel = new QLabel(this);
    lineLabel->setObjectName(QStringLiteral("label2"));
    // Only our own markup becomes rich text; names in it arrive escaped.
    lineLabel->setTextFormat(Qt::RichText);
    lineLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    lineLabel->setMinimumWidth(360);
    lineLabel->setWordWrap(true);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    overallBar = new QProgressBar(this);
    overallBar->setObjectName(QStringLiteral("ProgressBar2"));
    // Starts hidden; in this file it is only ever hidden again.
    overallBar->hide();
    fileBar = new QProgressBar(this);
    fileBar->setObjectName(QStringLiteral("ProgressBar1"));
    fileBar->setRange(0, 100);
    fileBar->setValue(0);
    cancelButton = new QPushButton(QStringLiteral("&Anuluj"), this);
    cancelButton->setObjectName(QStringLiteral("Button1"));
    // The style moves stripes over a running bar, repainting it dozens of
    // times a second; they move with our refreshes instead.
    overallBar->installEventFilter(this);
    fileBar->installEventFilter(this);
    // Single-shot: changed arms it only when no refresh is due now and it is not already running,
    // so a burst of changes gives one refresh.
    m_refresh.setSingleShot(true);
    connect(&m_refresh, &QTimer::timeout, this, &ProgressDialog::refresh);
    connectGuarded(cancelButton, &QPushButton::clicked, this, [this](bool) { requestCancel(); });

    auto* text = new QVBoxLayout;
    text->addWidget(waitLabel);
    text->addWidget(lineLabel);
    text->addWidget(overallBar);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    layout->addWidget(fileBar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressDialog::setLine(const QString& markup)
{
    // An unchanged line costs nothing: the label is not marked dirty and no refresh is asked for.
    if (markup == m_markup)
        return;
    m_markup = markup;
    m_lineDirty = true;
    changed();
}

void ProgressDialog::setFileMaximum(qint64 maximum)
{
    m_fileScale = scaleFor(maximum);
    // A negative maximum gives the empty range 0 to 0.
    m_fileMaximum = int(qMax<qint64>(0, maximum) / m_fileScale);
    // A new file starts its bar at zero.
    m_fileValue = 0;
    changed();
}

void ProgressDialog::setFilePosition(qint64 position)
{
    // A bar ignores a value outside its range, so the position is capped at the stored maximum.
    m_fileValue = int(qMin<qint64>(position / m_fileScale, m_fileMaximum));
    changed();
}

void ProgressDialog::setOverallMaximum(qint64 maximum)
{
    m_overallScale = scaleFor(maximum);
    m_overallMaximum = int(qMax<qint64>(0, maximum) / m_overallScale);
    changed();
}

void ProgressDialog::setOverallPosition(qint64 position)
{
    m_overallValue = int(qMin<qint64>(position / m_overallScale, m_overallMaximum));
    changed();
}

void ProgressDialog::changed()
{
    // Example: a change 30 ms after a refresh arms the timer for 100 ms, so the controls catch up
    // at 130 ms, and changes in between only update the fields. While hidden, each change
    // refreshes at once, so the controls are current when the dialog is shown.
    if (!isVisible() || !m_sinceRefresh.isValid() || m_sinceRefresh.elapsed() >= kRefreshMs)
        refresh();
    else if (!m_refresh.isActive())
        m_refresh.start(kRefreshMs);
}

void ProgressDialog::refresh()
{
    // Stopping the timer keeps a direct refresh from being repeated by a pending timeout;
    // restarting the clock makes changed measure from this refresh.
    m_refresh.stop();
    m_sinceRefresh.start();
    // The HTML is rebuilt only when the line has changed since the last refresh.
    if (m_lineDirty) {
        lineLabel->setText(LogMarkup::toHtml(m_markup));
        m_lineDirty = false;
    }
    // The range is set only when it differs from the bar's current one.
    if (fileBar->maximum() != m_fileMaximum)
        fileBar->setRange(0, m_fileMaximum);
    fileBar->setValue(m_fileValue);
    if (overallBar->maximum() != m_overallMaximum)
        overallBar->setRange(0, m_overallMaximum);
    overallBar->setValue(m_overallValue);
}

bool ProgressDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true drops only the two bars' animation updates; every other event goes to the
    // base class.
    if (event->type() == QEvent::StyleAnimationUpdate && (watched == overallBar || watched == fileBar))
        return true;
    return QDialog::eventFilter(watched, event);
}

void ProgressDialog::requestCancel() { emit cancelRequested(); }

void ProgressDialog::hideEvent(QHideEvent* event)
{
    // Every way of closing ends here: hide the overall bar, let the main window in again.
    overallBar->hide();
    // closed goes out before the base handler runs.
    emit closed();
    QDialog::hideEvent(event);
}
