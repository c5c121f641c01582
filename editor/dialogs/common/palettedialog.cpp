#include "editor/dialogs/common/palettedialog.h"

#include "editor/dialogs/common/htmlcolor.h"
#include "editor/services/glyphs.h"
#include "platform/core/datapaths.h"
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
    return {kColumns * (kCellWidth + kLine) + kLine, kRows * (kCellHeight + kLine) + kLine};
}

QRect PaletteGrid::cellRect(int slot)
{
    const int c = slot % kColumns, r = slot / kColumns;
    return {kLine + c * (kCellWidth + kLine), kLine + r * (kCellHeight + kLine), kCellWidth, kCellHeight};
}

int PaletteGrid::slotAt(const QPoint& p)
{
    if (p.x() < 0 || p.y() < 0)
        return -1;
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

namespace {
QPushButton* button(const QString& name, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}
} // namespace

PaletteDialog::PaletteDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("colorfrm"));
    setWindowTitle(QStringLiteral("Paleta kolorów:"));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    DrawGrid1 = new PaletteGrid(this);
    DrawGrid1->setColors(&m_palette.colors);

    Panel1 = new QLabel(QStringLiteral("RGB"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    Panel1->setMinimumSize(60, 40);

    Label1 = new QLabel(QStringLiteral("Kolor HEX:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("#000000"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setToolTip(QStringLiteral("Kolor w formacie akceptowanymn przez przeglądarki WWW"));
    Label2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);

    SpeedButton3 = button(QStringLiteral("SpeedButton3"), QStringLiteral("#..."), QStringLiteral("Wpisz kolor (zmienia zaznaczony)"), this);
    SpeedButton4 = button(QStringLiteral("SpeedButton4"), QStringLiteral("..."), QStringLiteral("Inny kolor (zmienia zaznaczony)..."), this);
    SpeedButton2 = button(QStringLiteral("SpeedButton2"), QStringLiteral("&Anuluj"), {}, this);
    SpeedButton1 = button(QStringLiteral("SpeedButton1"), QStringLiteral("&Wstaw"), {}, this);

    auto* side = new QVBoxLayout;
    side->addWidget(Panel1);
    side->addWidget(Label1);
    side->addWidget(Label2);
    auto* own = new QHBoxLayout;
    own->addWidget(SpeedButton3);
    own->addWidget(SpeedButton4);
    side->addLayout(own);
    side->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(DrawGrid1, 0, Qt::AlignTop);
    top->addLayout(side);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ComboBox1, 1);
    bottom->addWidget(SpeedButton1);
    bottom->addWidget(SpeedButton2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // From the palette box to "&Wstaw" beside it, as the eye reads the row.
    setTabOrder(ComboBox1, SpeedButton1);
    setTabOrder(SpeedButton1, SpeedButton2);
    setTabOrder(SpeedButton2, SpeedButton3);
    setTabOrder(SpeedButton3, SpeedButton4);

    // Black, like Label2's "#000000", until something is chosen.
    setChosen(0, QStringLiteral("#000000"));

    connectGuarded(ComboBox1, &QComboBox::textActivated, this, [this](const QString&) { ComboBox1Change(); });
    connectGuarded(DrawGrid1, &PaletteGrid::cellClicked, this, [this](int slot) { DrawGrid1Click(slot); });
    connectGuarded(DrawGrid1, &PaletteGrid::cellDoubleClicked, this, [this](int slot) { DrawGrid1DblClick(slot); });
    connectGuarded(SpeedButton1, &QPushButton::clicked, this, [this](bool) { SpeedButton1Click(); });
    connectGuarded(SpeedButton2, &QPushButton::clicked, this, [this](bool) { SpeedButton2Click(); });
    connectGuarded(SpeedButton3, &QPushButton::clicked, this, [this](bool) { SpeedButton3Click(); });
    connectGuarded(SpeedButton4, &QPushButton::clicked, this, [this](bool) { SpeedButton4Click(); });
}

QString PaletteDialog::htmlText() const { return Label2->text(); }

bool PaletteDialog::LoadPalette(const QString& path, QString* error)
{
    m_palette = PaletteFile::load(path);
    if (m_palette.recognised)
        setWindowTitle(QStringLiteral("Paleta: ") + m_palette.name);
    if (error)
        *error = m_palette.error;
    return m_palette.error.isEmpty();
}

void PaletteDialog::PaintPalette() { DrawGrid1->update(); }

bool PaletteDialog::run()
{
    SpeedButton1->setIcon(Glyphs::dialogButton(1));
    SpeedButton2->setIcon(Glyphs::dialogButton(2));
    ComboBox1->clear();
    ComboBox1->addItems(PaletteFile::names());
    QString error;
    if (!LoadPalette(PaletteFile::path(QString::fromLatin1(PaletteFile::kDefaultName)), &error))
        throw std::runtime_error(error.toStdString());
    PaintPalette();
    ComboBox1->setCurrentIndex(ComboBox1->findText(QString::fromLatin1(PaletteFile::kDefaultName)));
    DrawGrid1->setCurrent(0);
    m_selected = 0;
    return Modal::exec(this) == QDialog::Accepted;
}

void PaletteDialog::ComboBox1Change()
{
    const QString name = ComboBox1->currentText();
    if (SafeName(name))
        LoadPalette(PaletteFile::path(name));
    PaintPalette();
}

void PaletteDialog::setChosen(quint32 color, const QString& text)
{
    m_color = color;
    Label2->setText(text);
    const QColor c = fromColorValue(color);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, c);
    // By how bright the eye finds it: pure blue is dark, though half light.
    const int luma = (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
    pal.setColor(QPalette::WindowText, luma < 128 ? Qt::white : Qt::black);
    Panel1->setPalette(pal);
}

void PaletteDialog::DrawGrid1Click(int slot)
{
    m_selected = slot;
    const quint32 c = m_palette.colors[size_t(slot)];
    setChosen(c, ColorToHtml(c));
}

void PaletteDialog::DrawGrid1DblClick(int slot)
{
    DrawGrid1Click(slot);
    accept();
}

void PaletteDialog::SpeedButton1Click() { accept(); }

void PaletteDialog::SpeedButton2Click() { reject(); }

void PaletteDialog::SpeedButton3Click()
{
    const auto answer = Prompt::instance().inputText(this, QStringLiteral("Wpisz swój kolor:"),
                                                     QStringLiteral("Kolor HEX:"), Label2->text());
    if (!answer || answer->isEmpty())
        return;
    const quint32 c = ParseHtmlColor(*answer);
    m_palette.colors[size_t(m_selected)] = c;
    setChosen(c, *answer);
    PaintPalette();
}

void PaletteDialog::SpeedButton4Click()
{
    const auto chosen = Prompt::instance().color(this, QStringLiteral("Kolor"), fromColorValue(m_color));
    if (!chosen)
        return;
    const quint32 c = toColorValue(*chosen);
    m_palette.colors[size_t(m_selected)] = c;
    setChosen(c, ColorToHtml(c));
    PaintPalette();
}

void PaletteDialog::keyPressEvent(QKeyEvent* event)
{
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        PaintPalette();
}

std::optional<QString> PickHtmlColor(QWidget* parent)
{
    PaletteDialog dlg(parent);
    if (!dlg.run())
        return std::nullopt;
    return dlg.htmlText();
}
