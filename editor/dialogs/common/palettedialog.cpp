/*
 * Implements the palette picker. PaletteGrid draws the slot colours it is pointed at and turns
 * mouse clicks into slot numbers, while PaletteDialog owns the Palette whose colour array the grid
 * reads. Clicking a swatch makes it the selected slot and shows its colour in the preview and hex
 * label; typing or picking a colour overwrites the selected slot in memory and repaints. run has
 * to come before the dialog shows, since it fills the palette list and loads the default palette;
 * htmlText then gives the hex label's text.
 */
#include "editor/dialogs/common/palettedialog.h"

#include "editor/dialogs/common/dialogbutton.h"

#include "editor/dialogs/common/htmlcolor.h"
#include "editor/services/glyphs.h"
#include "platform/core/datapaths.h"
#include "platform/ui/cancelbutton.h"
#include "platform/ui/errorbox.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

PaletteGrid::PaletteGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawGrid1"));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

QSize PaletteGrid::sizeHint() const
{
    // Each cell takes its width plus one line, and one more line closes the far edge: 25 * (10 +
    // 1) + 1 = 276 wide, 10 * (20 + 1) + 1 = 211 high.
    return {kColumns * (kCellWidth + kLine) + kLine, kRows * (kCellHeight + kLine) + kLine};
}

QRect PaletteGrid::cellRect(int slot)
{
    // Slot 27 is column 2, row 1, so its cell starts at x = 1 + 2 * 11 = 23 and y = 1 + 1 * 21 =
    // 22.
    const int c = slot % kColumns, r = slot / kColumns;
    return {kLine + c * (kCellWidth + kLine), kLine + r * (kCellHeight + kLine), kCellWidth, kCellHeight};
}

int PaletteGrid::slotAt(const QPoint& p)
{
    // Negative points are turned away first because integer division rounds toward zero, which
    // would put a point just left of or above the grid into column or row 0.
    if (p.x() < 0 || p.y() < 0)
        return -1;
    // The line before each cell counts as part of it, so a click on a line still picks a slot: x =
    // 22 and x = 23 both give column 2, while the closing line at x = 275 gives column 25 and so
    // -1.
    const int c = p.x() / (kCellWidth + kLine), r = p.y() / (kCellHeight + kLine);
    if (c >= kColumns || r >= kRows)
        return -1;
    return r * kColumns + c;
}

void PaletteGrid::setCurrent(int slot)
{
    m_current = slot;
    update();
}

void PaletteGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int slot = 0; slot < Palette::kShown; ++slot) {
        // Before setColors every cell paints with value 0; only the first kShown slots are drawn,
        // and since slotAt never returns more than 249 the kept slots past them are never shown or
        // clicked.
        const quint32 value = m_colors ? (*m_colors)[size_t(slot)] : 0;
        p.fillRect(cellRect(slot), fromColorValue(value));
    }
    // The current cell, as a grid shows its focused cell.
    const QRect cur = cellRect(m_current).adjusted(-1, -1, 0, 0);
    p.setPen(QPen(palette().highlight().color(), 1));
    p.drawRect(cur);
}

void PaletteGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int slot = slotAt(event->position().toPoint());
    if (slot >= 0) {
        // The grid moves its own frame before telling the dialog, because the dialog's
        // swatchClicked only changes the dialog's state and never calls setCurrent.
        setCurrent(slot);
        emit cellClicked(slot);
    }
}

void PaletteGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int slot = slotAt(event->position().toPoint());
    if (slot >= 0)
        emit cellDoubleClicked(slot);
}

