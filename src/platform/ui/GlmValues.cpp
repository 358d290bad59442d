/*
 * Fills a fixed run of floats from a JSON array, checking the size before it writes anything.
 */
#include "platform/ui/GlmValues.h"

namespace engine::detail {

bool ReadFloats(const nlohmann::ordered_json& json, std::span<float> out,
                std::string_view expectation, ReadContext& context) {
    if (!json.is_array() || json.size() != out.size()) {
        return context.Fail(expectation);
    }
    for (size_t index = 0; index < out.size(); ++index) {
        // Elements before a failing one are already written, so callers read into a local array.
        if (!context.ReadChild(index, json[index], out[index])) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::detail
