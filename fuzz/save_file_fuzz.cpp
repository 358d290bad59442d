// The save file decoder, fed both the file's bytes as they are and a JSON text scrambled as a save
// file: a failed decode leaves the target unchanged, and a decoded record encodes to a file that
// decodes to the same record.
#include "FuzzSupport.h"
#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveTextCodec.h"
#include "shared/SharedUtils.h"

namespace {

using quillon::lumen::LUM_SaveSystem;
using quillon::lumen::PlayerData;
using quillon::lumen::SaveData;

constexpr int32_t kProjectId = 4127;

SaveData SampleRecord() {
    SaveData record(7, 1250, 12, {PlayerData(true), PlayerData(false)}, 3, 1);
    record.MusicVolume = 0.8f;
    return record;
}

void CheckDecode(std::string_view bytes) {
    const SaveData before = SampleRecord();
    SaveData target = before;
    if (!LUM_SaveSystem::DecodeSaveFile(bytes, kProjectId, target)) {
        fuzz::Check(target == before, "a failed decode leaves the target unchanged");
        return;
    }
    const auto encoded = LUM_SaveSystem::EncodeSaveFile(target, kProjectId);
    fuzz::Check(encoded.has_value(), "a decoded record encodes");
    SaveData again;
    fuzz::Check(static_cast<bool>(LUM_SaveSystem::DecodeSaveFile(*encoded, kProjectId, again)),
                "an encoded record decodes");
    fuzz::Check(again == target, "encoding then decoding gives the same record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietProcess process;  // the scrambling key comes from the process's settings
    quillon::shared::SharedUtils::Settings().ProjectID = kProjectId;
    const std::string_view input = fuzz::Text(data, size);
    CheckDecode(input);
    if (const auto units = quillon::lumen::DecodeSaveText(input)) {
        CheckDecode(quillon::lumen::EncodeSaveText(LUM_SaveSystem::EncryptDecryptData(*units)));
    }
    return 0;
}
