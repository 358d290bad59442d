/*
 * Turns JSON text into typed settings, and turns each failure into a message that begins with the
 * field's name. Text is parsed to a JSON tree first, then mapped onto a record or, for the network
 * priority, walked entry by entry. A result with no value carries the error text, so callers test
 * it before using the value.
 */
#include "shared/ProjectReader.h"

#include <fmt/format.h>

namespace quillon::shared {
namespace {

// Parses `text` as JSON; the error names the field.
std::optional<std::string> ParseJson(std::string_view field, std::string_view text,
                                     nlohmann::ordered_json& out) {
    if (engine::ReadResult parsed = engine::ParseJsonText(text, out); !parsed) {
        return fmt::format("{0}: {1}", field, parsed.error);
    }
    return std::nullopt;
}

// Reads `text` as a T, prefixing every error with `field`.
template <class T>
Parsed<T> ParseRecord(std::string_view field, std::string_view text) {
    nlohmann::ordered_json json;
    if (auto error = ParseJson(field, text, json)) {
        return {std::nullopt, std::move(*error)};
    }
    T record{};
    if (const engine::ReadResult read = engine::ReadRecord(json, record); !read) {
        // An error that starts with "expected" has no member name in front, so it follows a colon,
        // as in "Project: expected ..."; other errors are joined with a dot, so the member reads
        // as a path below the field.
        const std::string_view separator = read.error.starts_with("expected") ? ": " : ".";
        return {std::nullopt, fmt::format("{0}{1}{2}", field, separator, read.error)};
    }
    return {std::move(record), {}};
}

std::optional<Networks> NetworkFromJson(const nlohmann::ordered_json& entry) {
    if (entry.is_number_integer()) {
        // Read as 64 bits so that a large number reaches the check intact; 4294967306 cut to 32
        // bits would turn into 10.
        return EnumFromNumber<Networks>(entry.get<int64_t>());
    }
    if (entry.is_string()) {
        return ParseEnumIgnoringCase<Networks>(entry.get_ref<const std::string&>());
    }
    return std::nullopt;
}

}  // namespace

Parsed<Project> ParseProject(std::string_view text) {
    Parsed<Project> parsed = ParseRecord<Project>("Project", text);
    if (parsed && !parsed.value->ProjectConfig) {
        return {std::nullopt, "Project: ProjectConfig is missing"};
    }
    return parsed;
}

Parsed<std::vector<Networks>> ParseNetworkPriority(std::string_view text) {
    nlohmann::ordered_json json;
    if (auto error = ParseJson("NetworkPriority", text, json)) {
        return {std::nullopt, std::move(*error)};
    }
    if (!json.is_array()) {
        return {std::nullopt, "NetworkPriority: expected an array"};
    }
    std::vector<Networks> priority;
    for (std::size_t index = 0; index < json.size(); ++index) {
        const std::optional<Networks> network = NetworkFromJson(json[index]);
        if (!network) {
            // One bad entry refuses the whole list; an empty array gives an empty list, and
            // repeated networks are kept.
            return {std::nullopt, fmt::format("NetworkPriority[{0}]: {1} is not a network", index,
                                              engine::DumpJson(json[index]))};
        }
        priority.push_back(*network);
    }
    return {std::move(priority), {}};
}

Parsed<RemoteData> ParseRemoteConfig(std::string_view text) {
    return ParseRecord<RemoteData>("RemoteConfig", text);
}

}  // namespace quillon::shared
