// The project document: a document that reads writes to one that reads the same, its log text is
// its own text with every secret masked (so no secret shows), its embedded texts hold their
// oracles, and masking any JSON leaves no secret value in place.
#include <algorithm>
#include <array>

#include "FuzzSupport.h"
#include "ProjectTextOracles.h"
#include "platform/io/Text.h"
#include "shared/ProjectReader.h"
#include "shared/SecretMasking.h"

namespace {

using quillon::shared::Project;

constexpr std::string_view kMask = "****";

// The project with every non-empty secret replaced by the mask, as a log line must show it.
Project Masked(Project project) {
    if (project.AdConfigs) {
        for (auto& config : *project.AdConfigs) {
            if (config.AdIds && config.AdIds->GASecretKey && !config.AdIds->GASecretKey->empty()) {
                config.AdIds->GASecretKey = std::string(kMask);
            }
        }
    }
    return project;
}

void CheckEmbeddedTexts(const Project& project) {
    if (!project.AdConfigs) {
        return;
    }
    for (const auto& config : *project.AdConfigs) {
        if (!config.ConfigData) {
            continue;
        }
        if (config.ConfigData->NetworkPriority) {
            fuzz::CheckNetworkPriority(*config.ConfigData->NetworkPriority);
        }
        if (config.ConfigData->RemoteConfig) {
            fuzz::CheckRemoteConfig(*config.ConfigData->RemoteConfig);
        }
    }
}

bool IsSecretKey(std::string_view key) {
    constexpr std::array<std::string_view, 4> kSecretKeys{"GASecretKey", "SecretKey",
                                                          "UserSignature", "Signature"};
    for (const std::string_view secret : kSecretKeys) {
        if (engine::EqualsIgnoringAsciiCase(key, secret)) {
            return true;
        }
    }
    return false;
}

// No secret key, at any depth, holds non-empty text other than the mask.
bool HoldsNoSecret(const nlohmann::ordered_json& json) {
    if (json.is_array()) {
        return std::all_of(json.begin(), json.end(), HoldsNoSecret);
    }
    if (!json.is_object()) {
        return true;
    }
    for (const auto& [key, value] : json.items()) {
        const bool secretText =
            IsSecretKey(key) && value.is_string() && !value.get_ref<const std::string&>().empty();
        if (secretText ? value != kMask : !HoldsNoSecret(value)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    nlohmann::ordered_json json;
    if (engine::ParseJsonText(text, json)) {
        fuzz::Check(HoldsNoSecret(quillon::shared::MaskSecrets(json)), "masking leaves no secret");
    }
    const auto parsed = quillon::shared::ParseProject(text);
    if (!parsed) {
        fuzz::Check(parsed.error.starts_with("Project"), "a refusal names the document");
        return 0;
    }
    const Project& project = *parsed.value;
    const auto again = quillon::shared::ParseProject(engine::WriteRecordText(project));
    fuzz::Check(again && *again.value == project, "a written document reads the same");
    fuzz::Check(
        quillon::shared::ProjectLogText(project) == engine::WriteRecordText(Masked(project)),
        "the log text is the document with its secrets masked");
    CheckEmbeddedTexts(project);
    return 0;
}
