#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/io/EnumNames.h"
#include "platform/io/Text.h"

namespace quillon::shared {

// The member whose value is `number`; nullopt for a number outside the table.
template <engine::NamedEnum E, std::integral N>
constexpr std::optional<E> EnumFromNumber(N number) {
    using Underlying = std::underlying_type_t<E>;
    if (!std::in_range<Underlying>(number)) {
        return std::nullopt;
    }
    const auto value = static_cast<E>(number);
    for (const auto& [member, name] : engine::EnumNames<E>::names) {
        if (member == value) {
            return member;
        }
    }
    return std::nullopt;
}

// The member with this name, exactly, else ignoring ASCII case.
template <engine::NamedEnum E>
constexpr std::optional<E> ParseEnumIgnoringCase(std::string_view text) {
    if (const auto exact = engine::ParseEnum<E>(text)) {
        return exact;
    }
    for (const auto& [member, name] : engine::EnumNames<E>::names) {
        if (engine::EqualsIgnoringAsciiCase(name, text)) {
            return member;
        }
    }
    return std::nullopt;
}

// The standard enumeration parse: the exact, case-sensitive name, or a text of decimal digits
// taken as the number (named or not); anything else gives `fallback`.
template <engine::NamedEnum E>
E ParseEnumOr(std::string_view text, E fallback) {
    if (const auto named = engine::ParseEnum<E>(text)) {
        return *named;
    }
    using Underlying = std::underlying_type_t<E>;
    Underlying number{};
    const bool digitsOnly =
        !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly) {
        return fallback;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && end == text.data() + text.size() ? static_cast<E>(number)
                                                                    : fallback;
}

}  // namespace quillon::shared
