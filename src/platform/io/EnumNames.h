#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace engine {

// Names of an enumeration's members, from one table. Specialise with
//   static constexpr std::array<std::pair<E, std::string_view>, N> names{...};
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::names;
};

// The member's name; empty for a value outside the table.
template <NamedEnum E>
constexpr std::string_view ToString(E value) {
    for (const auto& [member, name] : EnumNames<E>::names) {
        if (member == value) {
            return name;
        }
    }
    return {};
}

// The member with exactly this name.
template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view text) {
    for (const auto& [member, name] : EnumNames<E>::names) {
        if (name == text) {
            return member;
        }
    }
    return std::nullopt;
}

}  // namespace engine