PaletteDialog::PaletteDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("colorfrm"));
    setWindowTitle(QStringLiteral("Paleta kolorów:"));

    m_paletteBox = new QComboBox(this);
    m_paletteBox->setObjectName(QStringLiteral("ComboBox1"));
    m_grid = new PaletteGrid(this);
    // The grid points into m_palette, which lives as long as the dialog; loadPalette assigns new
    // contents to the same member, so the pointer stays valid across palette changes.
    m_grid->setColors(&m_palette.colors);

    m_preview = new QLabel(QStringLiteral("RGB"), this);
    m_preview->setObjectName(QStringLiteral("Panel1"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::Panel);
    m_preview->setFrameShadow(QFrame::Sunken);
    m_preview->setAutoFillBackground(true);
    m_preview->setMinimumSize(60, 40);

    m_hexCaption = new QLabel(QStringLiteral("Kolor HEX:"), this);
    m_hexCaption->setObjectName(QStringLiteral("Label1"));
    m_hexText = new QLabel(QStringLiteral("#000000"), this);
    m_hexText->setObjectName(QStringLiteral("Label2"));
    m_hexText->setToolTip(QStringLiteral("Kolor w formacie akceptowanymn przez przeglądarki WWW"));
    m_hexText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = m_hexText->font();
    bold.setBold(true);
    m_hexText->setFont(bold);

    m_typeButton = dialogButton(QStringLiteral("SpeedButton3"), QStringLiteral("#..."), QStringLiteral("Wpisz kolor (zmienia zaznaczony)"), this);
    m_pickButton = dialogButton(QStringLiteral("SpeedButton4"), QStringLiteral("..."), QStringLiteral("Inny kolor (zmienia zaznaczony)..."), this);
    m_cancelButton = dialogButton(QStringLiteral("SpeedButton2"), QStringLiteral("&Anuluj"), {}, this);
    CancelButton::install(m_cancelButton);
    m_insertButton = dialogButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Wstaw"), {}, this);

    auto* side = new QVBoxLayout;
    side->addWidget(m_preview);
    side->addWidget(m_hexCaption);
    side->addWidget(m_hexText);
    auto* own = new QHBoxLayout;
    own->addWidget(m_typeButton);
    own->addWidget(m_pickButton);
    side->addLayout(own);
    side->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(m_grid, 0, Qt::AlignTop);
    top->addLayout(side);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_paletteBox, 1);
    bottom->addWidget(m_insertButton);
    bottom->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // From the palette box to "&Wstaw" beside it, as the eye reads the row.
    setTabOrder(m_paletteBox, m_insertButton);
    setTabOrder(m_insertButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_typeButton);
    setTabOrder(m_typeButton, m_pickButton);

    // Black, like m_hexText's "#000000", until something is chosen.
    setChosen(0, QStringLiteral("#000000"));

    connectGuarded(m_paletteBox, &QComboBox::textActivated, this, [this](const QString&) { paletteChosen(); });
    connectGuarded(m_grid, &PaletteGrid::cellClicked, this, [this](int slot) { swatchClicked(slot); });
    connectGuarded(m_grid, &PaletteGrid::cellDoubleClicked, this, [this](int slot) { swatchDoubleClicked(slot); });
    connectGuarded(m_insertButton, &QPushButton::clicked, this, [this](bool) { insertColour(); });
    connectGuarded(m_cancelButton, &QPushButton::clicked, this, [this](bool) { cancel(); });
    connectGuarded(m_typeButton, &QPushButton::clicked, this, [this](bool) { typeColour(); });
    connectGuarded(m_pickButton, &QPushButton::clicked, this, [this](bool) { pickColour(); });
}

QString PaletteDialog::htmlText() const { return m_hexText->text(); }

bool PaletteDialog::loadPalette(const QString& path, QString* error)
{
    // The whole palette is replaced, so after a failed load the slots hold only what was read
    // before the failure, the rest zero. A file without the magic line leaves error empty, so it
    // counts as success with every slot zero and the title unchanged.
    m_palette = PaletteFile::load(path);
    if (m_palette.recognised)
        setWindowTitle(QStringLiteral("Paleta: ") + m_palette.name);
    if (error)
        *error = m_palette.error;
    return m_palette.error.isEmpty();
}

void PaletteDialog::repaintGrid() { m_grid->update(); }

