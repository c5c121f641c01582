/*
 * Draws the program's command pictures with QPainter in a 16-unit square, so one drawing serves
 * any pixel size. A table built on first use maps each Glyph to a drawing function made from small
 * shape helpers. pixmap scales a painter to the requested size and runs that function, and icon
 * wraps a glyph in an icon engine that paints the 16, 24 or 32 pixel version only when it is first
 * asked for. dialogButton and diagramPicture draw small fixed sets chosen by index, the diagram
 * pictures on a larger grid of their own.
 */
#include "editor/services/glyphs.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

namespace Glyphs {

namespace {

using Draw = std::function<void(QPainter&)>;

// The shared palette; outlines and fills mostly use darker or lighter variants of these colours.
const QColor kInk(40, 40, 48);
const QColor kPaper(255, 255, 255);
const QColor kBlue(40, 90, 190);
const QColor kGreen(40, 150, 60);
const QColor kRed(200, 50, 40);
const QColor kYellow(240, 190, 50);
const QColor kOrange(230, 130, 30);
const QColor kPurple(120, 70, 170);
const QColor kTeal(20, 130, 140);

// Round caps and joins keep short thin strokes smooth once the 16-unit drawing is scaled up.
QPen pen(const QColor& c, qreal w = 1.0) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A sheet with its top-right corner folded: the outline runs to x+w-3, cuts diagonally 3 units
// down to the right edge, then goes down and back. The two extra lines draw the fold itself. The
// defaults give a 10 by 14 sheet at (3,1).
void page(QPainter& p, qreal x = 3, qreal y = 1, qreal w = 10, qreal h = 14)
{
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 3, y);
    path.lineTo(x + w, y + 3);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(pen(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(x + w - 3, y), QPointF(x + w - 3, y + 3));
    p.drawLine(QPointF(x + w - 3, y + 3), QPointF(x + w, y + 3));
}

void lines(QPainter& p, qreal x, qreal y, qreal w, int n, qreal step = 2.5, const QColor& c = QColor(120, 120, 130))
{
    p.setPen(pen(c, 1.0));
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(x, y + i * step), QPointF(x + w, y + i * step));
}

// A rounded label across the middle of the square. Its font shrinks with the text: 10 pixels for
// one character, 8 for two and 6 for three or more, so "CSS" or "php" still fits in the 15-unit
// width.
void badge(QPainter& p, const QString& text, const QColor& colour)
{
    p.setPen(pen(colour.darker(140), 0.8));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2.5, 2.5);
    // Qt substitutes another family when this one is not installed, so the exact letter shapes
    // depend on the system's fonts.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(text.size() <= 1 ? 10 : text.size() == 2 ? 8
                                                            : 6);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0.5, 2.5, 15, 11), Qt::AlignCenter, text);
}

// A single character filling the whole square at 14 pixels, with bold, italic and underline chosen
// by the flags.
void letter(QPainter& p, const QString& text, bool bold, bool italic, bool underline, const QColor& c = kInk)
{
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(14);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
}

// A white letter on a blue disc: the information and help signs.
void disc(QPainter& p, const QString& family, const QString& text)
{
    p.setPen(pen(kBlue.darker(140), 0.8));
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont f(family);
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, text);
}

// The back of the folder, with its tab, is drawn first; a lighter front flap then covers its lower
// part.
void folder(QPainter& p, const QColor& c = kYellow)
{
    p.setPen(pen(c.darker(160), 0.8));
    p.setBrush(c);
    QPainterPath path;
    path.moveTo(1, 4);
    path.lineTo(6, 4);
    path.lineTo(7.5, 5.5);
    path.lineTo(15, 5.5);
    path.lineTo(15, 14);
    path.lineTo(1, 14);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(c.lighter(125));
    p.drawRect(QRectF(1, 7.5, 14, 6.5));
}

// A floppy of side s at (x,y). Its white label spans 20 to 80 percent of the width near the top,
// and a grey shutter sits in the lower 40 percent.
void floppy(QPainter& p, qreal x, qreal y, qreal s)
{
    p.setPen(pen(kBlue.darker(160), 0.8));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(x, y, s, s), 1, 1);
    p.setBrush(kPaper);
    p.drawRect(QRectF(x + s * 0.2, y + s * 0.08, s * 0.6, s * 0.35));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(x + s * 0.25, y + s * 0.6, s * 0.5, s * 0.4));
}

