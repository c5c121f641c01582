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

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

#include <cstdint>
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

// The same tokenizer over a page's UTF-8 bytes, for readers that start from
// a file's bytes: the bytes are walked in place and a token is only where
// it lies in them. A tag's name and parameters, or a text's line, are cut
// when asked for, and decoded to UTF-16 only by toQString. What comes out,
// decoded, is what HtmlTokenizer gives for QString::fromUtf8 of the bytes
// (a leading byte order mark skipped, a byte that is not UTF-8 read as
// U+FFFD).
//
//     HtmlUtf8Tokenizer parser(bytes);
//     for (const HtmlUtf8Tokenizer::Token &t : parser.Tokens())
//         if (t.isTag() && parser.tag(t).Name == "BODY") ...
class HtmlUtf8Tokenizer {
public:
    // The bytes are viewed, not copied, and must outlive the tokenizer,
    // unless they are not valid UTF-8: then it keeps a mended copy.
    explicit HtmlUtf8Tokenizer(QByteArrayView utf8, HtmlTagSeparators separators = HtmlTagSeparators::Blank);
    ~HtmlUtf8Tokenizer();
    HtmlUtf8Tokenizer(const HtmlUtf8Tokenizer&) = delete;
    HtmlUtf8Tokenizer& operator=(const HtmlUtf8Tokenizer&) = delete;

    class Token {
    public:
        bool isTag() const { return m_flags & IsTag; }
        // Where it lies in source(): a tag between its '<' and '>', a text
        // from its first character; a stray '>' is an empty tag at itself.
        qsizetype begin() const { return m_begin; }
        qsizetype size() const { return qsizetype(m_size); }

    private:
        friend class HtmlUtf8Tokenizer;
        enum Flag : std::uint8_t {
            IsTag = 1,
            HasLt = 2, // a '<' inside a tag, dropped
            HasBreak = 4, // a line break inside a tag
            HasGt = 8, // a stray '>' inside a text, dropped
            HasCr = 16, // a text's CR or CR LF, read as LF
            EndLf = 32, // the last text of a page without a final line break gets one
        };
        qsizetype m_begin = 0;
        std::uint64_t m_size : 56 = 0;
        std::uint64_t m_flags : 8 = 0;
    };

    const std::deque<Token>& Tokens() const { return m_tokens; }

    // The bytes the tokens lie in: the input past a leading byte order mark,
    // or the mended copy.
    QByteArrayView source() const { return m_source; }

    // Cut when asked for. What they view lives until the next call of
    // either, or is the source itself.
    HtmlTagUtf8 tag(const Token& token);
    HtmlTextUtf8 text(const Token& token);

private:
    QUtf8StringView raw(const Token& token);
    bool scan(); // false at the first byte that is not UTF-8
    void mend();

    struct Storage;
    std::unique_ptr<Storage> d;
    QByteArray m_mended;
    QByteArrayView m_source;
    std::deque<Token> m_tokens;
    bool m_anyWhiteSpace = false;
};

// Decodes what HtmlUtf8Tokenizer hands out. Unlike QString::fromUtf8 it
// keeps a leading U+FEFF, which in the middle of a page is a character.
QString toQString(QUtf8StringView utf8);
