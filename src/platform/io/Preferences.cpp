/*
 * Holds settings in memory as one JSON object and writes them back on request. The constructor
 * loads the file once; after that the getters read values_ through Find(), while setters and
 * deletions change it and raise dirty_. Save() writes the whole object when dirty_ is set and
 * clears the flag only after a successful write.
 */
#include "platform/io/Preferences.h"

#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "platform/io/AtomicFile.h"
#include "platform/io/Record.h"

namespace engine {
namespace {

// `value` converted to T, or `fallback` when it does not fit.
template <class T>
T ConvertOr(const nlohmann::ordered_json& value, T fallback) {
    ReadContext context;
    T result{};
    return ValueConverter<T>::Read(value, result, context) ? result : fallback;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void Preferences::Load() {
    // With an error_code exists() does not throw; a failed check counts as a missing file, so
    // nothing is moved aside.
    std::error_code code;
    if (!std::filesystem::exists(file_, code)) {
        return;
    }
    const auto bytes = ReadWholeFile(file_);
    nlohmann::ordered_json loaded;
    // Valid JSON of another kind, such as [1], is rejected too, because the lookups and Set() need
    // values_ to be an object.
    if (!bytes || !ParseJsonText(*bytes, loaded) || !loaded.is_object()) {
        SetAside();
        return;
    }
    values_ = std::move(loaded);
}

void Preferences::SetAside() {
    std::string error;
    const std::optional<std::filesystem::path> aside = SetFileAside(file_, &error);
    lastError_ = aside
                     ? fmt::format("unreadable {0} moved to {1}", file_.string(), aside->string())
                     : fmt::format("cannot move unreadable {0} aside: {1}", file_.string(), error);
}

const nlohmann::ordered_json* Preferences::Find(const std::string& key) const {
    const auto found = values_.find(key);
    // Points into values_, so it is good only until the next change to values_.
    return found != values_.end() ? &*found : nullptr;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    const auto* value = Find(key);
    // 3000000000 passes the integer test but does not fit a 32-bit int, so ConvertOr() gives the
    // fallback.
    return value != nullptr && value->is_number_integer() ? ConvertOr(*value, fallback) : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    const auto* value = Find(key);
    // A 1 typed into the file is an integer and reads as the fallback; SetFloat() stores 1 as 1.0,
    // which reads back.
    return value != nullptr && value->is_number_float() ? ConvertOr(*value, fallback) : fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    const auto* value = Find(key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : fallback;
}

void Preferences::SetInt(const std::string& key, int value) {
    Set(key, ValueConverter<int>::Write(value));
}

void Preferences::SetFloat(const std::string& key, float value) {
    Set(key, ValueConverter<float>::Write(value));
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void Preferences::Set(const std::string& key, nlohmann::ordered_json value) {
    // Integers compare equal to floats of the same value, so the float flag is compared too.
    const auto* current = Find(key);
    // After SetInt(key, 1), SetFloat(key, 1.0f) must still be stored, or GetFloat() would keep
    // returning its fallback.
    if (current != nullptr && current->is_number_float() == value.is_number_float() &&
        *current == value) {
        return;
    }
    values_[key] = std::move(value);
    dirty_ = true;
}

bool Preferences::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

void Preferences::DeleteKey(const std::string& key) {
    // Deleting a missing key leaves dirty_ alone and so causes no write.
    if (values_.erase(key) > 0) {
        dirty_ = true;
    }
}

void Preferences::DeleteAll() {
    if (!values_.empty()) {
        values_ = nlohmann::ordered_json::object();
        dirty_ = true;
    }
}

bool Preferences::Save() {
    if (!dirty_) {
        return true;
    }
    if (!WriteFileAtomically(file_, DumpJson(values_, 2), &lastError_)) {
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