bool PaletteDialog::run()
{
    m_insertButton->setIcon(Glyphs::dialogButton(1));
    m_cancelButton->setIcon(Glyphs::dialogButton(2));
    m_paletteBox->clear();
    m_paletteBox->addItems(PaletteFile::names());
    QString error;
    // A failure throws before the modal loop starts, so the dialog never shows with a broken
    // default; PickHtmlColor lets the exception pass to its caller.
    if (!loadPalette(PaletteFile::path(QString::fromLatin1(PaletteFile::kDefaultName)), &error))
        throw std::runtime_error(error.toStdString());
    repaintGrid();
    // setCurrentIndex does not emit textActivated, so pointing the box at the default name here
    // does not load the palette a second time.
    m_paletteBox->setCurrentIndex(m_paletteBox->findText(QString::fromLatin1(PaletteFile::kDefaultName)));
    // Slot 0 becomes the target of typing and picking, while the preview and hex label keep their
    // last colour until a swatch is clicked.
    m_grid->setCurrent(0);
    m_selected = 0;
    return Modal::exec(this) == QDialog::Accepted;
}

void PaletteDialog::paletteChosen()
{
    const QString name = m_paletteBox->currentText();
    // A name SafeName rejects skips the load, and the grid repaints with the palette already held.
    if (SafeName(name))
        loadPalette(PaletteFile::path(name));
    repaintGrid();
}

void PaletteDialog::setChosen(quint32 color, const QString& text)
{
    m_color = color;
    m_hexText->setText(text);
    const QColor c = fromColorValue(color);
    QPalette pal = m_preview->palette();
    pal.setColor(QPalette::Window, c);
    // By how bright the eye finds it: pure blue is dark, though half light.
    const int luma = (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
    pal.setColor(QPalette::WindowText, luma < 128 ? Qt::white : Qt::black);
    m_preview->setPalette(pal);
}

void PaletteDialog::swatchClicked(int slot)
{
    m_selected = slot;
    const quint32 c = m_palette.colors[size_t(slot)];
    // The hex label takes ColorToHtml's text, so htmlText follows whichever came last: a clicked
    // swatch, a typed colour or a picked one.
    setChosen(c, ColorToHtml(c));
}

void PaletteDialog::swatchDoubleClicked(int slot)
{
    // The slot's colour is chosen before accepting, so htmlText reads it after run returns.
    swatchClicked(slot);
    accept();
}

void PaletteDialog::insertColour() { accept(); }

void PaletteDialog::cancel() { reject(); }

void PaletteDialog::typeColour()
{
    const auto answer = Prompt::instance().inputText(this, QStringLiteral("Wpisz swój kolor:"),
                                                     QStringLiteral("Kolor HEX:"), m_hexText->text());
    // Cancel or an empty answer changes nothing. Otherwise the text as typed, not a normalised
    // form, goes to the hex label and so to htmlText, and only the slot in memory changes; the
    // palette file is not written here.
    if (!answer || answer->isEmpty())
        return;
    const quint32 c = ParseHtmlColor(*answer);
    m_palette.colors[size_t(m_selected)] = c;
    setChosen(c, *answer);
    repaintGrid();
}

void PaletteDialog::pickColour()
{
    // The system colour dialog opens at the preview's colour; its answer replaces the selected
    // slot and is shown as ColorToHtml text.
    const auto chosen = Prompt::instance().color(this, QStringLiteral("Kolor"), fromColorValue(m_color));
    if (!chosen)
        return;
    const quint32 c = toColorValue(*chosen);
    m_palette.colors[size_t(m_selected)] = c;
    setChosen(c, ColorToHtml(c));
    repaintGrid();
}

void PaletteDialog::keyPressEvent(QKeyEvent* event)
{
    // Keys reach here only when the focused child passes them on; Enter then accepts with whatever
    // colour is chosen.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void PaletteDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The grid repaints each time the dialog becomes the active window again, such as when the
    // colour prompt closes.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        repaintGrid();
}

std::optional<QString> PickHtmlColor(QWidget* parent)
{
    // The dialog lives only for this call; an exception thrown by run leaves it with neither a
    // value nor nullopt.
    PaletteDialog dlg(parent);
    if (!dlg.run())
        return std::nullopt;
    return dlg.htmlText();
}
