#include "framework/save/LUM_SaveSystem.h"

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <new>
#include <system_error>

#include <fmt/format.h>

#include "framework/save/SaveData.h"
#include "framework/save/SaveTextCodec.h"
#include "platform/engine/Application.h"
#include "platform/io/AtomicFile.h"
#include "shared/SharedUtils.h"

namespace quillon::lumen {

namespace {

namespace fs = std::filesystem;
using shared::SharedUtils;

static_assert(LUM_SAVE_KEY_MASK >= 0 && LUM_SAVE_KEY_MASK <= 0xFF, "the mask has 8 bits");
static_assert(LUM_SAVE_KEY_FALLBACK >= 10000000 && LUM_SAVE_KEY_FALLBACK <= 99999999,
              "the fallback seed has eight digits");

constexpr int32_t kProjectIdNotSet = -1;
constexpr std::string_view kSaveFileName = "SaveData.sav";
constexpr std::string_view kLegacyFileName = "SavedGame.json";

void LogInfo(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::LUM, SharedUtils::MessageTypes::Info);
}

void LogError(std::string_view message) {
    SharedUtils::Log(message, SharedUtils::MessageSource::LUM, SharedUtils::MessageTypes::Error);
}

// The first four bytes of the SHA-256 of the seed's decimal text, read as a little-endian
// signed integer, made non-negative (the most negative value stays as it is).
int32_t KeyFor(int32_t projectId) {
    const int32_t seed =
        projectId == kProjectIdNotSet ? LUM_SAVE_KEY_FALLBACK : projectId ^ LUM_SAVE_KEY_MASK;
    const std::string text = std::to_string(seed);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    // With a built-in digest, EVP_Digest fails only when it cannot allocate its context.
    if (EVP_Digest(text.data(), text.size(), digest.data(), nullptr, EVP_sha256(), nullptr) != 1) {
        throw std::bad_alloc();
    }
    const uint32_t bits = uint32_t{digest[0]} | uint32_t{digest[1]} << 8 |
                          uint32_t{digest[2]} << 16 | uint32_t{digest[3]} << 24;
    return static_cast<int32_t>(static_cast<int32_t>(bits) < 0 ? 0u - bits : bits);
}

std::u16string Scramble(std::u16string_view text, int32_t key) {
    const auto mask = static_cast<char16_t>(key & 0xFFFF);
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        out += static_cast<char16_t>(unit ^ mask);
    }
    return out;
}

fs::path DataFile(std::string_view name) {
    return fs::path(engine::Application::persistentDataPath()) / name;
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

SaveData* LiveRecord() {
    SaveData* live = SaveData::Instance();
    if (live == nullptr) {
        LogError("Game save data is not set up: there is no live record to load or save");
    }
    return live;
}

// Writes `record` over the save file and logs the outcome.
bool Save(const SaveData& record, const fs::path& path) {
    std::string error;
    if (!LUM_SaveSystem::WriteSaveFile(path, record, SharedUtils::Settings().ProjectID, error)) {
        LogError(fmt::format("Game save file could not be saved: {0}", error));
        return false;
    }
    LogInfo(fmt::format("Game save file successfully saved at: {0}", path.string()));
    return true;
}

// Moves an unreadable file to its ".bad" name, replacing an older one; where it went, or nullopt
// (logged) when it could not be moved.
std::optional<fs::path> MoveAside(const fs::path& path) {
    std::string error;
    std::optional<fs::path> aside = engine::SetFileAside(path, &error);
    if (!aside) {
        LogError(
            fmt::format("Game save file could not be set aside: {0}: {1}", path.string(), error));
    }
    return aside;
}

// Sets the unreadable save file aside with the reset's lines; false when it could not be moved,
// so nothing may be written over it.
bool SetCurrentFileAside(const fs::path& path) {
    LogError("Game save file is invalid or has been modified !");
    const bool setAside = MoveAside(path).has_value();
    LogError("Deleting current save file and resetting !");
    return setAside;
}

// An unreadable legacy file resets nothing: the current file, if any, is loaded next.
void SetLegacyFileAside(const fs::path& path) {
    if (const std::optional<fs::path> aside = MoveAside(path)) {
        LogError(
            fmt::format("Legacy save file is invalid or has been modified and was kept as: {0}",
                        aside->string()));
    }
}

bool ApplyLegacyFile(const fs::path& path, SaveData& live) {
    const std::optional<std::string> text = engine::ReadWholeFile(path);
    return text && engine::ReadRecordText(*text, live, engine::KeyMatch::Exact);
}

bool ApplySaveFile(const fs::path& path, SaveData& live) {
    const std::optional<std::string> bytes = engine::ReadWholeFile(path);
    return bytes && LUM_SaveSystem::DecodeSaveFile(*bytes, SharedUtils::Settings().ProjectID, live);
}

// The new file is written before the legacy one goes, so a crash in between loses nothing.
void ConvertLegacyFile(const SaveData& live, const fs::path& legacy, const fs::path& current) {
    if (!Save(live, current)) {
        return;  // the legacy file stays, for the next launch
    }
    std::error_code error;
    fs::remove(legacy, error);
    if (error) {
        LogError(fmt::format("Legacy save file could not be removed: {0}: {1}", legacy.string(),
                             error.message()));
    }
    LogInfo("Legacy save file loaded and converted to new format.");
}

}  // namespace

