// Loading the save file and the legacy file into the live record: a file that reads is applied
// and kept; one that does not leaves the live record unchanged, is set aside byte for byte and
// the live record is saved in its place.
#include <memory>

#include "FuzzSupport.h"
#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveTextCodec.h"
#include "platform/io/AtomicFile.h"
#include "shared/SharedUtils.h"

namespace {

namespace fs = std::filesystem;
using quillon::lumen::LUM_SaveSystem;
using quillon::lumen::PlayerData;
using quillon::lumen::SaveData;

constexpr int32_t kProjectId = 4127;

// Gives both the live record's state before a load and the value expected after a refused one, so
// the two sides of those checks must keep coming from here.
SaveData SampleRecord() {
    SaveData record(3, 40, 2, {PlayerData(true)}, 0, 0);
    record.SFXVolume = 0.25f;
    return record;
}

struct Files {
    fs::path save;
    fs::path legacy;

    // Appended to the whole name, so SaveData.sav is set aside as SaveData.sav.bad and the two
    // files never share a copy.
    fs::path Aside(const fs::path& path) const { return path.string() + ".bad"; }
    // The set-aside copies go too: one left by an earlier input could otherwise pass for the
    // result of this load.
    void RemoveAll() const {
        for (const fs::path& path : {save, legacy, Aside(save), Aside(legacy)}) {
            fuzz::Remove(path);
        }
    }
};

// The live record after loading `file` holding `bytes`.
const SaveData& Load(const Files& files, const fs::path& file, std::string_view bytes) {
    files.RemoveAll();
    fuzz::WriteInput(file, bytes);
    // LoadProgress works on the shared instance, so a known record goes in first. The returned
    // reference belongs to that instance, and the next Load replaces it, so finish comparing
    // before loading again.
    SaveData::SetInstance(std::make_unique<SaveData>(SampleRecord()));
    LUM_SaveSystem::LoadProgress();
    return *SaveData::Instance();
}

// A missing save file fails here as well, since `bytes` is tested before the decode, and the
// decode before the comparison.
void CheckSavedAs(const Files& files, const SaveData& expected) {
    const auto bytes = engine::ReadWholeFile(files.save);
    SaveData saved;
    fuzz::Check(
        bytes && LUM_SaveSystem::DecodeSaveFile(*bytes, kProjectId, saved) && saved == expected,
        "the save file holds the live record");
}

void CheckSaveFile(const Files& files, std::string_view bytes) {
    // Starts from the values Load gives the live record, so whatever the file leaves out is
    // compared against the same base.
    SaveData expected = SampleRecord();
    const bool reads = LUM_SaveSystem::DecodeSaveFile(bytes, kProjectId, expected).ok;
    const SaveData& live = Load(files, files.save, bytes);
    if (reads) {
        fuzz::Check(live == expected, "a save file that reads is applied");
        // A good file must come through the load with its bytes untouched, not merely with an
        // equal record in it.
        fuzz::Check(engine::ReadWholeFile(files.save) == bytes, "a save file that reads is kept");
        return;
    }
    fuzz::Check(live == SampleRecord(), "an unreadable save file leaves the live record unchanged");
    fuzz::Check(engine::ReadWholeFile(files.Aside(files.save)) == bytes,
                "an unreadable save file is set aside byte for byte");
    CheckSavedAs(files, live);
}

void CheckLegacyFile(const Files& files, std::string_view bytes) {
    SaveData expected = SampleRecord();
    const bool reads = engine::ReadRecordText(bytes, expected, engine::KeyMatch::Exact).ok;
    const SaveData& live = Load(files, files.legacy, bytes);
    // Holds for both outcomes, unlike a save file, which stays in place when it reads.
    fuzz::Check(!fs::exists(files.legacy), "the legacy file is converted or set aside");
    if (reads) {
        fuzz::Check(live == expected, "a legacy file that reads is applied");
    } else {
        fuzz::Check(live == SampleRecord(),
                    "an unreadable legacy file leaves the record unchanged");
        fuzz::Check(engine::ReadWholeFile(files.Aside(files.legacy)) == bytes,
                    "an unreadable legacy file is set aside byte for byte");
    }
    // Load removed any save file beforehand, so the one found here was written during this load,
    // whether the legacy text was applied or refused.
    CheckSavedAs(files, live);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::QuietProcess process;
    // Depends on the data folder of `process`, so it has to be initialized after it.
    static const Files files{process.DataFolder() / "SaveData.sav",
                             process.DataFolder() / "SavedGame.json"};
    // LoadProgress takes no project id, while the checks decode with kProjectId; the setting has
    // to match before the first load.
    quillon::shared::SharedUtils::Settings().ProjectID = kProjectId;
    const std::string_view input = fuzz::Text(data, size);
    CheckLegacyFile(files, input);
    // Scrambled when it is text, so that JSON inputs reach the record reader.
    const auto units = quillon::lumen::DecodeSaveText(input);
    // Input that is not valid save text goes in as raw bytes, which covers files that fail at the
    // first decoding step.
    CheckSaveFile(files,
                  units ? quillon::lumen::EncodeSaveText(LUM_SaveSystem::EncryptDecryptData(*units))
                        : std::string(input));
    return 0;
}
