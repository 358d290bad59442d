/*
 * Does the work behind the record converters that needs no templates: error paths, key lookup,
 * number conversion, parsing and dumping. A converter that rejects a value ends in
 * ReadContext::Fail(), which turns the keys and indexes pushed by ReadChild() into a readable
 * path. The number helpers answer nullopt for values out of range, so the converters can report
 * them instead of running into an undefined cast.
 */
#include "platform/io/Record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "platform/io/Text.h"

namespace engine {

// Must be called while the segments are still pushed: "Players", 1, "name" become
// "Players[1].name". At the root the path is empty and the expectation stands alone.
bool ReadContext::Fail(std::string_view expectation) {
    std::string path;
    for (const auto& segment : path_) {
        if (const auto* key = std::get_if<std::string_view>(&segment)) {
            path += path.empty() ? "" : ".";
            path += *key;
        } else {
            fmt::format_to(std::back_inserter(path), "[{0}]", std::get<std::size_t>(segment));
        }
    }
    error_ = path.empty() ? std::string(expectation) : fmt::format("{0}: {1}", path, expectation);
    return false;
}

namespace detail {

const nlohmann::ordered_json* FindKey(const nlohmann::ordered_json& object, std::string_view key,
                                      KeyMatch keys) {
    if (const auto exact = object.find(key); exact != object.end()) {
        return &*exact;
    }
    if (keys == KeyMatch::Exact) {
        return nullptr;
    }
    for (const auto& [name, value] : object.items()) {
        if (EqualsIgnoringAsciiCase(name, key)) {
            return &value;
        }
    }
    return nullptr;
}

double ShortestDouble(float value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double result = value;
    // The text has no terminating NUL, so written.ptr marks its end. from_chars stores nothing
    // when it fails, which leaves the plain widened value.
    std::from_chars(text, written.ptr, result);
    return result;
}

std::optional<float> NarrowToFloat(double value) {
    // Halfway between the largest float and the next power of two: from here on a double rounds
    // to infinity. Below it, values past the largest float round to it.
    constexpr double kRoundsToInfinity = 0x1.ffffffp+127;
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (std::isfinite(value) && std::abs(value) >= kRoundsToInfinity) {
        return std::nullopt;
    }
    // Casting a finite double beyond the float range is undefined, hence the clamp: 3.4028235e38
    // becomes the largest float. NaN and infinities pass through.
    return static_cast<float>(std::isfinite(value) ? std::clamp(value, -kLargest, kLargest)
                                                   : value);
}

std::optional<std::intmax_t> WholeSigned(double value, int digits) {
    const double bound = std::ldexp(1.0, digits);
    // With 31 digits the bound is 2147483648, so 2147483647.0 passes and 2147483648.0 does not.
    // The negated test also rejects NaN, which fails both comparisons.
    if (!(value >= -bound && value < bound) || std::trunc(value) != value) {
        return std::nullopt;
    }
    return static_cast<std::intmax_t>(value);
}

std::optional<std::uintmax_t> WholeUnsigned(double value, int digits) {
    if (!(value >= 0 && value < std::ldexp(1.0, digits)) || std::trunc(value) != value) {
        return std::nullopt;
    }
    return static_cast<std::uintmax_t>(value);
}

std::string IntegerExpectation(std::intmax_t min, std::uintmax_t max) {
    return fmt::format("expected an integer from {0} to {1}", min, max);
}

}  // namespace detail

ReadResult ParseJsonText(std::string_view text, nlohmann::ordered_json& out) {
    // The parser's own message quotes the text around the fault, which may be a secret.
    try {
        out = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::parse_error& e) {
        // parse_error derives from exception, so it has to be caught first.
        return {false, fmt::format("not valid JSON (syntax error at byte {0})", e.byte)};
    } catch (const nlohmann::ordered_json::exception&) {
        return {false, "not valid JSON (a number out of range)"};
    }
    return {true, {}};
}

std::string DumpJson(const nlohmann::ordered_json& json, int indent) {
    return json.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
