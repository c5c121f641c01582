// Tokenizes any input in both readings of a tag and checks the result
// against the literal oracle, so besides memory faults it finds any element
// that differs from the rules. Input that is not UTF-8 goes in as it is:
// the oracle reads it as QString::fromUtf8 does.

#include "tests/html/bothpaths.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray page(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const HtmlTagSeparators separators : {HtmlTagSeparators::Blank, HtmlTagSeparators::WhiteSpace}) {
        const QStringList got = bothpaths::throughBytes(page, separators);
        const QStringList want = bothpaths::throughOracle(page, separators);
        if (got != want) {
            std::fprintf(stderr, "tokenizer differs from the rules (%s separators)\n ours:   %s\n rules:  %s\n",
                         separators == HtmlTagSeparators::Blank ? "blank" : "white space",
                         got.join(u'\n').toUtf8().constData(), want.join(u'\n').toUtf8().constData());
            std::abort();
        }
    }
    return 0;
}