// A 3 by 3 table. A non-negative row and column fill one cell, a row alone fills that whole row,
// and otherwise nothing is filled. captionBar moves the grid down to y=5 and shrinks it to 9 high,
// leaving room for a 3-unit orange bar. Example: row 1, column 1 without a bar fills x from
// 1.5+13/3, y from 2.5+11/3, one 13/3 by 11/3 cell.
void grid(QPainter& p, int highlightRow = -1, int highlightCol = -1, bool captionBar = false)
{
    const qreal x = 1.5, y = captionBar ? 5 : 2.5, w = 13, h = captionBar ? 9 : 11;
    if (captionBar) {
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        p.drawRect(QRectF(x, 1.5, w, 3));
    }
    p.setPen(pen(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(x, y, w, h));
    const int rows = 3, cols = 3;
    // The highlight is drawn before the inner grid lines, so the lines stay visible on top of it.
    p.setBrush(kYellow);
    p.setPen(Qt::NoPen);
    if (highlightRow >= 0 && highlightCol >= 0)
        p.drawRect(QRectF(x + highlightCol * w / cols, y + highlightRow * h / rows, w / cols, h / rows));
    else if (highlightRow >= 0)
        p.drawRect(QRectF(x, y + highlightRow * h / rows, w, h / rows));
    p.setPen(pen(kInk, 0.6));
    for (int i = 1; i < rows; ++i)
        p.drawLine(QPointF(x, y + i * h / rows), QPointF(x + w, y + i * h / rows));
    for (int i = 1; i < cols; ++i)
        p.drawLine(QPointF(x + i * w / cols, y), QPointF(x + i * w / cols, y + h));
}

// A window with a 2.5-unit title bar in the given colour. It leaves the pen at kInk 0.8, so the
// callers' following drawLine calls use that pen.
void window(QPainter& p, const QColor& title = kBlue)
{
    p.setPen(pen(kInk, 0.8));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(title);
    p.drawRect(QRectF(1.5, 2.5, 13, 2.5));
}

void align(QPainter& p, int mode)
{
    p.setPen(pen(kInk, 1.2));
    const qreal widths[] = {12, 8, 12, 6, 10};
    for (int i = 0; i < 5; ++i) {
        const qreal w = mode == 3 ? 12 : widths[i];
        qreal x = 2;
        if (mode == 1)
            x = 8 - w / 2;
        else if (mode == 2)
            x = 14 - w;
        p.drawLine(QPointF(x, 3 + i * 2.5), QPointF(x + w, 3 + i * 2.5));
    }
}

// The tick's points are fixed in the 16-unit square, so callers move or shrink it by transforming
// the painter first, as Verify does.
void check(QPainter& p, const QColor& c = kGreen, qreal w = 2.2)
{
    p.setPen(pen(c, w));
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
}

void cross(QPainter& p)
{
    p.setPen(pen(kRed, 2.2));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

void bolt(QPainter& p, const QColor& c)
{
    p.setPen(pen(c.darker(150), 0.6));
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(9, 1), QPointF(3, 9), QPointF(7.5, 9), QPointF(6, 15), QPointF(13, 6),
                             QPointF(8.5, 6), QPointF(10.5, 1)}));
}

// A thick arrow along the middle, pointing right (or left).
void arrow(QPainter& p, const QColor& c, bool left = false)
{
    // Mirroring maps each x to 16-x about the square's centre, so the tip at x=14 becomes x=2 for
    // the left arrow.
    QPolygonF shape({QPointF(2, 6), QPointF(8, 6), QPointF(8, 2.5), QPointF(14, 8), QPointF(8, 13.5),
                     QPointF(8, 10), QPointF(2, 10)});
    if (left)
        for (QPointF& point : shape)
            point.setX(16 - point.x());
    p.setPen(pen(c.darker(150), 0.8));
    p.setBrush(c);
    p.drawPolygon(shape);
}

