/*
 * Turns a QTextDocument into the lines of an old-style HTML page and writes them joined by CRLF,
 * encoded with Codec::encode1250. buildHtmlLines first flattens the blocks into lines split at
 * line separators, with a format per character, then opens one outer FONT run and walks the
 * characters, closing and reopening FONT and paragraph tags whenever the effective font or
 * paragraph state changes. fontOpening and paragraphOpening each record the matching closing text
 * in m_fontClosing and m_paragraphClosing, which the next change or the page end emits. Every
 * character passes through htmlChar.
 */
#include "pomrel/rtf/htmlexport.h"

#include "pomrel/rtf/rtfdocument.h"

#include "platform/core/codec.h"
#include "platform/core/textfile.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace {

constexpr auto kHtml = "<HTML>";
constexpr auto kTitle = "<TITLE>%1</TITLE>";
constexpr auto kBody = "<BODY>";
constexpr auto kBr = "<BR>";
constexpr auto kBodyEnd = "</BODY>";
constexpr auto kHtmlEnd = "</HTML>";
constexpr auto kFontStart = "<FONT STYLE=\"color: #";
constexpr auto kFontSize = "; font-size:";
constexpr auto kFontFamily = "; font-family:";
constexpr auto kFontEnd = ";\">";
constexpr auto kFontClose = "</FONT>";
constexpr auto kBold = "<B>";
constexpr auto kBoldClose = "</B>";
constexpr auto kItalic = "<I>";
constexpr auto kItalicClose = "</I>";
constexpr auto kStrike = "<STRIKE>";
constexpr auto kStrikeClose = "</STRIKE>";
constexpr auto kUnderline = "<U>";
constexpr auto kUnderlineClose = "</U>";
constexpr auto kParaLeft = "<P ALIGN=\"LEFT\">";
constexpr auto kParaRight = "<P ALIGN=\"RIGHT\">";
constexpr auto kParaCenter = "<P ALIGN=\"CENTER\">";
constexpr auto kParaClose = "</P>";
constexpr auto kItem = "<LI>";
constexpr auto kItemClose = "</LI>";

QString L(const char* s) { return QString::fromLatin1(s); }

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isAsciiHex(QChar c) { return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Whether the '&' at i starts a character reference the author wrote on
// purpose: "&name;", "&#N;" or "&#xH;".
bool startsReference(const QString& text, qsizetype i)
{
    qsizetype j = i + 1;
    // The ';' must fall before i + 34, so a longer name or number counts as plain text and its '&'
    // is escaped.
    const qsizetype limit = qMin(text.size(), i + 34);
    if (j < limit && text.at(j) == u'#') {
        ++j;
        const bool hex = j < limit && (text.at(j) == u'x' || text.at(j) == u'X');
        if (hex)
            ++j;
        const qsizetype digits = j;
        while (j < limit && (hex ? isAsciiHex(text.at(j)) : isAsciiDigit(text.at(j))))
            ++j;
        // A numeric reference needs at least one digit and a ';' right after: "&#65;" and "&#x41;"
        // pass, "&#;" and "&#x;" do not.
        return j > digits && j < limit && text.at(j) == u';';
    }
    // A named reference starts with a letter and goes on with letters and digits: "&amp;" passes,
    // "&1;" does not.
    if (j >= limit || !isAsciiLetter(text.at(j)))
        return false;
    while (j < limit && (isAsciiLetter(text.at(j)) || isAsciiDigit(text.at(j))))
        ++j;
    return j < limit && text.at(j) == u';';
}

struct Char {
    QChar c;
    int format; // index into the block's formats
};

} // namespace

