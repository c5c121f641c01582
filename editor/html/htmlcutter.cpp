/*
 * Builds, once, the table of named references that the cutter decodes, and finds where a tag ends
 * in the WhiteSpace reading. htmlTagEnd runs QuoteReader::tagEnd over UTF-16 text and maps its
 * answer to the header's HtmlTagEnd.
 */
#include "editor/html/htmlcutter.h"

#include <array>

namespace {

// Named references and the code each stands for. The four markup characters
// come first, then the Latin-1 names in code order from 160 to 255.
constexpr std::array<const char*, 96> kLatin1Names = {
    "nbsp",
    "iexcl",
    "cent",
    "pound",
    "curren",
    "yen",
    "brvbar",
    "sect",
    "uml",
    "copy",
    "ordf",
    "laquo",
    "not",
    "shy",
    "reg",
    "macr",
    "deg",
    "plusmn",
    "sup2",
    "sup3",
    "acute",
    "micro",
    "para",
    "middot",
    "cedil",
    "sup1",
    "ordm",
    "raquo",
    "frac14",
    "frac12",
    "frac34",
    "iquest",
    "Agrave",
    "Aacute",
    "Acirc",
    "Atilde",
    "Auml",
    "Aring",
    "AElig",
    "Ccedil",
    "Egrave",
    "Eacute",
    "Ecirc",
    "Euml",
    "Igrave",
    "Iacute",
    "Icirc",
    "Iuml",
    "ETH",
    "Ntilde",
    "Ograve",
    "Oacute",
    "Ocirc",
    "Otilde",
    "Ouml",
    "times",
    "Oslash",
    "Ugrave",
    "Uacute",
    "Ucirc",
    "Uuml",
    "Yacute",
    "THORN",
    "szlig",
    "agrave",
    "aacute",
    "acirc",
    "atilde",
    "auml",
    "aring",
    "aelig",
    "ccedil",
    "egrave",
    "eacute",
    "ecirc",
    "euml",
    "igrave",
    "iacute",
    "icirc",
    "iuml",
    "eth",
    "ntilde",
    "ograve",
    "oacute",
    "ocirc",
    "otilde",
    "ouml",
    "divide",
    "oslash",
    "ugrave",
    "uacute",
    "ucirc",
    "uuml",
    "yacute",
    "thorn",
    "yuml",
};

} // namespace

// Keyed by the whole reference, "&" and ";" included, as it is compared.
const std::unordered_map<std::string, int>& HtmlCutting::entityTable()
{
    // A function-local static filled by a lambda, so the map is built on the first call and shared
    // by every later one.
    static const std::unordered_map<std::string, int> table = [] {
        std::unordered_map<std::string, int> t;
        t.emplace("&quot;", 34);
        t.emplace("&amp;", 38);
        t.emplace("&lt;", 60);
        t.emplace("&gt;", 62);
        // Each name stands for 160 plus its index, so "nbsp" is 160 and "yuml", at index 95, is
        // 255.
        for (std::size_t i = 0; i < kLatin1Names.size(); ++i)
            t.emplace(std::string("&") + kLatin1Names[i] + ";", int(160 + i));
        return t;
    }();
    return table;
}

HtmlTagEnd htmlTagEnd(QStringView text, qsizetype from)
{
    HtmlCutting::QuoteReader<char16_t> quotes(text.utf16(), text.size());
    const auto end = quotes.tagEnd(from);
    // tagEnd gives n when it finds neither a '>' nor an unclosed quote's line end, so the answer
    // is -1 and not settled, because more text could end the tag.
    if (end.at == text.size())
        return {-1, false};
    // After "<a b>" with from 1, the '>' is at 4 and the end is 5. A line break ends the tag at
    // the break itself.
    return {end.gt ? end.at + 1 : end.at, !quotes.openAtEnd()};
}