void LUM_SaveSystem::LoadProgress() {
    SaveData* live = LiveRecord();
    if (live == nullptr) {
        return;
    }
    const fs::path legacy = GetLegacySavePath();
    const fs::path current = GetSavePath();
    if (Exists(legacy)) {
        if (ApplyLegacyFile(legacy, *live)) {
            ConvertLegacyFile(*live, legacy, current);
            return;
        }
        SetLegacyFileAside(legacy);
    }
    if (Exists(current)) {
        if (ApplySaveFile(current, *live)) {
            LogInfo(fmt::format("Game save file successfully loaded from: {0}", current.string()));
            return;
        }
        if (!SetCurrentFileAside(current)) {
            return;  // the unreadable file stays where it is, for support to recover
        }
    }
    Save(*live, current);
}

void LUM_SaveSystem::SaveProgress() {
    if (const SaveData* live = LiveRecord(); live != nullptr) {
        Save(*live, GetSavePath());
    }
}

void LUM_SaveSystem::DeleteProgress() {
    std::error_code error;
    fs::remove(GetSavePath(), error);
    if (error) {
        LogError(fmt::format("Game save file could not be deleted: {0}: {1}", GetSavePath(),
                             error.message()));
    }
}

std::u16string LUM_SaveSystem::EncryptDecryptData(std::u16string_view gameData) {
    return Scramble(gameData, GetIntegerValue());
}

std::optional<std::string> LUM_SaveSystem::EncodeSaveFile(const SaveData& record,
                                                          int32_t projectId) {
    const std::optional<std::u16string> units = DecodeSaveText(engine::WriteRecordText(record));
    if (!units) {
        return std::nullopt;
    }
    return EncodeSaveText(Scramble(*units, KeyFor(projectId)));
}

bool LUM_SaveSystem::WriteSaveFile(const fs::path& path, const SaveData& record, int32_t projectId,
                                   std::string& error) {
    const std::optional<std::string> bytes = EncodeSaveFile(record, projectId);
    if (!bytes) {
        error = "the record's text is not UTF-8";
        return false;
    }
    return engine::WriteFileAtomically(path, *bytes, &error);
}

engine::ReadResult LUM_SaveSystem::DecodeSaveFile(std::string_view bytes, int32_t projectId,
                                                  SaveData& target) {
    const std::optional<std::u16string> units = DecodeSaveText(bytes);
    if (!units) {
        return {false, "not UTF-8 text"};
    }
    nlohmann::ordered_json json;
    if (!engine::ParseJsonText(EncodeSaveText(Scramble(*units, KeyFor(projectId))), json)) {
        return {false,
                "not JSON once unscrambled: another project id, or an edited or damaged file"};
    }
    return engine::ReadRecord(json, target, engine::KeyMatch::Exact);
}

int32_t LUM_SaveSystem::GetIntegerValue() {
    return KeyFor(SharedUtils::Settings().ProjectID);
}

std::string LUM_SaveSystem::GetSavePath() {
    return DataFile(kSaveFileName).string();
}

std::string LUM_SaveSystem::GetLegacySavePath() {
    return DataFile(kLegacyFileName).string();
}

}  // namespace quillon::lumen
