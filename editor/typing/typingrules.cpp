/*
 * Pure text rules behind the typing aids. Each function reads only its arguments, plus the tag
 * definitions for the tag checks and lists, so typed() can be tested without an editor.
 */
#include "editor/typing/typingrules.h"

#include "editor/dialogs/common/tagdefinition.h"
#include "editor/tageditor/tageditorlogic.h"

namespace TypingRules {

// Example: the line "<a href" with column 3 gives last = 2, open = 0 and the slice "a ", which is
// cut to "a". A column of 0 or less leaves last negative, so no "<" is found and the result is
// empty.
QString tagNameBeforeCaret(const QString& line, int column)
{
    const qsizetype last = std::min<qsizetype>(column, line.size()) - 1; // 0-based, included
    qsizetype open = -1;
    for (qsizetype i = last; i >= 0; --i) {
        if (line.at(i) == u'<') {
            open = i;
            break;
        }
    }
    if (open < 0)
        return {};
    const QStringView name = QStringView(line).mid(open + 1, last - open);
    if (name.contains(u'>'))
        return {};
    const qsizetype blank = name.indexOf(u' ');
    return (blank < 0 ? name : name.left(blank)).toString();
}

std::optional<QString> endTagFor(const QString& name)
{
    // Compared in upper case, so "br" and "Br" get no end tag either.
    static const QStringList none = {"!--", "IMG", "!DOCTYPE", "BR", "META", "IFRAME", "FRAME", "INPUT", "HR"};
    if (name.isEmpty() || name.startsWith(u'/') || none.contains(name.toUpper()))
        return std::nullopt;
    return QStringLiteral("|</") + name + QLatin1Char('>');
}

std::optional<QString> partnerFor(QChar typed)
{
    switch (typed.unicode()) {
    case u'"':
        return QStringLiteral("|\"");
    case u'\'':
        return QStringLiteral("|'");
    case u'(':
        return QStringLiteral("|)");
    case u'{':
        return QStringLiteral("|}");
    default:
        return std::nullopt;
    }
}

std::optional<QString> signatureFor(const QStringList& phpFunctions, const QString& word)
{
    if (word.isEmpty())
        return std::nullopt;
    // The leading blank and the "(" keep "str" from matching inside " substr(" or " strlen(". The
    // first matching line in list order wins.
    const QString needle = QLatin1Char(' ') + word + QLatin1Char('(');
    for (const QString& line : phpFunctions)
        if (line.contains(needle))
            return line;
    return std::nullopt;
}

QString manualPage(const QString& word)
{
    if (word.isEmpty())
        return {};
    // Example: "array_map" gives "php\function.array-map.html". The word is copied before the
    // replace, so the argument is left unchanged.
    return QStringLiteral("php\\function.") + QString(word).replace(u'_', u'-') + QStringLiteral(".html");
}

Effects typed(QChar c, const Options& options, const QString& line, int column, const QString& word)
{
    Effects e;
    // column - 1 covers only the characters left of the caret, because the ">" is not yet in the
    // line. With "<b" and the caret at column 3, the name is "b" and endTag is "|</b>".
    if (options.closeTags && c == u'>')
        e.endTag = endTagFor(tagNameBeforeCaret(line, column - 1));
    if (c == u')')
        e.hideHint = true;
    if (c == u'(')
        e.hintWord = word;
    if (options.closeQuotes)
        e.partner = partnerFor(c);
    if (options.attributeProposals && c == u' ') {
        e.attachCompletion = true;
        const QString name = tagNameBeforeCaret(line, column);
        // "<!DOCTYPE" and comments are left out. An unknown tag still attaches the pop-up, but
        // with no completionTag.
        if (!name.contains(u'!') && TagEditorLogic::isKnownTag(name))
            e.completionTag = name;
    }
    return e;
}

bool readsLine(QChar c, const Options& options)
{
    // Must test the same conditions under which typed() reads line and column; otherwise those
    // cases get an empty line.
    return (options.closeTags && c == u'>') || (options.attributeProposals && c == u' ');
}

bool completionLists(const QString& tag, QStringList& items, QStringList& inserts)
{
    QString itemText, insertText;
    if (!TagDefinitionFile::readTagLists(tag, itemText, insertText))
        return false;
    auto rows = [](const QString& text) {
        // Rows end with a carriage return, so "a\rb\r" splits into "a", "b" and an empty last row,
        // which is dropped. Both lists get one leading row, which keeps item i paired with insert
        // i. Neither list is touched when the read fails.
        QStringList r = text.split(u'\r');
        if (!r.isEmpty() && r.last().isEmpty())
            r.removeLast();
        return r;
    };
    items = QStringList {QStringLiteral("pomoc\t[pomoc kontekstowa]")} + rows(itemText);
    inserts = QStringList {QLatin1Char('@') + tag} + rows(insertText);
    return true;
}

} // namespace TypingRules
