/*
 * Builds the font and marquee elements as plain strings from their field structs, each closed with
 * the caret mark and the end tag after the wrapped text. The marquee's option lists are
 * function-local statics that the dialog also uses to fill its combos, so an index chosen there
 * picks the same entry here. Indices outside a list leave that attribute out.
 */
#include "editor/dialogs/markup/fontmarkup.h"

#include "editor/dialogs/common/markuptext.h"

namespace FontMarkup {

QString JoinFontNames(const QStringList& names) { return names.join(QStringLiteral(", ")); }

QString buildFont(const FontFields& f)
{
    QString out = QStringLiteral("<font");
    const QString size = QString::number(f.size);
    // Example: Smaller with size 2 writes size -2, Larger writes +2, and ExactSize writes 2.
    // IgnoreSize and NoSize write no size attribute at all.
    if (f.sizeChoice == Smaller)
        out += MarkupText::attribute(QStringLiteral("size"), u'-' + size);
    else if (f.sizeChoice == Larger)
        out += MarkupText::attribute(QStringLiteral("size"), u'+' + size);
    else if (f.sizeChoice == ExactSize)
        out += MarkupText::attribute(QStringLiteral("size"), size);
    // The colour text is appended directly after " color=", not passed through
    // MarkupText::attribute like the other attributes.
    if (f.colour)
        out += QStringLiteral(" color=") + f.colourText;
    // ["Arial", "Verdana"] becomes face "Arial, Verdana"; an empty list writes no face attribute.
    if (!f.faces.isEmpty())
        out += MarkupText::attribute(QStringLiteral("face"), JoinFontNames(f.faces));
    out += MarkupText::attributeIfSet(QStringLiteral("style"), f.style);
    return out + f.extra + u'>' + f.selection + MarkupText::Caret + QStringLiteral("</font>");
}

const QStringList& alignments()
{
    // Each list is built once on first use, and the same instance is returned to every caller, so
    // the references stay valid.
    static const QStringList items {QStringLiteral("TOP"), QStringLiteral("MIDDLE"), QStringLiteral("BOTTOM")};
    return items;
}

const QStringList& directions()
{
    static const QStringList items {QStringLiteral("LEFT"), QStringLiteral("RIGHT")};
    return items;
}

const QStringList& behaviors()
{
    static const QStringList items {QStringLiteral("w kółko"), QStringLiteral("raz i zatrzymaj"),
                                    QStringLiteral("odbijanie")};
    return items;
}

QString buildMarquee(const MarqueeFields& f)
{
    // The BEHAVIOR values match the Polish labels of behaviors() by position: "w kółko" is SCROLL,
    // "raz i zatrzymaj" is SLIDE, and "odbijanie" is ALTERNATE.
    static const QStringList behaviorValues {QStringLiteral("SCROLL"), QStringLiteral("SLIDE"),
                                             QStringLiteral("ALTERNATE")};
    QString out = QStringLiteral("<MARQUEE");
    if (f.align >= 0 && f.align < alignments().size())
        out += MarkupText::attribute(QStringLiteral("ALIGN"), alignments().at(f.align));
    if (f.direction >= 0 && f.direction < directions().size())
        out += MarkupText::attribute(QStringLiteral("DIRECTION"), directions().at(f.direction));
    if (f.behavior >= 0 && f.behavior < behaviorValues.size())
        out += MarkupText::attribute(QStringLiteral("BEHAVIOR"), behaviorValues.at(f.behavior));
    // BGCOLOR is written even when the text is empty.
    out += MarkupText::attribute(QStringLiteral("BGCOLOR"), f.bgcolor);
    // A scroll amount or delay of 0 leaves its attribute out.
    if (f.amount != 0)
        out += MarkupText::attribute(QStringLiteral("SCROLLAMOUNT"), QString::number(f.amount));
    if (f.delay != 0)
        out += MarkupText::attribute(QStringLiteral("SCROLLDELAY"), QString::number(f.delay));
    // LOOP is always written; infinite replaces the count, so loop is then ignored.
    out += MarkupText::attribute(QStringLiteral("LOOP"),
                                 f.infinite ? QStringLiteral("INFINITE") : QString::number(f.loop));
    out += MarkupText::attributeIfSet(QStringLiteral("STYLE"), f.style);
    return out + f.extra + u'>' + f.content + MarkupText::Caret + QStringLiteral("</MARQUEE>");
}

} // namespace FontMarkup
