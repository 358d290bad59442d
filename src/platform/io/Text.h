/*
 * Lowers, compares and trims text byte by byte without the locale, so bytes outside ASCII stay as
 * they are.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Small text helpers on ASCII letters and white space.
namespace engine {

constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

inline std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), LowerAscii);
    return lower;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, LowerAscii, LowerAscii);
}

constexpr bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// `text` without white space at either end.
constexpr std::string_view Trim(std::string_view text) {
    // Emptiness is tested first because front() needs a character. White space alone ends as an
    // empty view, and the result still points into the caller's buffer.
    while (!text.empty() && IsWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace engine
