#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/Record.h"

namespace quillon::lumen {

struct SaveData;

// Keeps the live SaveData in "SaveData.sav" in the persistent data folder: compact JSON whose
// UTF-16 code units are scrambled with a key derived from the project id.
class LUM_SaveSystem {
public:
    // Applies the save file to the live record. A legacy "SavedGame.json" is converted once. A
    // file that cannot be read is set aside with ".bad" added to its name; an unreadable save
    // file is replaced by the live record, an unreadable legacy file leaves the save file to load.
    // Keys match exactly: both files are written by the game.
    static void LoadProgress();
    // Replaces the save file with the live record, atomically.
    static void SaveProgress();
    static void DeleteProgress();
    // Scrambles code units with the current project's save key; undoes itself.
    static std::u16string EncryptDecryptData(std::u16string_view gameData);

    // The bytes of a save file holding `record` for `projectId`; nullopt if its text is not UTF-8.
    static std::optional<std::string> EncodeSaveFile(const SaveData& record, int32_t projectId);
    // Replaces the file at `path` with a save file holding `record` for `projectId`, atomically;
    // false, with `error` set, when it cannot.
    static bool WriteSaveFile(const std::filesystem::path& path, const SaveData& record,
                              int32_t projectId, std::string& error);
    // Reads the bytes of a save file for `projectId` over `target`, which is left unchanged on
    // failure.
    static engine::ReadResult DecodeSaveFile(std::string_view bytes, int32_t projectId,
                                             SaveData& target);

private:
    // The save key of the current project id.
    static int32_t GetIntegerValue();
    static std::string GetSavePath();
    static std::string GetLegacySavePath();
};

}  // namespace quillon::lumen
