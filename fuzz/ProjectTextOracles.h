#pragma once

#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/io/Record.h"
#include "shared/ProjectReader.h"

// Oracles of the two JSON texts a project document embeds, shared by the document's target and
// the targets of each text.
namespace fuzz {

// A priority list that reads writes, by number and by name, to texts that read the same.
inline void CheckNetworkPriority(std::string_view text) {
    using quillon::shared::ParseNetworkPriority;
    const auto parsed = ParseNetworkPriority(text);
    if (!parsed) {
        Check(parsed.error.starts_with("NetworkPriority"), "a priority error names the field");
        return;
    }
    nlohmann::ordered_json numbers = nlohmann::ordered_json::array();
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const auto network : *parsed.value) {
        numbers.push_back(static_cast<int32_t>(network));
        names.push_back(std::string(engine::ToString(network)));
    }
    for (const auto& written : {numbers, names}) {
        const auto again = ParseNetworkPriority(engine::DumpJson(written));
        Check(again && *again.value == *parsed.value, "a written priority reads the same");
    }
}

// A remote config that reads writes to a text that reads the same.
inline void CheckRemoteConfig(std::string_view text) {
    using quillon::shared::ParseRemoteConfig;
    const auto parsed = ParseRemoteConfig(text);
    if (!parsed) {
        Check(parsed.error.starts_with("RemoteConfig"), "a remote config error names the field");
        return;
    }
    const auto again = ParseRemoteConfig(engine::WriteRecordText(*parsed.value));
    Check(again && *again.value == *parsed.value, "a written remote config reads the same");
}

}  // namespace fuzz
