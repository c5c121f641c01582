/*
 * Splits CSS bytes into consecutive coloured runs in one pass and tracks whether it is in a
 * selector, a property or a value. Braces switch between these modes, ':' and ';' move between
 * property and value, and an '@' in a selector marks an at-rule whose block holds further rules.
 * The returned int packs the mode into its low two bits together with flags for an unclosed
 * comment and a pending at-rule. A later call given that int carries on where this one stopped.
 */
#include "editor/text/cssscanner.h"

namespace CssScanner {

namespace {

// State bits: where we are in a rule, and whether a comment is open.
enum Mode { InSelector = 0,
            InProperty = 1,
            InValue = 2 };
// The flags lie above these bits, so state & ModeMask recovers the mode.
constexpr int ModeMask = 3;
constexpr int CommentBit = 4;
// The selector part began with '@' (a @media-like block holds rules).
constexpr int AtRuleBit = 8;

bool isIdentByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'
        || c >= 0x80;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

} // namespace

int scan(std::string_view bytes, int state, const std::function<void(std::size_t, std::size_t, Token)>& run)
{
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    // at() yields 0 past the end, so lookaheads such as at(i + 1) need no bounds check; 0
    // satisfies none of the tests.
    auto at = [&](std::size_t k) -> unsigned char { return k < n ? static_cast<unsigned char>(bytes[k]) : 0; };
    int mode = state & ModeMask;
    bool atRule = state & AtRuleBit;

    if (state & CommentBit) {
        std::size_t end = bytes.find("*/");
        if (end == std::string_view::npos) {
            if (n > 0)
                run(0, n, Comment);
            return mode | CommentBit | (atRule ? AtRuleBit : 0);
        }
        run(0, end + 2, Comment);
        i = end + 2;
    }

    while (i < n) {
        const unsigned char c = at(i);
        const std::size_t start = i;
        if (c == '/' && at(i + 1) == '*') {
            std::size_t end = bytes.find("*/", i + 2);
            if (end == std::string_view::npos) {
                run(start, n - start, Comment);
                return mode | CommentBit | (atRule ? AtRuleBit : 0);
            }
            i = end + 2;
            run(start, i - start, Comment);
            continue;
        }
        if (isSpace(c)) {
            while (i < n && isSpace(at(i)))
                ++i;
            run(start, i - start, Text);
            continue;
        }
        if (c == '"' || c == '\'') {
            ++i;
            // A string stops at its own quote or before a line break, so an unclosed string runs
            // no further than its line; a backslash skips the next byte, so 'a\'b' is one run.
            while (i < n && at(i) != c && at(i) != '\n') {
                if (at(i) == '\\' && i + 1 < n)
                    ++i;
                ++i;
            }
            if (i < n && at(i) == c)
                ++i;
            run(start, i - start, String);
            continue;
        }
        if (c == '{') {
            ++i;
            run(start, 1, Symbol);
            // A @media-like block holds rules; any other block holds declarations.
            mode = atRule ? InSelector : InProperty;
            // The at-rule flag is spent by its block's '{'.
            atRule = false;
            continue;
        }
        if (c == '}') {
            ++i;
            run(start, 1, Symbol);
            // '}' returns to selectors, whether it closes declarations or an at-rule's block.
            mode = InSelector;
            atRule = false;
            continue;
        }
        if (mode == InSelector) {
            // "@media" sets the flag so its '{' opens a block of rules; a ';' (as after an
            // @import) clears it.
            if (c == '@')
                atRule = true;
            if (c == ',' || c == '>' || c == '+' || c == '~' || c == ';' || c == '(' || c == ')') {
                ++i;
                run(start, 1, Symbol);
                if (c == ';')
                    atRule = false;
                continue;
            }
            while (i < n && !isSpace(at(i)) && at(i) != '{' && at(i) != '}' && at(i) != ',' && at(i) != '>'
                   && at(i) != '+' && at(i) != '~' && at(i) != ';' && at(i) != '"' && at(i) != '\''
                   && at(i) != '(' && at(i) != ')' && !(at(i) == '/' && at(i + 1) == '*'))
                ++i;
            if (i == start)
                ++i;
            run(start, i - start, Selector);
            continue;
        }
        if (mode == InProperty) {
            if (c == ':') {
                ++i;
                run(start, 1, Symbol);
                mode = InValue;
                continue;
            }
            if (c == ';') {
                ++i;
                run(start, 1, Symbol);
                continue;
            }
            // '*' counts as part of a property name.
            if (isIdentByte(c) || c == '*') {
                while (i < n && (isIdentByte(at(i)) || at(i) == '*'))
                    ++i;
                run(start, i - start, Property);
                continue;
            }
            // Any other byte between declarations is a one-byte Symbol.
            ++i;
            run(start, 1, Symbol);
            continue;
        }
        // In a value.
        if (c == ';') {
            ++i;
            run(start, 1, Symbol);
            mode = InProperty;
            continue;
        }
        // A number starts with a digit, a '.' before a digit, or a sign before either, so "-.5em"
        // is one Number. It must not follow an identifier byte: in "1px-2", "1px" is a Number, and
        // "-2" after the 'x' becomes a Value.
        const bool signedNumber = (c == '-' || c == '+') && (isDigit(at(i + 1)) || (at(i + 1) == '.' && isDigit(at(i + 2))));
        const bool startsNumber = isDigit(c) || (c == '.' && isDigit(at(i + 1))) || signedNumber;
        if (startsNumber && (start == 0 || !isIdentByte(at(start - 1)))) {
            if (signedNumber)
                ++i;
            // Digits and dots are taken together, so "1.2.3" is one run.
            while (i < n && (isDigit(at(i)) || at(i) == '.'))
                ++i;
            // Units and percentages belong to the number.
            while (i < n && ((at(i) >= 'a' && at(i) <= 'z') || (at(i) >= 'A' && at(i) <= 'Z') || at(i) == '%'))
                ++i;
            run(start, i - start, Number);
            continue;
        }
        // '#' and '!' open a Value, so "#fff" and "!important" are single runs.
        if (isIdentByte(c) || c == '#' || c == '!') {
            ++i;
            while (i < n && isIdentByte(at(i)))
                ++i;
            run(start, i - start, Value);
            continue;
        }
        // Anything else in a value, such as ',', '(' or '/', is a one-byte Symbol.
        ++i;
        run(start, 1, Symbol);
    }
    // A normal end drops the comment bit; the mode and a pending at-rule carry over.
    return mode | (atRule ? AtRuleBit : 0);
}

} // namespace CssScanner
