/*
 * Builds small markup pieces: quoted attributes, lines joined by a lone CR, and text with its
 * first caret mark cut out and its position reported.
 */
#include "editor/dialogs/common/markuptext.h"

namespace MarkupText {

QString attribute(const QString& name, const QString& value)
{
    return u' ' + name + QStringLiteral("=\"") + value + u'"';
}

QString attributeIfSet(const QString& name, const QString& value)
{
    return value.isEmpty() ? QString() : attribute(name, value);
}

QString lines(const QStringList& lines) { return lines.join(u'\r'); }

QString withoutCaret(const QString& text, qsizetype* caretIndex)
{
    // Only the first mark is found and removed; any later mark stays in the returned text.
    const qsizetype at = text.indexOf(Caret);
    if (caretIndex)
        *caretIndex = at;
    if (at < 0)
        return text;
    QString rest = text;
    rest.remove(at, 1);
    return rest;
}

} // namespace MarkupText
