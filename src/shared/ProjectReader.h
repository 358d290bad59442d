#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/ProjectEnums.h"
#include "shared/ProjectRecords.h"

namespace quillon::shared {

// A value read from text, or the reason it could not be, naming the field.
template <class T>
struct Parsed {
    std::optional<T> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
};

// The project document. A document that is not valid JSON, holds a value of the wrong type or
// lacks ProjectConfig is refused as a whole, so the packaged settings stay in force.
Parsed<Project> ParseProject(std::string_view text);

// ConfigData.NetworkPriority: a JSON array of Networks numbers or names, highest priority first.
Parsed<std::vector<Networks>> ParseNetworkPriority(std::string_view text);

// ConfigData.RemoteConfig: the JSON text of a RemoteData object; missing keys keep the defaults.
Parsed<RemoteData> ParseRemoteConfig(std::string_view text);

}  // namespace quillon::shared
