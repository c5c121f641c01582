#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

// Splits CSS text (UTF-8 bytes) into runs coloured by one attribute of the
// CSS highlighter. The scanner carries its state across calls in one int, so
// a lexer can restart at any line and the web highlighter inside any style
// region.
namespace CssScanner {

// Order of the CSS highlighter's attributes.
enum Token {
    Comment,
    Selector,
    Property,
    Value,
    Number,
    String,
    Symbol,
    Text,
    TokenCount,
};

// The state at the start of a style sheet.
constexpr int Initial = 0;

// Calls run(offset, length, token) for consecutive runs covering all of
// `bytes`, and returns the state after them.
int scan(std::string_view bytes, int state, const std::function<void(std::size_t, std::size_t, Token)>& run);

} // namespace CssScanner