// *length tells the caller how many UTF-16 units were used: 2 for a surrogate pair, else 1.
QString HtmlExport::htmlChar(const QString& line, qsizetype i, qsizetype* length)
{
    *length = 1;
    const QChar c = line.at(i);
    if (c == u'<')
        return QStringLiteral("&lt;");
    if (c == u'>')
        return QStringLiteral("&gt;");
    if (c == u'&')
        return startsReference(line, i) ? QStringLiteral("&") : QStringLiteral("&amp;");
    if (c.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
        *length = 2;
        // A valid pair becomes one reference to its code point: U+1F600 gives "&#128512;".
        return QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, line.at(i + 1)));
    }
    // A lone surrogate becomes the replacement character U+FFFD.
    if (c.isSurrogate())
        return QStringLiteral("&#65533;");
    // Characters Codec::canEncode1250 rejects go out as decimal references so the encoded file
    // still carries them.
    if (!Codec::canEncode1250(c))
        return QStringLiteral("&#%1;").arg(c.unicode());
    return QString(c);
}

QString HtmlExport::htmlText(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype n = 1;
        out += htmlChar(text, i, &n);
        i += n;
    }
    return out;
}

QString HtmlExport::fontOpening(const Font& font)
{
    // Each style opened after the FONT tag prepends its close tag, so closings come in reverse:
    // bold then italic give "</I></B></FONT>".
    m_fontClosing = L(kFontClose);
    m_colors.setRgbColor(font.color);
    QString name = htmlText(font.name);
    // The name sits inside the double-quoted STYLE attribute, so its quotes are escaped.
    name.replace(u'"', QStringLiteral("&quot;"));
    // A red 12-point Serif gives <FONT STYLE="color: #FF0000; font-size:12; font-family:Serif;">,
    // followed by any style tags.
    QString opening = L(kFontStart) + m_colors.htmlColor() + L(kFontSize) + QString::number(font.size)
        + L(kFontFamily) + name + L(kFontEnd);
    const auto style = [&](bool on, const char* open, const char* close) {
        if (on) {
            opening += L(open);
            m_fontClosing.prepend(L(close));
        }
    };
    style(font.bold, kBold, kBoldClose);
    style(font.italic, kItalic, kItalicClose);
    style(font.strike, kStrike, kStrikeClose);
    style(font.underline, kUnderline, kUnderlineClose);
    return opening;
}

QString HtmlExport::paragraphOpening(const ParagraphState& state)
{
    // Alignment 1 is right, 2 centre, anything else left; numbering 1 puts <LI> before the <P> and
    // </LI> after the </P>.
    m_paragraphClosing = L(kParaClose);
    QString opening = L(state.alignment == 1 ? kParaRight : state.alignment == 2 ? kParaCenter
                                                                                 : kParaLeft);
    if (state.numbering == 1) {
        opening.prepend(L(kItem));
        m_paragraphClosing += L(kItemClose);
    }
    return opening;
}

// Colours compare through rgb(), so a difference in alpha alone starts no new run.
bool HtmlExport::fontDiffers(const Font& a, const Font& b)
{
    return a.color.rgb() != b.color.rgb() || a.bold != b.bold || a.italic != b.italic || a.strike != b.strike
        || a.underline != b.underline || a.name != b.name || a.size != b.size;
}

bool HtmlExport::paragraphDiffers(const ParagraphState& a, const ParagraphState& b)
{
    return a.alignment != b.alignment || a.numbering != b.numbering;
}

