#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Per-device preferences kept in one JSON file as an object of key -> int, float or string.
// Changes stay in memory until Save(). A getter finds only values of its own type; any other
// value, like a missing key, reads as the fallback.
class Preferences {
public:
    // Loads `file` when it exists. A file that cannot be read as a JSON object is moved aside to
    // file + ".bad" and the preferences start empty.
    explicit Preferences(std::filesystem::path file);

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file atomically when something changed since the last load or save. False when
    // the write fails; the changes then stay unsaved.
    bool Save();
    bool IsDirty() const { return dirty_; }

    // The last problem met, for the log: a file moved aside on load or a failed save.
    const std::string& LastError() const { return lastError_; }

private:
    void Load();
    void SetAside();
    const nlohmann::ordered_json* Find(const std::string& key) const;
    void Set(const std::string& key, nlohmann::ordered_json value);

    std::filesystem::path file_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
    bool dirty_ = false;
    std::string lastError_;
};

}  // namespace engine