// Each glyph's drawing, indexed by the glyph.
const std::array<Draw, glyphCount>& table()
{
    // Built once on the first call. Rows are (glyph, drawing) pairs, so their order need not
    // follow the enum. A glyph with no row keeps an empty function, which pixmap reports as no
    // picture, and a glyph listed twice ends up with its later row.
    static const std::array<Draw, glyphCount> t = [] {
        const std::pair<Glyph, Draw> drawings[] = {
            {Glyph::New, [](QPainter& p) {
                 page(p);
                 p.setPen(Qt::NoPen);
                 p.setBrush(kYellow);
                 // A yellow dot on the sheet's lower-right corner.
                 p.drawEllipse(QRectF(9, 9, 6, 6));
             }},
            {Glyph::Open, [](QPainter& p) { folder(p); }},
            {Glyph::Save, [](QPainter& p) { floppy(p, 1.5, 1.5, 13); }},
            {Glyph::SaveAll, [](QPainter& p) {
                 // The second, offset floppy is drawn after the first, so it covers the first
                 // one's lower-right part.
                 floppy(p, 0.5, 0.5, 10);
                 floppy(p, 5.5, 5.5, 10);
             }},
            {Glyph::Print, [](QPainter& p) {
                 // The paper comes first, then the printer body over its lower part, then the
                 // output sheet in front.
                 page(p, 4, 1, 8, 6);
                 p.setPen(pen(kInk, 0.8));
                 p.setBrush(QColor(180, 180, 190));
                 p.drawRoundedRect(QRectF(1, 6, 14, 6), 1, 1);
                 p.setBrush(kPaper);
                 p.drawRect(QRectF(4, 10, 8, 5));
             }},
            {Glyph::Copy, [](QPainter& p) {
                 // The later page partly covers the earlier one, giving the stacked copy.
                 page(p, 1, 1, 9, 11);
                 page(p, 6, 4, 9, 11);
             }},
            {Glyph::Cut, [](QPainter& p) {
                 // The blades cross above the rings; the rings use no brush, so they stay hollow.
                 p.setPen(pen(kInk, 1.1));
                 p.drawLine(QPointF(5, 1), QPointF(10.5, 10));
                 p.drawLine(QPointF(11, 1), QPointF(5.5, 10));
                 p.setPen(pen(kRed, 1.4));
                 p.setBrush(Qt::NoBrush);
                 p.drawEllipse(QRectF(2, 9.5, 4.5, 4.5));
                 p.drawEllipse(QRectF(9.5, 9.5, 4.5, 4.5));
             }},
            {Glyph::Paste, [](QPainter& p) {
                 // The board is drawn first, then the clip over its top edge, then a page over its
                 // right side.
                 p.setPen(pen(kOrange.darker(160), 0.8));
                 p.setBrush(kOrange);
                 p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12.5), 1, 1);
                 p.setBrush(QColor(170, 170, 180));
                 p.drawRect(QRectF(4, 1, 5, 3));
                 page(p, 7, 6, 8, 9.5);
             }},
            {Glyph::Start, [](QPainter& p) {
                 page(p);
                 p.setPen(Qt::NoPen);
                 p.setBrush(kGreen);
                 p.drawPolygon(QPolygonF({QPointF(6, 6), QPointF(12, 9.5), QPointF(6, 13)}));
             }},
            {Glyph::Body, [](QPainter& p) { badge(p, QStringLiteral("BD"), kBlue); }},
            {Glyph::Meta, [](QPainter& p) { badge(p, QStringLiteral("M"), kTeal); }},
            {Glyph::Image, [](QPainter& p) {
                 p.setPen(pen(kInk, 0.8));
                 p.setBrush(QColor(170, 210, 250));
                 p.drawRect(QRectF(1.5, 2.5, 13, 11));
                 p.setPen(Qt::NoPen);
                 p.setBrush(kGreen);
                 p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(7, 7), QPointF(10, 10), QPointF(12, 8.5),
                                          QPointF(14, 13)}));
                 p.setBrush(kYellow);
                 p.drawEllipse(QRectF(10, 4, 3, 3));
             }},
            {Glyph::Link, [](QPainter& p) {
                 p.setBrush(Qt::NoBrush);
                 p.setPen(pen(kBlue, 1.6));
                 p.drawRoundedRect(QRectF(1.5, 5, 7.5, 5), 2.5, 2.5);
                 p.drawRoundedRect(QRectF(7, 6, 7.5, 5), 2.5, 2.5);
             }},
            {Glyph::Comment, [](QPainter& p) {
                 p.setPen(pen(kInk, 0.8));
                 p.setBrush(QColor(255, 250, 200));
                 QPainterPath path;
                 // The tail is added to the bubble as a separate subpath, and simplified merges
                 // the overlapping subpaths into one outline so the tail joins the bubble without
                 // an inner edge.
                 path.addRoundedRect(QRectF(1, 1.5, 14, 9.5), 2, 2);
                 path.moveTo(4, 11);
                 path.lineTo(4, 14.5);
                 path.lineTo(8, 11);
                 p.drawPath(path.simplified());
                 QFont f(QStringLiteral("DejaVu Sans"));
                 f.setPixelSize(7);
                 f.setBold(true);
                 p.setFont(f);
                 p.setPen(kInk);
                 p.drawText(QRectF(1, 1.5, 14, 9.5), Qt::AlignCenter, QStringLiteral("<!"));
             }},
            {Glyph::Css, [](QPainter& p) { badge(p, QStringLiteral("CSS"), kPurple); }},
            {Glyph::Style, [](QPainter& p) {
                 badge(p, QStringLiteral("st"), kPurple.lighter(130));
             }},
            {Glyph::CssProperty, [](QPainter& p) {
                 // A CSS property of the style editor's tree: a small purple diamond.
                 p.setPen(pen(kPurple.darker(140), 0.8));
                 p.setBrush(kPurple.lighter(120));
                 p.drawPolygon(QPolygonF({QPointF(8, 2.5), QPointF(13.5, 8), QPointF(8, 13.5), QPointF(2.5, 8)}));
             }},
            {Glyph::Font, [](QPainter& p) {
                 letter(p, QStringLiteral("A"), true, false, false, kInk);
                 p.setPen(pen(kRed, 2));
                 // A red bar under the letter, like the colour strip of a font button.
                 p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5));
             }},
            {Glyph::Marquee, [](QPainter& p) {
                 lines(p, 5, 5, 9, 3, 3);
                 p.setPen(pen(kBlue, 1.4));
                 p.drawLine(QPointF(1.5, 8), QPointF(5, 8));
                 // A short arrow pointing left at the start of the middle line.
                 p.drawPolyline(QPolygonF({QPointF(3.5, 6), QPointF(1.5, 8), QPointF(3.5, 10)}));
             }},
            {Glyph::Bold, [](QPainter& p) { letter(p, QStringLiteral("B"), true, false, false); }},
            {Glyph::Italic, [](QPainter& p) { letter(p, QStringLiteral("I"), false, true, false); }},
            {Glyph::Underline, [](QPainter& p) { letter(p, QStringLiteral("U"), false, false, true); }},
            {Glyph::Paragraph, [](QPainter& p) { letter(p, QStringLiteral("¶"), true, false, false, kBlue); }},
            {Glyph::AlignLeft, [](QPainter& p) { align(p, 0); }},
            {Glyph::AlignCenter, [](QPainter& p) { align(p, 1); }},
            {Glyph::AlignRight, [](QPainter& p) { align(p, 2); }},
            {Glyph::Justify, [](QPainter& p) { align(p, 3); }},
            {Glyph::LineBreak, [](QPainter& p) { badge(p, QStringLiteral("BR"), kTeal); }},
            {Glyph::NonBreakingSpace, [](QPainter& p) {
                 p.setPen(pen(kInk, 1.4));
                 // An open bracket drawn under where a space would be.
                 p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(2, 12), QPointF(14, 12), QPointF(14, 8)}));
             }},
            {Glyph::Projects, [](QPainter& p) {
                 folder(p, QColor(120, 170, 230));
                 p.setPen(pen(kInk, 0.8));
                 p.drawLine(QPointF(4, 10), QPointF(12, 10));
                 p.drawLine(QPointF(4, 12), QPointF(10, 12));
             }},
            {Glyph::Verify, [](QPainter& p) {
                 p.setBrush(Qt::NoBrush);
                 p.setPen(pen(kBlue, 1.4));
                 p.drawRoundedRect(QRectF(1, 2, 6.5, 4.5), 2, 2);
                 p.drawRoundedRect(QRectF(5.5, 3, 6.5, 4.5), 2, 2);
                 // Translate and then scale map a tick point (x,y) to (0.8x+3, 0.8y+4); the tick's
                 // end at (13,4) lands at (13.4,7.2), over the lower link.
                 p.translate(3, 4);
                 p.scale(0.8, 0.8);
                 check(p);
             }},
            {Glyph::Dock, [](QPainter& p) {
                 // An arrow down onto the bottom edge.
                 p.setBrush(Qt::NoBrush);
                 p.setPen(pen(kInk, 1.2));
                 // The shaft and an open arrowhead end at y=10, just above the blue bar at y=12.
                 p.drawLine(QPointF(8, 2), QPointF(8, 10));
                 p.drawPolyline(QPolygonF({QPointF(5, 7), QPointF(8, 10), QPointF(11, 7)}));
                 p.setPen(Qt::NoPen);
                 p.setBrush(kBlue);
                 p.drawRect(QRectF(2, 12, 12, 2));
             }},
            {Glyph::DocumentInfo, [](QPainter& p) { disc(p, QStringLiteral("DejaVu Serif"), QStringLiteral("i")); }},
            {Glyph::Validate, [](QPainter& p) {
                 page(p);
                 check(p);
             }},
            {Glyph::QuickTable, [](QPainter& p) {
                 grid(p);
                 // Scale and then translate map a bolt point (x,y) to (0.6(x+12), 0.6(y+10)), so
                 // (9,1) lands at (12.6,6.6) and (6,15) at (10.8,15): a small bolt in the table's
                 // lower-right corner.
                 p.scale(0.6, 0.6);
                 p.translate(12, 10);
                 bolt(p, kYellow);
             }},
            {Glyph::TableEditor, [](QPainter& p) {
                 grid(p);
                 p.setPen(pen(kOrange.darker(130), 2.4));
                 // A thick diagonal stroke across the grid, like a pencil.
                 p.drawLine(QPointF(7, 13), QPointF(14, 6));
             }},
            {Glyph::Table, [](QPainter& p) { grid(p); }},
            {Glyph::TableCaption, [](QPainter& p) { grid(p, -1, -1, true); }},
            {Glyph::TableCell, [](QPainter& p) { grid(p, 1, 1); }},
            {Glyph::TableRow, [](QPainter& p) { grid(p, 1); }},
            {Glyph::FrameWizard, [](QPainter& p) {
                 window(p);
                 p.drawLine(QPointF(6, 5), QPointF(6, 13.5));
                 // As in QuickTable, but with a 0.55 scale and (12,11) shift: (9,1) lands at
                 // (11.55,6.6) and (6,15) at (9.9,14.3).
                 p.scale(0.55, 0.55);
                 p.translate(12, 11);
                 bolt(p, kYellow);
             }},
            {Glyph::Frameset, [](QPainter& p) {
                 window(p);
                 p.drawLine(QPointF(6, 5), QPointF(6, 13.5));
                 // A vertical split at x=6 with the right side split again at y=9, giving three
                 // panes.
                 p.drawLine(QPointF(6, 9), QPointF(14.5, 9));
             }},
            {Glyph::Frame, [](QPainter& p) {
                 window(p);
                 p.setBrush(kYellow);
                 // The yellow pane fills the area right of x=6 and below the title bar.
                 p.drawRect(QRectF(6, 5, 8.5, 8.5));
             }},
            {Glyph::InlineFrame, [](QPainter& p) {
                 window(p);
                 p.setBrush(kYellow);
                 p.drawRect(QRectF(5, 7, 6, 4.5));
             }},
            {Glyph::Form, [](QPainter& p) {
                 window(p, kGreen);
                 p.setPen(pen(kInk, 0.7));
                 p.setBrush(kPaper);
                 p.drawRect(QRectF(4, 6.5, 8, 2.5));
                 p.setBrush(QColor(200, 200, 210));
                 // A white text field and a grey button below it.
                 p.drawRect(QRectF(7, 10.5, 5, 2));
             }},
            {Glyph::TextArea, [](QPainter& p) {
                 p.setPen(pen(kInk, 0.8));
                 p.setBrush(kPaper);
                 p.drawRect(QRectF(1.5, 2.5, 13, 11));
                 lines(p, 3.5, 5, 9, 3, 2.8);
             }},
            {Glyph::Select, [](QPainter& p) {
                 p.setPen(pen(kInk, 0.8));
                 p.setBrush(kPaper);
                 p.drawRect(QRectF(1.5, 5, 13, 6));
                 p.setBrush(QColor(200, 200, 210));
                 p.drawRect(QRectF(9.5, 5, 5, 6));
                 p.setPen(Qt::NoPen);
                 p.setBrush(kInk);
                 p.drawPolygon(QPolygonF({QPointF(10.5, 7), QPointF(13.5, 7), QPointF(12, 9)}));
             }},
            {Glyph::List, [](QPainter& p) {
                 p.setPen(Qt::NoPen);
                 p.setBrush(kBlue);
                 for (int i = 0; i < 3; ++i)
                     p.drawEllipse(QRectF(1.5, 2.5 + i * 4.5, 2.5, 2.5));
                 lines(p, 6, 3.75, 8.5, 3, 4.5, kInk);
             }},
            {Glyph::Script, [](QPainter& p) { badge(p, QStringLiteral("JS"), kOrange); }},
            {Glyph::WindowOpen, [](QPainter& p) {
                 window(p);
                 p.setPen(pen(kGreen, 1.6));
                 p.drawLine(QPointF(5, 12), QPointF(11, 7));
                 p.drawPolyline(QPolygonF({QPointF(8, 7), QPointF(11, 7), QPointF(11, 10)}));
             }},
            {Glyph::ScriptDialogs, [](QPainter& p) {
                 window(p, kOrange);
                 // The letter is drawn over the whole square, so it sits on top of the window.
                 letter(p, QStringLiteral("!"), true, false, false, kRed);
             }},
            {Glyph::ScriptElements, [](QPainter& p) { badge(p, QStringLiteral("{}"), kOrange.darker(115)); }},
            {Glyph::FastScripts, [](QPainter& p) { bolt(p, kOrange); }},
            {Glyph::Sound, [](QPainter& p) {
                 p.setPen(pen(kInk, 1.2));
                 p.drawLine(QPointF(6.5, 12), QPointF(6.5, 2.5));
                 p.drawLine(QPointF(13.5, 10.5), QPointF(13.5, 1.5));
                 p.setPen(pen(kInk, 2));
                 // The thick beam joins the tops of the two stems, drawn before the note heads at
                 // their feet.
                 p.drawLine(QPointF(6.5, 2.5), QPointF(13.5, 1.5));
                 p.setPen(Qt::NoPen);
                 p.setBrush(kInk);
                 p.drawEllipse(QRectF(2.5, 10, 4.5, 3.5));
                 p.drawEllipse(QRectF(9.5, 8.5, 4.5, 3.5));
             }},
            {Glyph::Flash, [](QPainter& p) { bolt(p, kRed); }},
            {Glyph::HorizontalRule, [](QPainter& p) {
                 lines(p, 2, 3.5, 12, 1);
                 p.setPen(pen(kInk, 2.2));
                 p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
                 lines(p, 2, 12.5, 12, 1);
             }},
            {Glyph::Applet, [](QPainter& p) {
                 p.setPen(pen(QColor(120, 70, 40), 0.9));
                 p.setBrush(QColor(240, 235, 225));
                 p.drawRoundedRect(QRectF(3, 6, 8, 8), 1.5, 1.5);
                 p.setBrush(Qt::NoBrush);
                 // drawArc takes sixteenths of a degree: starting at -90 and spanning 180 draws
                 // the right half of the circle, the mug's handle.
                 p.drawArc(QRectF(9, 7.5, 4.5, 4.5), -90 * 16, 180 * 16);
                 p.setPen(pen(QColor(160, 160, 170), 0.9));
                 p.drawLine(QPointF(5.5, 1.5), QPointF(5.5, 4.5));
                 p.drawLine(QPointF(8.5, 1.5), QPointF(8.5, 4.5));
             }},
            {Glyph::PhpFunctions, [](QPainter& p) { badge(p, QStringLiteral("f()"), kPurple.darker(110)); }},
            {Glyph::Sql, [](QPainter& p) {
                 p.setPen(pen(kTeal.darker(150), 0.8));
                 p.setBrush(kTeal);
                 // A cylinder: the body, then its rounded bottom without a pen, then a lighter top
                 // ellipse over the upper edge.
                 p.drawRect(QRectF(2.5, 4, 11, 9));
                 p.setPen(Qt::NoPen);
                 p.drawEllipse(QRectF(2.5, 11, 11, 4));
                 p.setPen(pen(kTeal.darker(150), 0.8));
                 p.setBrush(kTeal.lighter(140));
                 p.drawEllipse(QRectF(2.5, 2, 11, 4));
             }},
            {Glyph::Php, [](QPainter& p) { badge(p, QStringLiteral("php"), QColor(110, 120, 180)); }},
            // The new-document dialog's template and generator pictures.
            {Glyph::Template, [](QPainter& p) {
                 // A page whose shared head and foot are coloured.
                 page(p, 2.5, 1, 11, 14);
                 p.setPen(Qt::NoPen);
                 p.setBrush(kBlue);
                 p.drawRect(QRectF(4, 4, 8, 2.2));
                 p.setBrush(kGreen);
                 p.drawRect(QRectF(4, 11.8, 8, 1.8));
                 lines(p, 4.5, 7.8, 7, 2, 2);
             }},
            {Glyph::QuickStart, [](QPainter& p) {
                 page(p);
                 bolt(p, kOrange);
             }},
            {Glyph::AnimatedGif, [](QPainter& p) {
                 // Three frames of a film strip.
                 p.setPen(pen(kInk, 0.8));
                 p.setBrush(QColor(60, 60, 70));
                 p.drawRect(QRectF(0.5, 3.5, 15, 9));
                 const QColor frames[] = {kRed, kYellow, kGreen};
                 for (int i = 0; i < 3; ++i) {
                     p.setPen(Qt::NoPen);
                     p.setBrush(kPaper);
                     p.drawRect(QRectF(1.5 + i * 5, 5, 3.8, 6));
                     p.setBrush(frames[i]);
                     // Each frame's dot moves a little further right and down, so the three frames
                     // suggest motion.
                     p.drawEllipse(QRectF(2 + i * 5 + 0.3 * i, 6.5 + i * 0.6, 2.4, 2.4));
                 }
             }},
            // The row buttons beside the dialogs' lists.
            {Glyph::Add, [](QPainter& p) {
                 p.setPen(pen(kGreen.darker(140), 0.8));
                 p.setBrush(kGreen);
                 // A plus sign drawn as one twelve-point outline, so its border has no inner
                 // seams.
                 p.drawPolygon(QPolygonF({QPointF(6.5, 2), QPointF(9.5, 2), QPointF(9.5, 6.5), QPointF(14, 6.5),
                                          QPointF(14, 9.5), QPointF(9.5, 9.5), QPointF(9.5, 14), QPointF(6.5, 14),
                                          QPointF(6.5, 9.5), QPointF(2, 9.5), QPointF(2, 6.5), QPointF(6.5, 6.5)}));
             }},
            {Glyph::Delete, [](QPainter& p) {
                 p.setPen(pen(kRed.darker(140), 0.8));
                 p.setBrush(kRed);
                 p.drawRect(QRectF(2, 6.5, 12, 3));
             }},
            {Glyph::Clear, [](QPainter& p) {
                 // A list crossed out.
                 p.setPen(pen(kInk, 0.8));
                 p.setBrush(kPaper);
                 p.drawRect(QRectF(1.5, 1.5, 11, 13));
                 lines(p, 3.5, 4.5, 7, 4, 2.5);
                 p.setPen(pen(kRed, 2));
                 p.drawLine(QPointF(8, 8), QPointF(14.5, 14.5));
                 p.drawLine(QPointF(14.5, 8), QPointF(8, 14.5));
             }},
            {Glyph::Sort, [](QPainter& p) {
                 QFont f(QStringLiteral("DejaVu Sans"));
                 f.setPixelSize(7);
                 f.setBold(true);
                 p.setFont(f);
                 p.setPen(kInk);
                 p.drawText(QRectF(0.5, 0, 8, 8), Qt::AlignCenter, QStringLiteral("A"));
                 p.drawText(QRectF(0.5, 8, 8, 8), Qt::AlignCenter, QStringLiteral("Z"));
                 p.setPen(pen(kBlue, 1.4));
                 p.drawLine(QPointF(12, 2), QPointF(12, 13.5));
                 p.drawPolyline(QPolygonF({QPointF(9.5, 11), QPointF(12, 13.5), QPointF(14.5, 11)}));
             }},
            // The preview's browser buttons.
            {Glyph::Go, [](QPainter& p) {
                 p.setPen(pen(kGreen.darker(150), 0.8));
                 p.setBrush(kGreen);
                 p.drawEllipse(QRectF(1, 1, 14, 14));
                 p.setPen(Qt::NoPen);
                 p.setBrush(Qt::white);
                 p.drawPolygon(QPolygonF({QPointF(6, 4.5), QPointF(11.5, 8), QPointF(6, 11.5)}));
             }},
            {Glyph::Back, [](QPainter& p) { arrow(p, kBlue, true); }},
            {Glyph::Forward, [](QPainter& p) { arrow(p, kBlue); }},
            {Glyph::Reload, [](QPainter& p) {
                 p.setBrush(Qt::NoBrush);
                 p.setPen(pen(kGreen.darker(120), 2));
                 // A 280-degree arc starting at 60 degrees leaves a gap at the top, where the
                 // arrowhead is drawn.
                 p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
                 p.setPen(Qt::NoPen);
                 p.setBrush(kGreen.darker(120));
                 p.drawPolygon(QPolygonF({QPointF(8.5, 0.5), QPointF(12.5, 3.5), QPointF(8.5, 6.5)}));
             }},
            {Glyph::Stop, [](QPainter& p) {
                 p.setPen(pen(kRed.darker(150), 0.8));
                 p.setBrush(kRed);
                 // A regular octagon inside the square, with a white bar across its middle.
                 p.drawPolygon(QPolygonF({QPointF(5.5, 1.5), QPointF(10.5, 1.5), QPointF(14.5, 5.5), QPointF(14.5, 10.5),
                                          QPointF(10.5, 14.5), QPointF(5.5, 14.5), QPointF(1.5, 10.5), QPointF(1.5, 5.5)}));
                 p.setPen(pen(Qt::white, 1.6));
                 p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
             }},
            // The four dialog glyphs.
            {Glyph::Ok, [](QPainter& p) { check(p); }},
            {Glyph::Cancel, [](QPainter& p) { cross(p); }},
            {Glyph::Attributes, [](QPainter& p) {
                 // A tag with a name=value pair inside.
                 p.setPen(pen(kBlue, 1.2));
                 // Angle brackets at both sides, with the text between them.
                 p.drawPolyline(QPolygonF({QPointF(4, 3), QPointF(0.8, 8), QPointF(4, 13)}));
                 p.drawPolyline(QPolygonF({QPointF(12, 3), QPointF(15.2, 8), QPointF(12, 13)}));
                 QFont f(QStringLiteral("DejaVu Sans"));
                 f.setPixelSize(8);
                 f.setBold(true);
                 p.setFont(f);
                 p.setPen(kInk);
                 p.drawText(QRectF(3, 2, 10, 12), Qt::AlignCenter, QStringLiteral("a="));
             }},
            {Glyph::Help, [](QPainter& p) { disc(p, QStringLiteral("DejaVu Sans"), QStringLiteral("?")); }},
        };
        // Slots for glyphs with no row stay default-constructed and empty.
        std::array<Draw, glyphCount> byGlyph;
        for (const auto& [glyph, draw] : drawings)
            byGlyph[std::size_t(glyph)] = draw;
        return byGlyph;
    }();
    return t;
}

} // namespace

