#pragma once

#include "editor/html/htmltokenizer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUtf8StringView>

#include <cstdint>
#include <deque>
#include <memory>

// Flat HTML tokenizer over a page's UTF-8 bytes (the editor's buffer, a
// file's bytes): tag and text elements in document order. It builds no
// tree, knows no element names and never fails. The bytes are walked in
// place and a token is only where it lies in them. A tag's name and
// parameters, or a text's line, are cut when asked for, and decoded to
// UTF-16 only by toQString. The page reads as its text would, lines split
// at CR, LF and CR LF, a leading byte order mark skipped and a byte that
// is not UTF-8 read as U+FFFD.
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
