/*
 * Builds a non-modal progress dialog with a label for the current line, a bar for the file, a
 * hidden bar for the whole operation and a cancel button whose click is passed on as a signal.
 * Sizes are 64-bit: each maximum setter picks a divisor that brings the range within an int. Each
 * position setter divides by that same divisor and caps the result at the bar's maximum. Hiding
 * the dialog, by any route, hides the overall bar and emits closed.
 */
#include "ftp/sitepush/op.h"

#include "ftp/common/ftplog.h"
#include "platform/ui/errorbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <climits>

namespace {
// Gives 1 when the size fits an int. Example: 5,000,000,000 / 2,147,483,647 is 2, plus 1 gives 3,
// so the range becomes 1,666,666,666.
qint64 scaleFor(qint64 maximum) { return maximum > INT_MAX ? maximum / INT_MAX + 1 : 1; }
} // namespace

Tprogres::Tprogres()
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("progres"));
    setWindowTitle(QStringLiteral("Postęp operacji:"));
    setModal(false);

    Label1 = new QLabel(QStringLiteral("Czekaj, trwa wykonywanie operacji:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    label2 = new QLabel(this);
    label2->setObjectName(QStringLiteral("label2"));
    // Only our own markup becomes rich text; names in it arrive escaped.
    label2->setTextFormat(Qt::RichText);
    label2->setTextInteractionFlags(Qt::NoTextInteraction);
    label2->setMinimumWidth(360);
    label2->setWordWrap(true);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    // Starts hidden; in this file the bar is only hidden, never shown.
    ProgressBar2->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // 0 to 100 until setFileMaximum sets the real range.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Button1 = new QPushButton(QStringLiteral("&Anuluj"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connectGuarded(Button1, &QPushButton::clicked, this, [this](bool) { Button1Click(); });

    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addWidget(label2);
    text->addWidget(ProgressBar2);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    layout->addWidget(ProgressBar1);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Tprogres::setLine(const QString& markup)
{
    m_markup = markup;
    // The raw markup is kept, and the label shows the HTML built from it.
    label2->setText(LogMarkup::toHtml(markup));
}

void Tprogres::setFileMaximum(qint64 maximum)
{
    m_fileScale = scaleFor(maximum);
    // A negative maximum gives the empty range 0 to 0.
    ProgressBar1->setRange(0, int(qMax<qint64>(0, maximum) / m_fileScale));
    ProgressBar1->setValue(0);
}

void Tprogres::setFilePosition(qint64 position)
{
    // A bar ignores a value outside its range, so a position past the stated size is capped and
    // leaves the bar full.
    ProgressBar1->setValue(int(qMin<qint64>(position / m_fileScale, ProgressBar1->maximum())));
}

void Tprogres::setOverallMaximum(qint64 maximum)
{
    m_overallScale = scaleFor(maximum);
    // Uses its own divisor, so the overall size and the file size scale independently.
    ProgressBar2->setRange(0, int(qMax<qint64>(0, maximum) / m_overallScale));
}

void Tprogres::setOverallPosition(qint64 position)
{
    // The same division and cap as the file bar, using the overall divisor.
    ProgressBar2->setValue(int(qMin<qint64>(position / m_overallScale, ProgressBar2->maximum())));
}

void Tprogres::Button1Click() { emit cancelRequested(); }

void Tprogres::hideEvent(QHideEvent* event)
{
    // Every way of closing ends here: hide the overall bar, let the main window in again.
    ProgressBar2->hide();
    // closed goes out before the base handler runs.
    emit closed();
    QDialog::hideEvent(event);
}
