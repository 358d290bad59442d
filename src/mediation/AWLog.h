#pragma once

#include <string_view>

#include "shared/SharedUtils.h"

// The mediation layer's log lines, through the shared logger with the AdWeave prefix.
namespace quillon::adweave::awlog {

inline void Info(std::string_view message) {
    shared::SharedUtils::Log(message, shared::SharedUtils::MessageSource::AW,
                             shared::SharedUtils::MessageTypes::Info);
}
inline void Warning(std::string_view message) {
    shared::SharedUtils::Log(message, shared::SharedUtils::MessageSource::AW,
                             shared::SharedUtils::MessageTypes::Warning);
}
inline void Error(std::string_view message) {
    shared::SharedUtils::Log(message, shared::SharedUtils::MessageSource::AW,
                             shared::SharedUtils::MessageTypes::Error);
}

// A switch as the layer prints it.
constexpr std::string_view TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace quillon::adweave::awlog
