/*
 * Builds the text for the link and comment dialogs: an A element with its attributes and content,
 * or an HTML comment. Each ends with the caret mark.
 */
#include "editor/dialogs/markup/linkmarkup.h"

#include "editor/dialogs/common/markuptext.h"

namespace LinkMarkup {

QString build(const Fields& f)
{
    QString href = f.url;
    // The URL wins when both are filled, and the e-mail is used only when the URL is empty.
    // Example: e-mail "x@y" with subject "Hi" gives "mailto:x@y?subject=Hi". An empty subject
    // still leaves "?subject=" on the end.
    if (href.isEmpty() && !f.email.isEmpty())
        href = QStringLiteral("mailto:") + f.email + QStringLiteral("?subject=") + f.subject;
    // The caret mark goes after the content and before </A>, so the caret stays inside the link.
    return QStringLiteral("<A HREF=\"") + href + u'"' + MarkupText::attributeIfSet(QStringLiteral("NAME"), f.name)
        + MarkupText::attributeIfSet(QStringLiteral("TARGET"), f.target)
        + MarkupText::attributeIfSet(QStringLiteral("STYLE"), f.style) + f.extra + u'>' + f.content + MarkupText::Caret
        + QStringLiteral("</A>");
}

QString comment(const QString& text) { return QStringLiteral("<!--") + text + QStringLiteral("-->") + MarkupText::Caret; }

} // namespace LinkMarkup
