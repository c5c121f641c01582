#include "pomrel/fontdialog.h"

#include "platform/ui/errorbox.h"
#include "platform/ui/prompt.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool isDialogKey(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Cancel) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Qt's font dialog laid into ours. On its own it would take Esc to hide
// itself and swallow Enter, and Enter in its family or style list (where a
// click in the family field puts the focus) would hide it; all belong to
// the dialog around it.
class EmbeddedFontDialog : public QFontDialog {
public:
    using QFontDialog::QFontDialog;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The list lets the key on to the dialogs around it.
        if (event->type() == QEvent::KeyPress && isDialogKey(static_cast<QKeyEvent*>(event)))
            return false;
        return QFontDialog::eventFilter(watched, event);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (isDialogKey(event)) {
            event->ignore();
            return;
        }
        QFontDialog::keyPressEvent(event);
    }
};

} // namespace

FontColorDialog::FontColorDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog1"));
    setWindowTitle(QStringLiteral("Czcionka"));

    m_fonts = new EmbeddedFontDialog(this);
    m_fonts->setObjectName(QStringLiteral("fonts"));
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_fonts->setSizeGripEnabled(false);

    auto* colorLabel = new QLabel(QStringLiteral("&Kolor:"));
    m_colorButton = new QPushButton;
    m_colorButton->setObjectName(QStringLiteral("colorbutton"));
    m_colorButton->setMinimumWidth(80);
    colorLabel->setBuddy(m_colorButton);
    connectGuarded(m_colorButton, &QPushButton::clicked, this, [this](bool) { chooseColor(); });

    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(m_colorButton);
    colorRow->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    setColor(m_color);
}

QFont FontColorDialog::currentFont() const { return m_fonts->currentFont(); }

void FontColorDialog::setCurrentFont(const QFont& font) { m_fonts->setCurrentFont(font); }

void FontColorDialog::setColor(const QColor& color)
{
    m_color = color;
    m_colorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
    m_colorButton->setToolTip(color.name().toUpper());
}

void FontColorDialog::chooseColor()
{
    if (const auto c = Prompt::instance().color(this, QStringLiteral("Kolor"), m_color))
        setColor(*c);
}
