#include "editor/dialogs/markup/tagscan.h"

#include "editor/html/htmltokenizer.h"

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
            const qsizetype gt = text.indexOf(u'>', after);
            out.append({lt, gt < 0 ? after : gt + 1});
            i = gt < 0 ? after : gt + 1;
            continue;
        }
        i = lt + 1;
    }
    return out;
}

QList<Param> params(const QString& tagText)
{
    // Tabs and line breaks separate too: a tag laid out over lines keeps
    // every parameter the dialogs do not edit.
    HtmlTokenizer parser(HtmlTagSeparators::WhiteSpace);
    parser.Lines.setText(tagText);
    parser.Execute();
    QList<Param> out;
    for (const HtmlElement& e : parser.Elements())
        if (const auto* tag = std::get_if<HtmlTag>(&e)) {
            for (const HtmlParam& p : tag->Params)
                out.append({p.Raw.toString(), p.Name.toString(), p.Value.toString()});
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
