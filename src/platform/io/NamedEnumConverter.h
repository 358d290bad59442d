#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/io/EnumNames.h"
#include "platform/io/Record.h"

namespace engine {

// JSON conversion of an enumeration by member name, for record fields a person edits. Specialise
// ValueConverter<E> by deriving from it.
template <NamedEnum E>
struct NamedEnumConverter {
    static nlohmann::ordered_json Write(E value) { return std::string(ToString(value)); }
    static bool Read(const nlohmann::ordered_json& json, E& out, ReadContext& context) {
        const auto parsed =
            json.is_string() ? ParseEnum<E>(json.get_ref<const std::string&>()) : std::nullopt;
        if (!parsed) {
            return context.Fail(Expectation());
        }
        out = *parsed;
        return true;
    }

private:
    static std::string Expectation() {
        std::string text;
        for (const auto& [member, name] : EnumNames<E>::names) {
            text += text.empty() ? "expected one of " : ", ";
            text += name;
        }
        return text;
    }
};

}  // namespace engine
