// The stored preferences file: an object is taken as it is and every value reads the same after a
// save and a reload; anything else is set aside byte for byte and the preferences start empty.
#include <vector>

#include "FuzzSupport.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Preferences.h"
#include "platform/io/Record.h"
#include "platform/io/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = "fuzz.saved";

// Every getter of `key` reads the same in both.
bool SameValues(const engine::Preferences& a, const engine::Preferences& b,
                const std::string& key) {
    // Both sides get the same fallbacks, and every key goes through all three getters whatever
    // type its value has. HasKey is compared as well, because it tells a missing key from one
    // whose value happens to equal a fallback.
    constexpr int kIntFallback = -17;
    constexpr float kFloatFallback = -17.5f;
    return a.HasKey(key) == b.HasKey(key) &&
           a.GetInt(key, kIntFallback) == b.GetInt(key, kIntFallback) &&
           a.GetFloat(key, kFloatFallback) == b.GetFloat(key, kFloatFallback) &&
           a.GetString(key, "-") == b.GetString(key, "-");
}

void CheckObject(const fs::path& file, const nlohmann::ordered_json& object) {
    engine::Preferences loaded(file);
    fuzz::Check(loaded.LastError().empty() && !loaded.IsDirty(), "an object loads cleanly");
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        fuzz::Check(loaded.HasKey(key), "every key of the file is there");
        keys.push_back(key);
    }
    // This change has to come after the IsDirty check above. If the input already holds this key,
    // its value is replaced and the key is merely compared twice below.
    loaded.SetString(kMarker, "yes");
    fuzz::Check(loaded.Save(), "the preferences save");
    const engine::Preferences reloaded(file);
    keys.push_back(kMarker);
    for (const std::string& key : keys) {
        fuzz::Check(SameValues(loaded, reloaded, key), "a value reads the same after a reload");
    }
}

// Constructing the preferences must be enough to move the file away. A missing .bad file fails the
// check even for empty `bytes`, since an empty optional equals no text.
void CheckUnreadable(const fs::path& file, std::string_view bytes) {
    const engine::Preferences loaded(file);
    fuzz::Check(!loaded.LastError().empty(), "an unreadable file is reported");
    fuzz::Check(!fs::exists(file) && engine::ReadWholeFile(file.string() + ".bad") == bytes,
                "an unreadable file is set aside byte for byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const engine::TemporaryFolder folder("lasso-fuzz");
    const fs::path file = folder.Path() / "preferences.json";
    // The folder lasts for the whole run, so a .bad file left by an earlier input could be
    // mistaken for this one's.
    fuzz::Remove(file.string() + ".bad");
    const std::string_view bytes = fuzz::Text(data, size);
    fuzz::WriteInput(file, bytes);
    nlohmann::ordered_json json;
    // Valid JSON is not enough: {"a":1} goes to CheckObject, while [1] parses but must be set
    // aside.
    if (engine::ParseJsonText(bytes, json) && json.is_object()) {
        CheckObject(file, json);
    } else {
        CheckUnreadable(file, bytes);
    }
    return 0;
}
