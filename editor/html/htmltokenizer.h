#pragma once

// The elements of the HTML tokenizer (HtmlUtf8Tokenizer), the two readings
// of a tag it offers, and where a tag ends in the reading for writing back.

#include <QStringView>
#include <QUtf8StringView>

#include <span>

template <typename View>
struct HtmlParamOf {
    View Raw; // as written
    View Name; // text before the first '=' (all of it without '='), ASCII upper-cased
    View Value; // text after the first '=', one pair of double quotes removed (or quotes as
                // HtmlTagSeparators::WhiteSpace reads them); entities kept
};

template <typename View>
struct HtmlTagOf {
    View Name; // up to the first blank, ASCII upper-cased: "A", "/A", "!--"
    View Raw; // everything between '<' and '>', exactly as read
    std::span<const HtmlParamOf<View>> Params;
};

template <typename View>
struct HtmlTextOf {
    View Line; // line feeds as blanks, runs of blanks collapsed, references decoded
    View Raw; // as collected, line feeds included
};

using HtmlParamUtf8 = HtmlParamOf<QUtf8StringView>;
using HtmlTagUtf8 = HtmlTagOf<QUtf8StringView>;
using HtmlTextUtf8 = HtmlTextOf<QUtf8StringView>;

// Where a tag's name ends and its parameters split.
enum class HtmlTagSeparators {
    // Only the blank (character 32), and the lines of a tag that spans lines
    // join with nothing between them; only double quotes group, and a tag
    // ends at its first '>': the reading the site tools rely on.
    Blank,
    // For the readers that write a tag back (the tag editor, BODY, META), so
    // an unchanged tag is written as it was meant: any white space separates
    // and a tag stands as written, line breaks and '<' included, so a tag
    // laid out over lines or with tabs reads as it does on one line. A quote
    // right after '=' opens a value, single or double, which the same quote
    // closes (blanks and '>' inside it belong to it); a quote not closed
    // before a '<' on a later line, or not at all, ends with its line, and
    // so does its tag. Else the tag ends at its first '>' outside quoted
    // values.
    WhiteSpace,
};

// Where a tag whose text starts at `from` (just after its '<') ends in the
// reading of HtmlTagSeparators::WhiteSpace: just after its '>' outside
// quoted values, or at the line break that ends a quote never closed; -1
// when the text holds neither. Not `settled` when text after this one
// could change the answer (a quote still looking for its end).
struct HtmlTagEnd {
    qsizetype end = -1;
    bool settled = true;
};
HtmlTagEnd htmlTagEnd(QStringView text, qsizetype from);
