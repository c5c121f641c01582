#pragma once

// The elements of a page through both tokenizers, each written out field
// by field, so the UTF-8 path can be compared with the UTF-16 one token for
// token: the test and the fuzz target share it.

#include "editor/html/htmltokenizer.h"
#include "editor/html/htmlutf8tokenizer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bothpaths {

inline QString field(QStringView s) { return s.toString(); }
inline QString field(QUtf8StringView s) { return toQString(s); }

template <typename View>
QString tagLine(const HtmlTagOf<View>& tag)
{
    QString out = "<" + field(tag.Name) + "|" + field(tag.Raw);
    for (const HtmlParamOf<View>& p : tag.Params)
        out += "|" + field(p.Raw) + ":" + field(p.Name) + ":" + field(p.Value);
    return out + ">";
}

template <typename View>
QString textLine(const HtmlTextOf<View>& text)
{
    return "[" + field(text.Raw) + "|" + field(text.Line) + "]";
}

// The page as the editor holds it: QString::fromUtf8 of the bytes.
inline QStringList throughText(const QByteArray& bytes, HtmlTagSeparators separators)
{
    HtmlTokenizer parser(separators);
    parser.Lines.setText(QString::fromUtf8(bytes));
    parser.Execute();
    QStringList out;
    for (const HtmlElement& e : parser.Elements())
        out << (std::holds_alternative<HtmlTag>(e) ? tagLine(std::get<HtmlTag>(e)) : textLine(std::get<HtmlText>(e)));
    return out;
}

inline QStringList throughBytes(const QByteArray& bytes, HtmlTagSeparators separators)
{
    HtmlUtf8Tokenizer parser(bytes, separators);
    QStringList out;
    for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens())
        out << (t.isTag() ? tagLine(parser.tag(t)) : textLine(parser.text(t)));
    return out;
}

} // namespace bothpaths
