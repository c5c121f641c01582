/*
 * Paints each toolbar glyph into a transparent 16×16 pixmap with plain QPainter calls on whole
 * pixels, and paints a separate 32×32 program icon. paint() picks the drawing for a Glyph and
 * shares helpers for the page, disk, arrow and triangle shapes. Each case sets its own pen and
 * brush. icon() makes a fresh painter every time, so no pen, brush or translation carries over
 * from one glyph to the next.
 */
#include "gifweave/toolbarglyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

namespace ToolbarGlyphs {

namespace {

void page(QPainter& p)
{
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // A sheet whose upper right corner is cut off diagonally from (10,1) to (13,4).
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
}

void disk(QPainter& p)
{
    p.setPen(Qt::black);
    p.setBrush(QColor(0, 0, 128));
    // A dark blue body with a white label at the top and a grey shutter at the bottom.
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(4, 9, 7, 5);
}

void arrow(QPainter& p, bool up)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    // A shaft 4 pixels wide (x 6 to 10) under a head that spans x 2 to 14; the down arrow is the
    // same outline turned downward.
    if (up)
        p.drawPolygon(QPolygon({QPoint(8, 1), QPoint(14, 8), QPoint(10, 8), QPoint(10, 14), QPoint(6, 14), QPoint(6, 8), QPoint(2, 8)}));
    else
        p.drawPolygon(QPolygon({QPoint(8, 14), QPoint(14, 7), QPoint(10, 7), QPoint(10, 1), QPoint(6, 1), QPoint(6, 7), QPoint(2, 7)}));
}

void triangle(QPainter& p, int left, bool right)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    // The triangle covers x left to left+6 and y 3 to 13 and points right or left. Callers set
    // several side by side by changing left, as Forward does with 2 and 7 before a bar at x 13.
    if (right)
        p.drawPolygon(QPolygon({QPoint(left, 3), QPoint(left + 6, 8), QPoint(left, 13)}));
    else
        p.drawPolygon(QPolygon({QPoint(left + 6, 3), QPoint(left, 8), QPoint(left + 6, 13)}));
}

void paint(QPainter& p, Glyph glyph)
{
    switch (glyph) {
    case Glyph::New:
        page(p);
        break;
    case Glyph::Open:
        p.setPen(Qt::black);
        p.setBrush(QColor(255, 255, 128));
        p.drawPolygon(QPolygon({QPoint(1, 4), QPoint(5, 4), QPoint(6, 5), QPoint(13, 5), QPoint(13, 13), QPoint(1, 13)}));
        p.setBrush(QColor(192, 160, 0));
        p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 13), QPoint(1, 13)}));
        break;
    case Glyph::Save:
        disk(p);
        break;
    case Glyph::SaveAs:
        disk(p);
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(9, 14, 15, 8);
        break;
    case Glyph::Insert:
        page(p);
        p.setPen(QPen(QColor(0, 128, 0), 2));
        p.drawLine(8, 5, 8, 12);
        p.drawLine(5, 8, 11, 8);
        break;
    case Glyph::Cut:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawLine(4, 1, 10, 10);
        p.drawLine(11, 1, 5, 10);
        p.drawEllipse(2, 10, 4, 4);
        p.drawEllipse(9, 10, 4, 4);
        break;
    case Glyph::Copy:
        page(p);
        // Shifts the second sheet 2 pixels left and 1 up, so it lands at (5,5) over the page; the
        // shift stays on this painter only.
        p.translate(-2, -1);
        p.setBrush(QColor(224, 224, 255));
        p.drawRect(7, 6, 8, 9);
        break;
    case Glyph::Paste:
        p.setPen(Qt::black);
        p.setBrush(QColor(160, 96, 32));
        p.drawRect(2, 2, 10, 12);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 8, 9);
        break;
    case Glyph::Delete:
        p.setPen(QPen(QColor(200, 0, 0), 3));
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
        break;
    case Glyph::Up:
        arrow(p, true);
        break;
    case Glyph::Down:
        arrow(p, false);
        break;
    case Glyph::Preview:
        p.setPen(Qt::black);
        p.setBrush(QColor(128, 128, 128));
        p.drawRect(1, 2, 13, 11);
        triangle(p, 5, true);
        break;
    case Glyph::Grayscale:
        for (int i = 0; i < 4; ++i) {
            // Four 3-pixel bands at x 1, 4, 7 and 10, with grey levels 0, 80, 160 and 240 from
            // left to right.
            p.fillRect(1 + i * 3, 2, 3, 12, QColor(i * 80, i * 80, i * 80));
        }
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 2, 12, 11);
        break;
    case Glyph::About:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 160));
        p.drawEllipse(1, 1, 13, 13);
        p.setPen(QPen(Qt::white, 2));
        p.drawPoint(8, 4);
        p.drawLine(8, 7, 8, 12);
        break;
    case Glyph::Play:
        triangle(p, 5, true);
        break;
    case Glyph::Stop:
        p.fillRect(4, 4, 8, 8, QColor(0, 0, 128));
        break;
    case Glyph::Rewind:
        p.fillRect(2, 3, 2, 10, QColor(0, 0, 128));
        // Two left-pointing triangles at x 4 and 9 after a bar at x 2 to 3, the mirror of Forward.
        triangle(p, 4, false);
        triangle(p, 9, false);
        break;
    case Glyph::Back:
        triangle(p, 5, false);
        break;
    case Glyph::Next:
        triangle(p, 5, true);
        break;
    case Glyph::Forward:
        triangle(p, 2, true);
        triangle(p, 7, true);
        p.fillRect(13, 3, 2, 10, QColor(0, 0, 128));
        break;
    case Glyph::Ok:
        p.setPen(QPen(QColor(0, 128, 0), 3));
        p.drawLine(2, 8, 6, 12);
        p.drawLine(6, 12, 14, 3);
        break;
    case Glyph::Cancel:
        p.setPen(QPen(QColor(200, 0, 0), 3));
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
        break;
    }
}

} // namespace

QIcon icon(Glyph glyph)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // With antialiasing off, the one-pixel lines stay on whole pixels at this small size.
    p.setRenderHint(QPainter::Antialiasing, false);
    paint(p, glyph);
    // The painter is ended before the pixmap goes into the icon, so every stroke is in it.
    p.end();
    return QIcon(pixmap);
}

QIcon programIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.fillRect(2, 4, 28, 24, Qt::black);
    // Seven white 2×2 squares along the top and the bottom of the black band, 4 pixels apart from
    // x 4 to x 28.
    for (int i = 0; i < 7; ++i) {
        p.fillRect(4 + i * 4, 6, 2, 2, Qt::white);
        p.fillRect(4 + i * 4, 24, 2, 2, Qt::white);
    }
    p.fillRect(5, 10, 9, 12, QColor(255, 128, 0));
    p.fillRect(18, 10, 9, 12, QColor(0, 128, 255));
    p.end();
    return QIcon(pixmap);
}

} // namespace ToolbarGlyphs
