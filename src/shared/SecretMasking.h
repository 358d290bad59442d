#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "shared/ProjectRecords.h"

namespace quillon::shared {

// The same JSON with the values of secret keys (GASecretKey, SecretKey, UserSignature, Signature;
// any letter case, at any depth) replaced by "****" when they are non-empty text.
nlohmann::ordered_json MaskSecrets(nlohmann::ordered_json json);

// The project document as a log line may show it: compact JSON with the secrets masked.
std::string ProjectLogText(const Project& project);

}  // namespace quillon::shared