QStringList HtmlExport::buildHtmlLines(const QTextDocument& document, const QColor& defaultColor,
                                       const QString& title)
{
    // Resolves a character format against the document's default font and defaultColor, rounding
    // the point size to whole points: 10.5 becomes 11.
    const auto fontOf = [&](const QTextCharFormat& format) {
        const Rtf::CharFormat f = Rtf::effectiveFormat(format, document.defaultFont(), defaultColor);
        Font font;
        font.color = *f.color;
        font.name = f.family;
        font.size = int(std::lround(f.pointSize));
        font.bold = f.bold;
        font.italic = f.italic;
        font.strike = f.strike;
        font.underline = f.underline;
        return font;
    };

    QStringList lines;
    // The title is escaped the same way as body text.
    lines << L(kHtml) << L(kTitle).arg(htmlText(title)) << L(kBody);

    // The lines of the text: paragraphs, split at line breaks. As in the
    // list of lines of an edit control, an empty last line is not one.
    struct Line {
        QString text;
        QList<QTextCharFormat> formats; // per character
        ParagraphState state;
    };
    QList<Line> textLines;
    // Each stays true only while every fragment's effective font has that style.
    bool allBold = true, allItalic = true, allStrike = true, allUnderline = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        ParagraphState state;
        switch (Rtf::alignOf(block.blockFormat())) {
        case Rtf::Align::Right: state.alignment = 1; break;
        case Rtf::Align::Center: state.alignment = 2; break;
        default: state.alignment = 0; break;
        }
        state.numbering = block.textList() ? 1 : 0;
        Line line;
        line.state = state;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const Font shown = fontOf(format);
            allBold = allBold && shown.bold;
            allItalic = allItalic && shown.italic;
            allStrike = allStrike && shown.strike;
            allUnderline = allUnderline && shown.underline;
            for (QChar c : fragment.text()) {
                // A line separator ends one output line and starts another with the same paragraph
                // state.
                if (c == QChar::LineSeparator) {
                    textLines << line;
                    line = Line {};
                    line.state = state;
                } else if (c != QChar::ObjectReplacementCharacter && c != QChar(0xFDD0) && c != QChar(0xFDD1)) {
                    line.text += c;
                    line.formats << format;
                }
            }
        }
        textLines << line;
    }
    // After a trailing line separator, or in an empty document, the empty last line gets no <BR>
    // of its own.
    if (!textLines.isEmpty() && textLines.last().text.isEmpty())
        textLines.removeLast();

    // The style buttons change the default font, but text with attributes
    // of its own keeps them on screen. A style the whole document's run
    // opened would hold for that text too (HTML has no tag to end it
    // inside), so the outer run keeps only the styles all the text shows.
    m_paragraphClosing.clear();
    // If the default font is bold but one fragment is not, the outer run opens without <B>, and
    // bold text then opens its own run with <B>.
    Font defaultFont = fontOf(QTextCharFormat());
    defaultFont.bold = defaultFont.bold && allBold;
    defaultFont.italic = defaultFont.italic && allItalic;
    defaultFont.strike = defaultFont.strike && allStrike;
    defaultFont.underline = defaultFont.underline && allUnderline;
    lines << fontOpening(defaultFont);
    // Kept apart so the page end can close the outer run after the last inner run.
    const QString defaultClosing = m_fontClosing;
    Font lastFont = defaultFont;
    // Cleared so the first font change closes nothing, as the outer run stays open to the end.
    m_fontClosing.clear();
    ParagraphState lastState;

    for (const Line& line : textLines) {
        QString text;
        // Reset on each line so every list line differs from the last state and opens its own
        // <LI>; a plain line with the same alignment keeps the open <P>.
        lastState.numbering = 0;
        // Tags are compared only at characters, so an empty line gets a bare <BR> and open tags
        // stay as they are.
        for (qsizetype j = 0; j < line.text.size();) {
            const Font font = fontOf(line.formats.at(j));
            // lastFont starts as the outer run's font, so text in that font opens no inner run.
            if (fontDiffers(font, lastFont)) {
                text += m_fontClosing;
                lastFont = font;
                text += fontOpening(font);
            }
            if (paragraphDiffers(line.state, lastState)) {
                text += m_paragraphClosing;
                lastState = line.state;
                text += paragraphOpening(line.state);
            }
            qsizetype n = 1;
            text += htmlChar(line.text, j, &n);
            j += n;
        }
        // Every line, the first included, starts with <BR>.
        lines << L(kBr) + text;
    }

    // Runs still open are closed at the end: the last font run, the last paragraph, then the outer
    // run's styles and FONT.
    lines << m_fontClosing << m_paragraphClosing << defaultClosing << L(kBodyEnd) << L(kHtmlEnd);
    return lines;
}

bool HtmlExport::saveAsHtml(const QTextDocument& document, const QColor& defaultColor, const QString& title,
                            const QString& path, QString* error)
{
    const QStringList lines = buildHtmlLines(document, defaultColor, title);
    // Returns what TextFile::writeBytes returns for the CRLF-joined, encoded lines.
    return TextFile::writeBytes(path, Codec::encode1250(TextFile::joinCrLf(lines)), error);
}
