/*
 * Makes a project fit for a log line: the record is written to a JSON tree, secret texts in that
 * tree are overwritten, and the result is dumped. The work is done on a separate tree, so the
 * record keeps its real values.
 */
#include "shared/SecretMasking.h"

#include <array>
#include <string_view>

#include "platform/io/Record.h"
#include "platform/io/Text.h"

namespace quillon::shared {

namespace {

constexpr std::array<std::string_view, 4> kSecretKeys{"GASecretKey", "SecretKey", "UserSignature",
                                                      "Signature"};
constexpr std::string_view kMask = "****";

bool IsSecretKey(std::string_view key) {
    for (std::string_view secret : kSecretKeys) {
        if (engine::EqualsIgnoringAsciiCase(key, secret)) {
            return true;
        }
    }
    return false;
}

void MaskInPlace(nlohmann::ordered_json& json) {
    if (json.is_object()) {
        for (auto& [key, value] : json.items()) {
            // Only non-empty text is masked, so a log still shows that a secret is unset. A secret
            // key that holds an object or array takes the other branch and is searched inside.
            if (IsSecretKey(key) && value.is_string() &&
                !value.get_ref<const std::string&>().empty()) {
                value = kMask;
            } else {
                MaskInPlace(value);
            }
        }
    } else if (json.is_array()) {
        for (auto& element : json) {
            MaskInPlace(element);
        }
    }
}

}  // namespace

nlohmann::ordered_json MaskSecrets(nlohmann::ordered_json json) {
    MaskInPlace(json);
    return json;
}

std::string ProjectLogText(const Project& project) {
    return engine::DumpJson(MaskSecrets(engine::WriteRecord(project)));
}

}  // namespace quillon::shared
