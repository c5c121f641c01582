#pragma once

// Flat HTML tokenizer: source lines in, tag and text elements out, in
// document order. It builds no tree, knows no element names and never fails.
//
//     HtmlTokenizer parser;
//     parser.Lines.setText(document);
//     parser.Execute();
//     for (const HtmlElement &e : parser.Elements())
//         if (const auto *tag = std::get_if<HtmlTag>(&e); tag && tag->Name == u"BODY") ...
//
// Every string of an element is a view into storage the parser owns (its
// copy of the source, or its own buffers), so elements are read while the
// parser lives; take toString() of what must outlive it. Keeping views
// instead of copies is what lets a whole site's pages go through quickly.

#include <QList>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

#include <deque>
#include <memory>
#include <span>
#include <variant>

// The same elements come in two spellings: QStringView over UTF-16 text
// (HtmlTokenizer) and QUtf8StringView over UTF-8 bytes (HtmlUtf8Tokenizer).
template <typename View>
struct HtmlParamOf {
    View Raw; // as written
    View Name; // text before the first '=' (all of it without '='), ASCII upper-cased
    View Value; // text after the first '=', one pair of double quotes removed; entities kept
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

using HtmlParam = HtmlParamOf<QStringView>;
using HtmlTag = HtmlTagOf<QStringView>;
using HtmlText = HtmlTextOf<QStringView>;
using HtmlElement = std::variant<HtmlTag, HtmlText>;

using HtmlParamUtf8 = HtmlParamOf<QUtf8StringView>;
using HtmlTagUtf8 = HtmlTagOf<QUtf8StringView>;
using HtmlTextUtf8 = HtmlTextOf<QUtf8StringView>;

// Where a tag's name ends and its parameters split.
enum class HtmlTagSeparators {
    // Only the blank (character 32), and the lines of a tag that spans lines
    // join with nothing between them: the reading the site tools rely on.
    Blank,
    // Any white space, and a tag keeps its line breaks: for the readers that
    // write a tag back (the tag editor, BODY, META), so a tag laid out over
    // lines or with tabs reads as it does on one line.
    WhiteSpace,
};

// The source lines. A whole text is split at CR, LF and CR LF (a line break
// at its very end starts no further line); a line added on its own is taken
// as it stands, line break characters included. The texts are shared, not
// copied.
class HtmlLines {
public:
    void setText(const QString& text);
    void append(const QString& line);
    void clear();
    qsizetype count() const;

private:
    friend class HtmlTokenizer;
    struct Block {
        QString text;
        bool split; // a whole text to split into lines, or one line
    };
    QList<Block> m_blocks;
};

class HtmlTokenizer {
public:
    explicit HtmlTokenizer(HtmlTagSeparators separators = HtmlTagSeparators::Blank);
    ~HtmlTokenizer();
    HtmlTokenizer(const HtmlTokenizer&) = delete;
    HtmlTokenizer& operator=(const HtmlTokenizer&) = delete;
    HtmlTokenizer(HtmlTokenizer&&) noexcept;
    HtmlTokenizer& operator=(HtmlTokenizer&&) noexcept;

    // Filled by the caller before Execute.
    HtmlLines Lines;

    // Tokenizes Lines and appends the elements; earlier elements are kept.
    void Execute();

    const std::deque<HtmlElement>& Elements() const { return m_elements; }

private:
    struct Storage;
    std::unique_ptr<Storage> d;
    std::deque<HtmlElement> m_elements;
};

