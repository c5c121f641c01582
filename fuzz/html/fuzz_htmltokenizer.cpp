// Tokenizes any input and checks the result against the literal oracle, so
// besides memory faults it finds any element that differs from the rules.
// The input's length picks how it reaches the parser: a whole UTF-8 text,
// UTF-8 lines added one by one, or bytes read as Latin-1. Every input also
// goes as bytes through the UTF-8 path, with either separators, which must
// give the UTF-16 path's elements for the same page.

#include "editor/html/htmltokenizer.h"
#include "tests/html/bothpaths.h"
#include "tests/html/naive_htmltokenizer.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QString ours(const HtmlTokenizer& parser)
{
    QString out;
    for (const HtmlElement& e : parser.Elements()) {
        if (const auto* tag = std::get_if<HtmlTag>(&e)) {
            out += "<" + tag->Name.toString() + "|" + tag->Raw.toString();
            for (const HtmlParam& p : tag->Params)
                out += "|" + p.Raw.toString() + ":" + p.Name.toString() + ":" + p.Value.toString();
            out += ">";
        } else {
            const auto& text = std::get<HtmlText>(e);
            out += "[" + text.Raw.toString() + "|" + text.Line.toString() + "]";
        }
    }
    return out;
}

QString theirs(const QList<naive::Element>& elements)
{
    QString out;
    for (const naive::Element& e : elements) {
        if (e.isTag) {
            out += "<" + e.Name + "|" + e.Raw;
            for (const naive::Param& p : e.Params)
                out += "|" + p.Raw + ":" + p.Name + ":" + p.Value;
            out += ">";
        } else {
            out += "[" + e.Raw + "|" + e.Line + "]";
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const char*>(data);
    const auto length = qsizetype(size);
    HtmlTokenizer parser;
    QStringList lines;
    switch (size % 3) {
    case 0: {
        const QString source = QString::fromUtf8(bytes, length);
        parser.Lines.setText(source);
        lines = naive::splitText(source);
        break;
    }
    case 1:
        lines = QString::fromUtf8(bytes, length).split(u'\n');
        for (const QString& line : lines)
            parser.Lines.append(line);
        break;
    default: {
        const QString source = QString::fromLatin1(bytes, length);
        parser.Lines.setText(source);
        lines = naive::splitText(source);
        break;
    }
    }
    parser.Execute();

    const QString got = ours(parser);
    const QString want = theirs(naive::tokenize(lines));
    if (got != want) {
        std::fprintf(stderr, "tokenizer differs from the rules\n ours:   %s\n rules:  %s\n",
                     got.toUtf8().constData(), want.toUtf8().constData());
        std::abort();
    }

    const QByteArray page(bytes, length);
    for (const HtmlTagSeparators separators : {HtmlTagSeparators::Blank, HtmlTagSeparators::WhiteSpace}) {
        if (bothpaths::throughBytes(page, separators) != bothpaths::throughText(page, separators)) {
            std::fprintf(stderr, "the UTF-8 path differs from the UTF-16 path (%s separators)\n",
                         separators == HtmlTagSeparators::Blank ? "blank" : "white space");
            std::abort();
        }
    }
    return 0;
}
