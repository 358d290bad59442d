#pragma once

#include <span>
#include <string_view>
#include <tuple>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/io/Record.h"
#include "platform/ui/Color.h"

namespace engine {

namespace detail {

// Reads an array of as many numbers as `out` holds; a wrong size fails with `expectation`.
bool ReadFloats(const nlohmann::ordered_json& json, std::span<float> out,
                std::string_view expectation, ReadContext& context);

// The keys of a vector written as an object.
inline constexpr auto kVectorFields = std::make_tuple(
    Field("x", &glm::vec3::x), Field("y", &glm::vec3::y), Field("z", &glm::vec3::z));

}  // namespace detail

// A vector is written as an array of three numbers, [x, y, z], and read from one or from an
// object {"x": ..., "y": ..., "z": ...}, whose keys are found and read as a record's fields are:
// a missing key keeps its component.
template <>
struct ValueConverter<glm::vec3> {
    static nlohmann::ordered_json Write(const glm::vec3& value) {
        return {detail::ShortestDouble(value.x), detail::ShortestDouble(value.y),
                detail::ShortestDouble(value.z)};
    }
    static bool Read(const nlohmann::ordered_json& json, glm::vec3& out, ReadContext& context) {
        if (json.is_object()) {
            return detail::ReadFields(json, out, detail::kVectorFields, context);
        }
        if (!json.is_array()) {
            return context.Fail("expected an array of 3 numbers or an object with x, y and z");
        }
        float xyz[3] = {};
        if (!detail::ReadFloats(json, xyz, "expected an array of 3 numbers", context)) {
            return false;
        }
        out = {xyz[0], xyz[1], xyz[2]};
        return true;
    }
};

// A colour is [r, g, b] (opaque) or [r, g, b, a], each from 0 to 1.
template <>
struct ValueConverter<Color> {
    static nlohmann::ordered_json Write(const Color& value) {
        return {detail::ShortestDouble(value.r), detail::ShortestDouble(value.g),
                detail::ShortestDouble(value.b), detail::ShortestDouble(value.a)};
    }
    static bool Read(const nlohmann::ordered_json& json, Color& out, ReadContext& context) {
        constexpr std::string_view kExpectation = "expected an array of 3 or 4 numbers";
        float rgba[4] = {0, 0, 0, 1};
        const size_t count = json.is_array() && json.size() == 4 ? 4 : 3;
        if (!detail::ReadFloats(json, std::span(rgba, count), kExpectation, context)) {
            return false;
        }
        out = {rgba[0], rgba[1], rgba[2], rgba[3]};
        return true;
    }
};

}  // namespace engine
