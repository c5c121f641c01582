/*
 * Shows a colour as the background of a sunken frame; a left click opens the palette dialog and
 * applies its choice. setText stores the exact text it was given, so text() returns it unchanged,
 * while setColour drops that text, and text() then falls back to ColorToHtml.
 */
#include "editor/dialogs/common/colourswatch.h"

#include "editor/dialogs/common/htmlcolor.h"
#include "editor/dialogs/common/palettedialog.h"
#include "platform/ui/errorbox.h"

#include <QMouseEvent>

ColourSwatch::ColourSwatch(QWidget* parent, const char* name, const QColor& colour)
    : QFrame(parent)
{
    setObjectName(QString::fromLatin1(name));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    setMinimumSize(40, 20);
    setCursor(Qt::PointingHandCursor);
    show(colour);
}

// Only stores and paints the colour and emits nothing; both setters emit colourChanged after it.
void ColourSwatch::show(const QColor& colour)
{
    m_colour = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void ColourSwatch::setColour(const QColor& colour)
{
    m_text.reset();
    show(colour);
    emit colourChanged(colour);
}

void ColourSwatch::setText(const QString& text)
{
    show(fromColorValue(ParseHtmlColor(text)));
    // Stored after show, so text() hands back the given text rather than the parsed colour's HTML
    // form.
    m_text = text;
    emit colourChanged(m_colour);
}

QString ColourSwatch::text() const { return m_text ? *m_text : ColorToHtml(m_colour); }

void ColourSwatch::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Disabled swatches and buttons other than the left one take the click but do nothing; a
    // cancelled palette leaves the colour as it was.
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    runGuarded([this] {
        PaletteDialog palette(window());
        if (palette.run())
            setColour(fromColorValue(palette.color()));
    });
}
