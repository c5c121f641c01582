#include "editor/dialogs/markup/tagscan.h"

#include "editor/html/htmlutf8tokenizer.h"

namespace TagScan {

QList<Span> startTags(const QString& text, const QString& name)
{
    QList<Span> out;
    const QString open = u'<' + name;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype lt = text.indexOf(u'<', i);
        if (lt < 0)
            break;
        if (QStringView(text).mid(lt, 4) == u"<!--") {
            const qsizetype close = text.indexOf(QStringLiteral("-->"), lt + 4);
            if (close < 0)
                break;
            i = close + 3;
            continue;
        }
        const qsizetype after = lt + open.size();
        if (QStringView(text).mid(lt, open.size()).compare(open, Qt::CaseInsensitive) == 0
            && (after == text.size() || text.at(after).isSpace() || text.at(after) == u'>' || text.at(after) == u'/')) {
            // A '>' inside a quoted value does not end the tag.
            const qsizetype end = htmlTagEnd(text, lt + 1).end;
            out.append({lt, end < 0 ? after : end});
            i = end < 0 ? after : end;
            continue;
        }
        i = lt + 1;
    }
    return out;
}

QList<Param> params(const QString& tagText)
{
    // Tabs and line breaks separate too, and values keep their quotes
    // whole: a tag laid out over lines or quoted with single quotes keeps
    // every parameter the dialogs do not edit.
    const QByteArray bytes = tagText.toUtf8();
    HtmlUtf8Tokenizer parser(bytes, HtmlTagSeparators::WhiteSpace);
    QList<Param> out;
    for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens()) {
        if (!t.isTag())
            continue;
        for (const HtmlParamUtf8& p : parser.tag(t).Params) {
            Param param {toQString(p.Raw), toQString(p.Name), toQString(p.Value)};
            // Written back as the same parameter in double quotes.
            const qsizetype eq = param.raw.indexOf(u'=');
            if (eq >= 0 && eq + 1 < param.raw.size() && (param.raw[eq + 1] == u'\'' || param.raw[eq + 1] == u'"'))
                param.raw = param.raw.left(eq) + QStringLiteral("=\"") + param.value + u'"';
            out.append(param);
        }
        break;
    }
    return out;
}

QStringList attributeNames(const QString& attributes)
{
    QStringList names;
    for (const Param& p : params(QStringLiteral("<X ") + attributes + u'>'))
        names << p.name;
    return names;
}

} // namespace TagScan
