#pragma once

// A page's elements through the tokenizer and through the literal oracle,
// each written out field by field, so the two can be compared token for
// token: the tests and the fuzz target share it.

#include "editor/html/htmlutf8tokenizer.h"
#include "tests/html/naive_htmltokenizer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bothpaths {

inline QStringList throughBytes(const QByteArray& bytes, HtmlTagSeparators separators)
{
    HtmlUtf8Tokenizer parser(bytes, separators);
    QStringList out;
    for (const HtmlUtf8Tokenizer::Token& t : parser.Tokens()) {
        if (t.isTag()) {
            const HtmlTagUtf8 tag = parser.tag(t);
            QString line = "<" + toQString(tag.Name) + "|" + toQString(tag.Raw);
            for (const HtmlParamUtf8& p : tag.Params)
                line += "|" + toQString(p.Raw) + ":" + toQString(p.Name) + ":" + toQString(p.Value);
            out << line + ">";
        } else {
            const HtmlTextUtf8 text = parser.text(t);
            out << "[" + toQString(text.Raw) + "|" + toQString(text.Line) + "]";
        }
    }
    return out;
}

// The page as its text: QString::fromUtf8 of the bytes.
inline QStringList throughOracle(const QByteArray& bytes, HtmlTagSeparators separators)
{
    const QString source = QString::fromUtf8(bytes);
    const QList<naive::Element> elements = separators == HtmlTagSeparators::Blank
        ? naive::tokenize(naive::splitText(source))
        : naive::tokenizeWs(source);
    QStringList out;
    for (const naive::Element& e : elements) {
        if (e.isTag) {
            QString line = "<" + e.Name + "|" + e.Raw;
            for (const naive::Param& p : e.Params)
                line += "|" + p.Raw + ":" + p.Name + ":" + p.Value;
            out << line + ">";
        } else {
            out << "[" + e.Raw + "|" + e.Line + "]";
        }
    }
    return out;
}

} // namespace bothpaths
