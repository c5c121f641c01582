#include "pomrel/rtf/rtfwriter.h"

#include "platform/core/codec.h"

#include <QStringList>

#include <cmath>

namespace Rtf {

namespace {

const QString kBulletFont = QStringLiteral("Symbol");

// The byte is written as two lowercase hex digits, high nibble first; 0xB9, for example, becomes
// \'b9.
void appendHex(QByteArray& out, uchar byte)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

// Text escaped for RTF. In a font name ';' would end the name and control
// words are not read, so those characters are written as bytes there.
QByteArray escaped(const QString& text, bool fontName = false)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (fontName && (u == u';' || u == u'\t')) {
            appendHex(out, uchar(u));
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator && !fontName) {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u < 0x20) {
            // no control characters in RTF text
        } else if (u < 0x80) {
            out += char(u);
        } else if (Codec::canEncode1250(c)) {
            appendHex(out, uchar(Codec::encode1250(QString(c)).at(0)));
        } else {
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
    return out;
}

QByteArray alignWord(Align a)
{
    switch (a) {
    case Align::Left: return "\\ql";
    case Align::Right: return "\\qr";
    case Align::Center: return "\\qc";
    case Align::Justify: return "\\qj";
    }
    // Reached only for a value outside the four enumerators.
    return "\\ql";
}

} // namespace

QByteArray write(const Document& document)
{
    QStringList fonts;
    QList<QColor> colors;
    bool bullets = false;
    for (const Paragraph& p : document.paragraphs) {
        bullets = bullets || p.bullet;
        for (const Run& r : p.runs) {
            if (!fonts.contains(r.format.family))
                fonts << r.format.family;
            if (r.format.color && !colors.contains(*r.format.color))
                colors << *r.format.color;
        }
    }
    // With no runs at all the table still gets one entry, so \deff0 names a font.
    if (fonts.isEmpty())
        fonts << QString();
    // The bullet's font has its own entry: a text font of the same name
    // keeps code page 1250.
    qsizetype bulletFont = -1;
    if (bullets) {
        fonts << kBulletFont;
        bulletFont = fonts.size() - 1;
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        // The bullet font gets \fcharset2 (symbol), so its \'b7 is read as that font's glyph and
        // not as a code page 1250 character. Every other font gets \fcharset238.
        const bool symbol = i == bulletFont;
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (symbol ? "2 " : "238 ")
            + escaped(fonts.at(i), true) + ";}";
    }
    out += "}\r\n{\\colortbl ;";
    for (const QColor& c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
            + QByteArray::number(c.blue()) + ';';
    out += "}\r\n";

    // This is "-1" when no paragraph has a bullet. It is used only inside the p.bullet branch, and
    // in that case bulletFont was set to a real index.
    const QByteArray bf = QByteArray::number(bulletFont);
    for (const Paragraph& p : document.paragraphs) {
        out += "\\pard" + alignWord(p.align);
        if (p.bullet)
            out += "{\\pntext\\f" + bf + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + bf
                + "\\pnindent0{\\pntxtb\\'b7}}\\fi-200\\li200";
        for (const Run& r : p.runs) {
            const CharFormat& f = r.format;
            // indexOf always finds the family, because the first pass added every run's family.
            // \fs is in half-points: 10.5 pt gives 21, and the value is clamped to 1..3276.
            out += "\\plain\\f" + QByteArray::number(fonts.indexOf(f.family)) + "\\fs"
                + QByteArray::number(qBound(1, int(std::lround(f.pointSize * 2)), 3276));
            if (f.bold)
                out += "\\b";
            if (f.italic)
                out += "\\i";
            if (f.underline)
                out += "\\ul";
            if (f.strike)
                out += "\\strike";
            if (f.color)
                out += "\\cf" + QByteArray::number(colors.indexOf(*f.color) + 1);
            // The space ends the last control word, so text that starts with a letter or a digit
            // is not read as part of it.
            out += ' ';
            out += escaped(r.text);
        }
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

} // namespace Rtf
