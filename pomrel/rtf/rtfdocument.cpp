/*
 * Converts between a QTextDocument and the Rtf model in both directions. fromTextDocument walks
 * every block and fragment and resolves each fragment's format through effectiveFormat, against
 * the document's default font and an optional default colour. It feeds the text into
 * Paragraph::append, so neighbouring fragments of equal format merge into one run. toTextDocument
 * clears the target and rebuilds it with one QTextCursor, setting alignment through qtAlignment
 * and joining consecutive bullet paragraphs into one list. alignOf and qtAlignment are the two
 * directions of the alignment mapping.
 */
#include "pomrel/rtf/rtfdocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace Rtf {

namespace {

// Predicate for QString::removeIf. It is true for the object replacement character, the paragraph
// separator, CR, LF and two further codes, none of which become model text.
bool notText(QChar c)
{
    const char16_t u = c.unicode();
    return u == QChar::ObjectReplacementCharacter || u == 0xFDD0 || u == 0xFDD1 || u == QChar::ParagraphSeparator
        || u == u'\n' || u == u'\r';
}

// Prefers the first non-empty name in the FontFamilies list, then the single FontFamily property.
// An empty result tells effectiveFormat to fall back to the default font's family.
QString familyOf(const QTextCharFormat& format)
{
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
        for (const QString& f : families)
            if (!f.isEmpty())
                return f;
    }
    if (format.hasProperty(QTextFormat::FontFamily))
        return format.stringProperty(QTextFormat::FontFamily);
    return {};
}

} // namespace

// Each attribute comes from format only where the format sets that property, and from defaultFont
// otherwise. So a fragment that never set bold inherits the default font's weight. Bold means a
// weight at or above DemiBold: weight 600 is bold, 500 is not.
CharFormat effectiveFormat(const QTextCharFormat& format, const QFont& defaultFont,
                           const std::optional<QColor>& defaultColor)
{
    CharFormat f;
    f.family = familyOf(format);
    if (f.family.isEmpty())
        f.family = defaultFont.family();
    // A missing or non-positive size falls to the default font's size. If that is also
    // non-positive, the CharFormat default of 12.0 stays.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        f.pointSize = format.fontPointSize();
    else if (defaultFont.pointSizeF() > 0)
        f.pointSize = defaultFont.pointSizeF();
    f.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                         : defaultFont.weight() >= QFont::DemiBold;
    f.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont.italic();
    // Either underline property counts as set, and fontUnderline() then gives the answer.
    f.underline = format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline)
        ? format.fontUnderline()
        : defaultFont.underline();
    f.strike = format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut() : defaultFont.strikeOut();
    // The colour is rebuilt from rgb(), which forces full opacity, so equal visible colours
    // compare equal in the model. With no brush and no defaultColor, color stays empty, meaning
    // automatic.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        f.color = QColor::fromRgb(format.foreground().color().rgb());
    else if (defaultColor)
        f.color = QColor::fromRgb(defaultColor->rgb());
    return f;
}

// Only the horizontal bits count. Centre wins over justify, and justify wins over right, so
// AlignRight|AlignHCenter maps to Center. A value with none of these bits is Left.
Align alignOf(const QTextBlockFormat& format)
{
    const Qt::Alignment a = format.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        return Align::Center;
    if (a & Qt::AlignJustify)
        return Align::Justify;
    if (a & Qt::AlignRight)
        return Align::Right;
    return Align::Left;
}

Qt::Alignment qtAlignment(Align align)
{
    switch (align) {
    case Align::Left: return Qt::AlignLeft;
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    case Align::Justify: return Qt::AlignJustify;
    }
    // Reached only for a value outside the enum.
    return Qt::AlignLeft;
}

// Every block becomes exactly one paragraph, empty ones included, so the paragraph count equals
// the block count. bullet is set for any block in a text list, whatever its list style.
Document fromTextDocument(const QTextDocument& document, const std::optional<QColor>& defaultColor)
{
    Document model;
    const QFont defaultFont = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        Paragraph p;
        p.align = alignOf(block.blockFormat());
        p.bullet = block.textList() != nullptr;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            // Removing these characters can leave the text empty, and append then adds nothing.
            text.removeIf(notText);
            p.append(text, effectiveFormat(fragment.charFormat(), defaultFont, defaultColor));
        }
        model.paragraphs.append(p);
    }
    return model;
}

void toTextDocument(const Document& model, QTextDocument& document)
{
    // clear() leaves one empty block. The first paragraph reuses it through setBlockFormat, and
    // only later paragraphs insert a block. Inserting for i == 0 as well would leave an extra
    // empty paragraph at the top.
    document.clear();
    QTextCursor cursor(&document);
    QTextList* list = nullptr;
    for (qsizetype i = 0; i < model.paragraphs.size(); ++i) {
        const Paragraph& p = model.paragraphs.at(i);
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(qtAlignment(p.align));
        if (i == 0)
            cursor.setBlockFormat(blockFormat);
        else
            cursor.insertBlock(blockFormat, QTextCharFormat());
        // list carries the current QTextList across paragraphs. A bullet after a bullet joins it,
        // a bullet after a non-bullet starts a new disc list, and any non-bullet ends the run of
        // bullets.
        if (p.bullet) {
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(QTextListFormat::ListDisc);
        } else {
            list = nullptr;
        }
        for (const Run& r : p.runs) {
            // Every property is set explicitly (the family only when named), so the inserted text
            // does not depend on the cursor's previous character format.
            QTextCharFormat f;
            if (!r.format.family.isEmpty())
                f.setFontFamilies(QStringList {r.format.family});
            f.setFontPointSize(r.format.pointSize);
            f.setFontWeight(r.format.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(r.format.italic);
            f.setFontUnderline(r.format.underline);
            f.setFontStrikeOut(r.format.strike);
            if (r.format.color)
                f.setForeground(*r.format.color);
            cursor.insertText(r.text, f);
        }
    }
}

} // namespace Rtf