QPixmap pixmap(Glyph glyph, int size)
{
    if (std::size_t(glyph) >= std::size_t(glyphCount) || !table()[std::size_t(glyph)])
        return {};
    const Draw& draw = table()[std::size_t(glyph)];
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    return pm;
}

namespace {

// The sizes the lazy engine offers, in ascending order; painted's search depends on that order.
const int kIconSizes[] = {16, 24, 32};

// Gives LazyGlyph a way to call the free pixmap function, which its own pixmap member hides inside
// the class.
QPixmap paintedSize(Glyph glyph, int size) { return pixmap(glyph, size); }

// Paints a command's picture when it is first shown, and only in the size
// asked for: the program makes some two hundred at start-up, most of them
// for menus not yet opened, and a toolbar shows only the smallest. It
// answers as the icon made of the three sizes does: a size is served by the
// smallest picture at least as large, or else by the largest.
class LazyGlyph : public QIconEngine {
public:
    explicit LazyGlyph(Glyph glyph)
        : m_glyph(glyph)
    {
    }

    // The rect is multiplied by the device pixel ratio, so a 16 by 16 rect on a ratio-2 screen
    // asks for 32 by 32 and gets the 32-pixel picture.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painted(rect.size() * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Paints the serving size if needed, then lets the icon pick and scale among the painted
        // pixmaps.
        return painted(size).pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return painted(size).pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Asking for the actual size also triggers painting of the size that serves it.
        return painted(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        // Only the normal, unchecked look reports the three sizes; every other mode and state
        // combination reports none.
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int size : kIconSizes)
                sizes.append(QSize(size, size));
        return sizes;
    }
    // The engine reports not-null even before anything is painted, so the icon is treated as
    // non-empty from the start.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("KestruneGlyph"); }
    QIconEngine* clone() const override
    {
        // The copy gets the painted icon and the flags, so the clone knows which sizes already
        // have pixmaps and does not add them again.
        auto* copy = new LazyGlyph(m_glyph);
        copy->m_icon = m_icon;
        std::copy(std::begin(m_painted), std::end(m_painted), std::begin(copy->m_painted));
        return copy;
    }

private:
    // The icon of the sizes painted so far, with the one that serves `size`
    // among them: any other painted one is smaller than it or, when none is
    // large enough, it is the largest, so the icon picks it as the full one
    // would.
    const QIcon& painted(const QSize& size)
    {
        // A request is matched by area. For example, 20x20 is 400, above 256 but not above 576, so
        // it gets 24; 16x16 gets 16; 30x10 is 300, so it gets 24; and 40x40 is 1600, above every
        // size, so the index stays at the largest.
        const qint64 area = qint64(size.width()) * size.height();
        int index = int(std::size(kIconSizes)) - 1;
        for (int i = 0; i < int(std::size(kIconSizes)); ++i)
            if (qint64(kIconSizes[i]) * kIconSizes[i] >= area) {
                index = i;
                break;
            }
        // Each size is painted and added at most once per engine.
        if (!m_painted[index]) {
            m_painted[index] = true;
            m_icon.addPixmap(paintedSize(m_glyph, kIconSizes[index]));
        }
        return m_icon;
    }

