/*
 * Thin builders for dialog controls, most of them forwarding to DialogFields, and the ColourSwatch
 * widget. The swatch shows m_colour as its frame background. A text given through setText is kept
 * beside the colour and returned by text() until setColour, either called directly or after a
 * palette pick, drops it.
 */
#include "editor/dialogs/common/dialogwidgets.h"

#include "editor/dialogs/common/dialogfields.h"
#include "editor/dialogs/common/htmlcolor.h"
#include "editor/dialogs/common/palettedialog.h"
#include "platform/ui/errorbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>

namespace DialogWidgets {

QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum, int value, int step)
{
    return DialogFields::spinBox(parent, name, minimum, maximum, value, step);
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text)
{
    QLineEdit* e = DialogFields::lineEdit(parent, name);
    e->setText(text);
    return e;
}

QLabel* label(QWidget* parent, const QString& text, QWidget* buddy) { return DialogFields::label(parent, text, buddy); }

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption)
{
    return DialogFields::checkBox(parent, name, caption);
}

QComboBox* listCombo(QWidget* parent, const char* name, const QStringList& items)
{
    return DialogFields::choices(parent, name, items);
}

// Unlike listCombo, the first item stays current because addItems selects it on an empty combo, so
// items {"a","b"} show "a".
QComboBox* editableCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    return c;
}

QString startFolder(const QString& projectPath) { return projectPath.isEmpty() ? QDir::homePath() : projectPath; }

} // namespace DialogWidgets

ColourSwatch::ColourSwatch(QWidget* parent, const char* name, const QColor& colour)
    : QFrame(parent)
{
    setObjectName(QString::fromLatin1(name));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // Auto-fill paints the palette's Window colour as the background, which is how show() makes
    // the colour visible.
    setAutoFillBackground(true);
    setMinimumSize(40, 20);
    setCursor(Qt::PointingHandCursor);
    show(colour);
}

void ColourSwatch::show(const QColor& colour)
{
    m_colour = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void ColourSwatch::setColour(const QColor& colour)
{
    // Dropping the kept text makes text() report the new colour as "#RRGGBB".
    m_text.reset();
    show(colour);
    emit colourChanged(colour);
}

void ColourSwatch::setText(const QString& text)
{
    // The colour is shown first and the raw text is kept afterwards. An unreadable text such as
    // "red" shows black, ParseHtmlColor's fallback, yet text() still returns "red".
    show(fromColorValue(ParseHtmlColor(text)));
    m_text = text;
    emit colourChanged(m_colour);
}

QString ColourSwatch::text() const { return m_text ? *m_text : ColorToHtml(m_colour); }

void ColourSwatch::mousePressEvent(QMouseEvent* event)
{
    // The press is accepted even when disabled or not the left button, so it never reaches the
    // parent widget.
    event->accept();
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    runGuarded([this] {
        PaletteDialog palette(window());
        if (palette.run())
            setColour(fromColorValue(palette.color()));
    });
}