    Glyph m_glyph;
    QIcon m_icon;
    // One flag per entry of kIconSizes, all false until that size is painted.
    bool m_painted[std::size(kIconSizes)] = {};
};

} // namespace

// The icon takes ownership of the engine; nothing is painted until the icon is first drawn or
// asked for a pixmap.
QIcon icon(Glyph glyph) { return QIcon(new LazyGlyph(glyph)); }

QList<Glyph> all()
{
    QList<Glyph> glyphs;
    // Covers every index below glyphCount, including any glyph that has no drawing.
    for (int i = 0; i < glyphCount; ++i)
        glyphs.append(Glyph(i));
    return glyphs;
}

} // namespace Glyphs

namespace Glyphs {

// The index is 1-based: 1 gives Ok, 2 Cancel, 3 Attributes and 4 Help. Any other value gives a
// null icon. Each icon is painted at 32 pixels straight away rather than lazily.
QIcon dialogButton(int index)
{
    static const Glyph glyphs[] = {Glyph::Ok, Glyph::Cancel, Glyph::Attributes, Glyph::Help};
    if (index < 1 || index > 4)
        return {};
    return QIcon(pixmap(glyphs[index - 1], 32));
}

} // namespace Glyphs

namespace Glyphs {

QPixmap diagramPicture(int index)
{
    // Only indices 0 to 4 have pictures; any other index gives a null pixmap.
    if (index < 0 || index > 4)
        return {};
    QPixmap pm(35, 45);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A grid of 17.5 x 22.5 units.
    p.scale(2.0, 2.0);
    switch (index) {
    case 0:
        // A tall page with five text lines and a short blue line near its foot.
        page(p, 2, 1, 13.5, 20);
        lines(p, 4.5, 7, 8.5, 5, 2.6);
        p.setPen(pen(kBlue, 1.0));
        p.drawLine(QPointF(4.5, 19), QPointF(10, 19));
        break;
    case 1: {
        p.setPen(pen(kInk, 0.8));
        p.setBrush(QColor(200, 225, 250));
        // A framed picture with a sun and green hills, like the Image glyph but taller.
        p.drawRect(QRectF(1.5, 5, 14.5, 12.5));
        p.setPen(Qt::NoPen);
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(10.5, 7, 3.5, 3.5));
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(2, 17), QPointF(7, 10), QPointF(10, 14), QPointF(12, 12), QPointF(15.5, 17)}));
        break;
    }
    case 2:
        page(p, 2, 1, 13.5, 20);
        // Shifting by (1,9) moves the badge's box to x 1.5 to 16.5 and y 11.5 to 22.5, across the
        // lower half of the page.
        p.translate(1, 9);
        badge(p, QStringLiteral("FTP"), kTeal);
        break;
    case 3:
        p.setPen(pen(kInk, 0.8));
        p.setBrush(kPaper);
        p.drawRect(QRectF(1.5, 6, 14.5, 10.5));
        p.setBrush(Qt::NoBrush);
        // The flap runs from both top corners to the middle at x=8.75, halfway between 1.5 and 16.
        p.drawPolyline(QPolygonF({QPointF(1.5, 6), QPointF(8.75, 12), QPointF(16, 6)}));
        p.setPen(pen(kRed, 1.2));
        p.drawLine(QPointF(3, 18.5), QPointF(14.5, 18.5));
        break;
    case 4:
        page(p, 2, 1, 13.5, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(kPurple);
        p.drawRect(QRectF(4, 3.5, 9.5, 4));
        // Two columns of four lines each, at x=4 and x=9.5, under a purple head block.
        lines(p, 4, 10, 4, 4, 2.4);
        lines(p, 9.5, 10, 4, 4, 2.4);
        break;
    default:
        break;
    }
    return pm;
}

} // namespace Glyphs
