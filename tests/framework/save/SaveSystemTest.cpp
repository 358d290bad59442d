/*
 * Runs the save system against real files in the test's data folder and checks three things after
 * each step: the live record, the files and the exact log lines. A save goes from the live
 * SaveData through JSON text, scrambling with a key taken from the project id, and encoding to
 * bytes; loading goes the other way. The project id and a live record must therefore be set before
 * loading, which StartGame does in that order. The tests cover first launch, relaunch, damaged
 * files, the older plain JSON file, failing writes and the balance operations.
 */
#include "framework/save/LUM_SaveSystem.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/save/SaveData.h"
#include "framework/save/SaveDataPrinter.h"
#include "framework/save/SaveTextCodec.h"
#include "platform/io/AtomicFile.h"
#include "shared/SharedUtils.h"
#include "support/TestProcess.h"

namespace quillon::lumen {
namespace {

namespace fs = std::filesystem;
using shared::SharedUtils;
using ::testing::Contains;
using ::testing::Not;

constexpr int32_t kProjectId = 5150;
constexpr int32_t kProjectIdNotSet = -1;

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// load reads it. Binary mode keeps them unchanged.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Makes one UTF-16 unit from each char, which is right for ASCII text only.
std::u16string Units(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The values differ from those of a new record, for example quality 0 against 2 and player 2
// against 0, so a field lost on the way to the file shows.
SaveData SampleRecord() {
    SaveData record(7, 1234, 56, {PlayerData(true), PlayerData(false), PlayerData(true)}, 9, 4);
    record.MusicVolume = 0.35f;
    record.SFXVolume = 0.8f;
    record.GraphicsQuality = 0;
    record.Player = 2;
    return record;
}

class SaveSystemTest : public testing_support::TestProcess {
protected:
    // What the session manager does on the first scene of a run.
    void StartGame(int32_t projectId = kProjectId) {
        // The id comes first, because the key for reading and writing the file depends on it.
        SharedUtils::Settings().ProjectID = projectId;
        SaveData::SetInstance(std::make_unique<SaveData>());
        LUM_SaveSystem::LoadProgress();
    }

    void RelaunchGame(int32_t projectId = kProjectId) {
        Relaunch();
        StartGame(projectId);
    }

    // Loads again into a fresh live record, with an empty log.
    void LoadIntoFreshRecord() {
        // Replaces the whole live record, so values seen after the load come from the files or are
        // initial ones.
        SaveData::SetInstance(std::make_unique<SaveData>());
        Captured().Clear();
        LUM_SaveSystem::LoadProgress();
    }

    // Needs a live record; the test that works without one must not call it.
    SaveData& Live() { return *SaveData::Instance(); }

    fs::path File(std::string_view name) const { return DataFolder() / name; }
    fs::path SavePath() const { return File("SaveData.sav"); }
    fs::path LegacyPath() const { return File("SavedGame.json"); }

    // The marker keeps a missing file apart from an empty one and lets tests compare contents
    // without an extra check.
    std::string Read(const fs::path& path) const {
        return engine::ReadWholeFile(path).value_or("<missing>");
    }

    // The record in the save file, read with the current project id.
    std::optional<SaveData> FileRecord() const {
        // Gives nullopt both for a missing file and for one that does not decode, so comparing it
        // with a record fails in either case.
        SaveData record;
        const std::optional<std::string> bytes = engine::ReadWholeFile(SavePath());
        if (!bytes ||
            !LUM_SaveSystem::DecodeSaveFile(*bytes, SharedUtils::GetProjectId(), record)) {
            return std::nullopt;
        }
        return record;
    }

    // Save-file bytes holding `json` as it stands, scrambled with the current project id.
    static std::string ScrambledFile(std::string_view json) {
        // Skips SaveData's own writer, so a test can put JSON into the file that no save would
        // produce. The project id must be set first, as the scrambling reads it from the settings.
        return EncodeSaveText(LUM_SaveSystem::EncryptDecryptData(Units(json)));
    }

    // The log so far, one "info: ..." or "error: ..." per line.
    std::vector<std::string> Logged() {
        std::vector<std::string> lines;
        for (const engine::LogLine& line : Captured().Lines()) {
            lines.push_back((line.level == engine::LogLevel::Error ? "error: " : "info: ") +
                            line.text);
        }
        return lines;
    }

    std::string Saved() const {
        return "info: [LUMEN] Game save file successfully saved at: " + SavePath().string();
    }
    std::string Loaded() const {
        return "info: [LUMEN] Game save file successfully loaded from: " + SavePath().string();
    }
    static constexpr const char* kConverted =
        "info: [LUMEN] Legacy save file loaded and converted to new format.";
    static constexpr const char* kInvalid =
        "error: [LUMEN] Game save file is invalid or has been modified !";
    static constexpr const char* kResetting =
        "error: [LUMEN] Deleting current save file and resetting !";
    std::string LegacyKept() const {
        return "error: [LUMEN] Legacy save file is invalid or has been modified and was kept as: " +
               File("SavedGame.json.bad").string();
    }
};

TEST_F(SaveSystemTest, FirstLoadWritesTheInitialRecord) {
    StartGame();

    // A missing file is no error: the one line logged is the save of the initial record.
    EXPECT_EQ(Logged(), std::vector<std::string>{Saved()});
    EXPECT_EQ(Live(), SaveData());
    const std::optional<std::u16string> units = DecodeSaveText(Read(SavePath()));
    ASSERT_TRUE(units);
    // Compares the text itself, which fixes key names, their order and the number format. A
    // comparison of records would miss a change made in both the writer and the reader.
    EXPECT_EQ(LUM_SaveSystem::EncryptDecryptData(*units),
              Units(R"({"MusicVolume":1.0,"SFXVolume":1.0,"GraphicsQuality":2,"Level":1,)"
                    R"("Coins":0,"Gems":0,"Player":0,"PlayersData":[],"QuillonAdsCounter":0,)"
                    R"("QuillonAdsConditionalCounter":0,"hashOfSaveData":""})"));
}

TEST_F(SaveSystemTest, RelaunchReadsTheSavedRecordBackWithoutWriting) {
    StartGame();
    Live() = SampleRecord();
    LUM_SaveSystem::SaveProgress();
    const std::string bytes = Read(SavePath());

    RelaunchGame();

    // Loading alone is logged. A save during the load would have added a second line, even if it
    // left the same bytes.
    EXPECT_EQ(Logged(), std::vector<std::string>{Loaded()});
    EXPECT_EQ(Live(), SampleRecord());
    EXPECT_EQ(Read(SavePath()), bytes);
}

TEST_F(SaveSystemTest, LoadAppliesOnlyWhatTheFileNames) {
    struct Case {
        const char* name;
        const char* json;
        SaveData expected;
    };
    SaveData before;  // the live record each load starts from
    // Not the initial level of 1, so a kept value can be told from one that was reset.
    before.Level = 4;
    // Builds an expected record from the starting one plus the change that the case should make.
    const auto with = [&](auto change) {
        SaveData record = before;
        change(record);
        return record;
    };
    const std::vector<Case> cases = {
        {"missing keys keep the live values", R"({"Coins":5})",
         with([](SaveData& r) { r.Coins = 5; })},
        {"unknown keys are ignored", R"({"Gems":2,"Horses":9})",
         with([](SaveData& r) { r.Gems = 2; })},
        {"keys of another case name no field", R"({"coins":8,"Gems":3,"playersdata":[{}]})",
         with([](SaveData& r) { r.Gems = 3; })},
        {"nested keys match exactly too",
         R"({"PlayersData":[{"IsUnlocked":true},{"isUnlocked":true}]})", with([](SaveData& r) {
             // The list in the file replaces the live one. The first entry's key differs in case,
             // so that entry is made but stays locked; the second is unlocked.
             r.PlayersData = {PlayerData(false), PlayerData(true)};
         })},
        {"whole numbers written with a fraction", R"({"Coins":10.0,"Level":3e0})",
         with([](SaveData& r) {
             // 10.0 and 3e0 are whole in value, so they are accepted for integer fields.
             r.Coins = 10;
             r.Level = 3;
         })},
        {"the hash is ignored whatever it holds", R"({"hashOfSaveData":{"x":1},"Level":2})",
         with([](SaveData& r) { r.Level = 2; })},
    };
    SharedUtils::Settings().ProjectID = kProjectId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(SavePath(), ScrambledFile(c.json));
        // Each case starts from its own copy, so nothing loaded by the case before can carry over.
        SaveData::SetInstance(std::make_unique<SaveData>(before));
        Captured().Clear();
        LUM_SaveSystem::LoadProgress();
        EXPECT_EQ(Logged(), std::vector<std::string>{Loaded()});
        EXPECT_EQ(Live(), c.expected);
    }
}

TEST_F(SaveSystemTest, UnreadableFileIsSetAsideAndTheProgressReset) {
    SharedUtils::Settings().ProjectID = kProjectId;
    SaveData progress;
    progress.Coins = 77;
    // A good file that the cases below damage. Its 77 coins would show up if a damaged file were
    // still applied.
    const std::string valid = LUM_SaveSystem::EncodeSaveFile(progress, kProjectId).value();
    std::string flipped = valid;
    // Inverts all eight bits of the middle byte, so the byte surely changes whatever it held.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0xFF);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"one byte flipped", flipped},
        {"cut short", valid.substr(0, valid.size() / 2)},
        {"empty", ""},
        {"not UTF-8", "\xFF\xFE"},
        {"plain JSON", R"({"Coins":77})"},
        {"another project id", LUM_SaveSystem::EncodeSaveFile(progress, kProjectId + 1).value()},
        {"a value of the wrong type", ScrambledFile(R"({"Level":9,"Coins":"many"})")},
        {"JSON but not an object", ScrambledFile("[1,2]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(SavePath(), c.bytes);
        // An older file under the same name must give way, so the most recent unreadable file is
        // the one kept.
        WriteFile(File("SaveData.sav.bad"), "an older unreadable file");

        LoadIntoFreshRecord();

        EXPECT_EQ(Logged(), (std::vector<std::string>{kInvalid, kResetting, Saved()}));
        EXPECT_EQ(Read(File("SaveData.sav.bad")), c.bytes);
        // This also holds for the wrong type case: its level of 9 is readable but must not be
        // applied when the coins fail.
        EXPECT_EQ(Live(), SaveData());
        EXPECT_EQ(FileRecord(), SaveData());

        LoadIntoFreshRecord();  // as the next launch does
        // The reset wrote a good file, so the next launch loads it and does not report the same
        // damage again.
        EXPECT_EQ(Logged(), std::vector<std::string>{Loaded()});
    }
}

TEST_F(SaveSystemTest, UnreadableFileThatCannotBeSetAsideIsNotOverwritten) {
    SharedUtils::Settings().ProjectID = kProjectId;
    WriteFile(SavePath(), "not a save");
    // A rename cannot replace a directory that has something in it, so setting the file aside
    // fails.
    fs::create_directories(File("SaveData.sav.bad") / "in the way");

    LoadIntoFreshRecord();

    EXPECT_EQ(Read(SavePath()), "not a save");
    EXPECT_EQ(Live(), SaveData());
    const std::vector<std::string> lines = Logged();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], kInvalid);
    // Only the start is compared, since the rest can carry the system's own error text.
    EXPECT_THAT(lines[1],
                testing::StartsWith("error: [LUMEN] Game save file could not be set aside"));
    // No line about saving follows: the progress is reset in memory only, because writing would
    // destroy the one copy of the unreadable file.
    EXPECT_EQ(lines[2], kResetting);
}

TEST_F(SaveSystemTest, LegacyFileIsConvertedOnceOrSetAside) {
    SaveData current;
    // These coins are in no legacy text, so they show whether the current file was used.
    current.Coins = 500;
    const auto with = [](auto change) {
        SaveData record;
        change(record);
        return record;
    };
    struct Case {
        const char* name;
        std::string legacy;
        bool currentPresent;
        SaveData expected;
        std::vector<std::string> log;
        bool setAside;
    };
    // The log order matters in the cases that convert: the record is saved first and the
    // conversion reported after. When both files are there the legacy one replaces the current
    // progress whole, so the result has 6 gems and not the 500 coins. A legacy file that cannot be
    // read is set aside first, and the load then goes on as if it had never been there.
    const std::vector<Case> cases = {
        {"only some fields",
         R"({"Level":3,"Coins":40})",
         false,
         with([](SaveData& r) {
             r.Level = 3;
             r.Coins = 40;
         }),
         {Saved(), kConverted},
         false},
        {"keys of another case are ignored",
         R"({"level":3,"Coins":40})",
         false,
         with([](SaveData& r) { r.Coins = 40; }),
         {Saved(), kConverted},
         false},
        {"wins over the current file",
         R"({"Gems":6})",
         true,
         with([](SaveData& r) { r.Gems = 6; }),
         {Saved(), kConverted},
         false},
        {"not JSON, no current file",
         "{\"Level\":",
         false,
         SaveData(),
         {LegacyKept(), Saved()},
         true},
        {"not JSON, the current file loads",
         "{\"Level\":",
         true,
         current,
         {LegacyKept(), Loaded()},
         true},
        {"a value of the wrong type",
         R"({"Level":5,"Coins":"many"})",
         false,
         SaveData(),
         {LegacyKept(), Saved()},
         true},
    };
    SharedUtils::Settings().ProjectID = kProjectId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left. Removing a file that does not exist is no error.
        for (const char* name : {"SaveData.sav", "SavedGame.json", "SavedGame.json.bad"}) {
            fs::remove(File(name));
        }
        WriteFile(LegacyPath(), c.legacy);
        if (c.currentPresent) {
            WriteFile(SavePath(), LUM_SaveSystem::EncodeSaveFile(current, kProjectId).value());
        }

        LoadIntoFreshRecord();

        EXPECT_EQ(Logged(), c.log);
        EXPECT_EQ(Live(), c.expected);
        // Live record and file agree in every case, also where the file was only read.
        EXPECT_EQ(FileRecord(), c.expected);
        EXPECT_FALSE(fs::exists(LegacyPath()));
        // A converted legacy file leaves no copy, while an unreadable one is kept byte for byte.
        EXPECT_EQ(Read(File("SavedGame.json.bad")), c.setAside ? c.legacy : "<missing>");
    }
}

TEST_F(SaveSystemTest, FailedWriteIsReportedAndKeepsTheLegacyFile) {
    StartGame();
    // The file has to go first, because the directory takes its name.
    fs::remove(SavePath());
    fs::create_directories(SavePath() / "in the way");  // the rename over it fails
    Captured().Clear();

    LUM_SaveSystem::SaveProgress();
    ASSERT_EQ(Captured().Lines().size(), 1u);
    EXPECT_EQ(Captured().Lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(
        Captured().Lines()[0].text.starts_with("[LUMEN] Game save file could not be saved: "))
        << Captured().Lines()[0].text;

    // The legacy coins reach the live record although the save still fails. The conversion must
    // not be reported and the file must stay, so that a later launch can try again.
    WriteFile(LegacyPath(), R"({"Coins":40})");
    LoadIntoFreshRecord();
    EXPECT_EQ(Live().Coins, 40);
    EXPECT_THAT(Logged(), Not(Contains(kConverted)));
    EXPECT_EQ(Read(LegacyPath()), R"({"Coins":40})");
    EXPECT_TRUE(fs::is_directory(SavePath()));
}

TEST_F(SaveSystemTest, BalanceOperationsChangeTheLiveRecordAndSave) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* name;
        // The operations are static and act on the live record, so a plain function pointer is
        // enough. Together with the member pointer below it lets one table cover coins and gems.
        void (*operation)(int32_t);
        int32_t SaveData::*balance;
        int32_t start;
        int32_t amount;
        int32_t expected;
    };
    // Removing down to 0 is allowed, but 30 less 50 would be negative and leaves 30. Adding the
    // largest 32-bit value to 1 would overflow and leaves 1. Removing the most negative amount
    // would mean adding 2147483648, which does not fit either.
    const std::vector<Case> cases = {
        {"add coins", &SaveData::AddCoins, &SaveData::Coins, 30, 20, 50},
        {"remove coins", &SaveData::RemoveCoins, &SaveData::Coins, 30, 30, 0},
        {"remove more coins than there are", &SaveData::RemoveCoins, &SaveData::Coins, 30, 50, 30},
        {"add coins past the 32-bit range", &SaveData::AddCoins, &SaveData::Coins, 1, kMax, 1},
        {"remove the most negative amount", &SaveData::RemoveCoins, &SaveData::Coins, 30, kMin, 30},
        {"add gems", &SaveData::AddGems, &SaveData::Gems, 5, 5, 10},
        {"remove gems", &SaveData::RemoveGems, &SaveData::Gems, 3, 3, 0},
        {"remove more gems than there are", &SaveData::RemoveGems, &SaveData::Gems, 3, 4, 3},
    };
    StartGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Live().*c.balance = c.start;
        Captured().Clear();
        c.operation(c.amount);
        EXPECT_EQ(Live().*c.balance, c.expected);
        // The record is saved even when the operation is refused and the balance stays the same.
        EXPECT_EQ(Logged(), std::vector<std::string>{Saved()});
        // Compares the whole record, so the save must carry the other fields too.
        EXPECT_EQ(FileRecord(), Live());
    }
}

TEST_F(SaveSystemTest, SaveObjectCreatorCopiesProgressButNotSettings) {
    StartGame();
    Live() = SampleRecord();
    Captured().Clear();

    const SaveData copy = SaveData::SaveObjectCreator();

    SaveData expected = SampleRecord();
    // Volumes, quality and the chosen player keep the values of a new record; everything else in
    // the sample is copied.
    expected.MusicVolume = expected.SFXVolume = 1.0f;
    expected.GraphicsQuality = 2;
    expected.Player = 0;
    EXPECT_EQ(copy, expected);
    // Making the copy neither saves nor loads.
    EXPECT_TRUE(Captured().Lines().empty());
}

TEST_F(SaveSystemTest, WithoutALiveRecordNothingIsReadOrWritten) {
    SharedUtils::Settings().ProjectID = kProjectId;
    // Gives the load something it would convert if it went ahead.
    WriteFile(LegacyPath(), R"({"Coins":40})");

    // StartGame is not called, so no live record was set. Each of these three calls has to log the
    // error and stop.
    LUM_SaveSystem::LoadProgress();
    LUM_SaveSystem::SaveProgress();
    SaveData::AddCoins(5);

    const std::string error =
        "error: [LUMEN] Game save data is not set up: there is no live record to load or save";
    EXPECT_EQ(Logged(), (std::vector<std::string>{error, error, error}));
    EXPECT_FALSE(fs::exists(SavePath()));
    // The legacy file is still there for a launch that does have a live record.
    EXPECT_TRUE(fs::exists(LegacyPath()));
}

TEST_F(SaveSystemTest, ResetDeletesTheFileAndWritesTheInitialValues) {
    StartGame();
    Live().Coins = 99;
    LUM_SaveSystem::SaveProgress();
    Captured().Clear();

    // Deletes the file only and logs nothing; the initial values are written by the load further
    // down.
    LUM_SaveSystem::DeleteProgress();
    EXPECT_FALSE(fs::exists(SavePath()));
    LUM_SaveSystem::DeleteProgress();  // nothing left to delete
    EXPECT_TRUE(Captured().Lines().empty());

    LoadIntoFreshRecord();
    // After the deletion a load acts as on a first launch, so the 99 coins do not come back.
    EXPECT_EQ(Logged(), std::vector<std::string>{Saved()});
    EXPECT_EQ(FileRecord(), SaveData());
}

TEST_F(SaveSystemTest, ScramblingTwiceGivesTheTextBack) {
    std::u16string every;
    // The counter is wider than 16 bits, because a char16_t would wrap from 0xFFFF to 0 and the
    // loop would never end. The string gets all 65536 units, with zero and the surrogates among
    // them.
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        every += static_cast<char16_t>(unit);
    }
    // The ends of the 32-bit range are included, so the key must be derived for negative and
    // extreme ids as well.
    for (const int32_t projectId :
         {kProjectIdNotSet, 0, kProjectId, std::numeric_limits<int32_t>::max(),
          std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(projectId);
        SharedUtils::Settings().ProjectID = projectId;
        const std::u16string scrambled = LUM_SaveSystem::EncryptDecryptData(every);
        EXPECT_EQ(scrambled.size(), every.size());
        EXPECT_EQ(LUM_SaveSystem::EncryptDecryptData(scrambled), every);
    }
}

TEST_F(SaveSystemTest, ChangingTheProjectIdResetsTheProgressAndKeepsTheOldFile) {
    StartGame(kProjectId);
    Live().Coins = 99;
    LUM_SaveSystem::SaveProgress();

    // The other id gives another key, so the file no longer decodes and is treated like a damaged
    // one.
    RelaunchGame(kProjectIdNotSet);

    EXPECT_EQ(Logged(), (std::vector<std::string>{kInvalid, kResetting, Saved()}));
    EXPECT_EQ(Live(), SaveData());
    SaveData old;
    // The file set aside still opens with the old id, so the 99 coins can be recovered.
    ASSERT_TRUE(LUM_SaveSystem::DecodeSaveFile(Read(File("SaveData.sav.bad")), kProjectId, old));
    EXPECT_EQ(old.Coins, 99);
}

TEST_F(SaveSystemTest, ScrambledUnitsInTheSurrogateRangeSurvive) {
    // The first project id whose key turns every character of the JSON text into a surrogate.
    int32_t projectId = 0;
    // Sets the project id in the settings on each call, because the scrambling takes its key from
    // there.
    const auto scrambledBrace = [&] {
        SharedUtils::Settings().ProjectID = projectId;
        return LUM_SaveSystem::EncryptDecryptData(u"{")[0];
    };
    // The mask keeps the top five bits, which equal those of 0xD800 for the units 0xD800 to
    // 0xDFFF. ASCII characters differ only in the low seven bits, so once the brace lands in that
    // range the others do too. The limit ends the search if no id fits.
    while (projectId < 100000 && (scrambledBrace() & 0xF800) != 0xD800) {
        ++projectId;
    }
    ASSERT_LT(projectId, 100000);
    StartGame(projectId);
    Live() = SampleRecord();
    LUM_SaveSystem::SaveProgress();
    const std::string bytes = Read(SavePath());
    // The three-byte form starts with the bits 1110 followed by the unit's top four. For a
    // surrogate those are 0xD, which gives 0xED.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xED);  // a lone surrogate's form

    RelaunchGame(projectId);

    // Strict UTF-8 has no form for a lone surrogate, so the codec has to accept on reading what it
    // wrote here. If it did not, this save would be set aside and reset.
    EXPECT_EQ(Logged(), std::vector<std::string>{Loaded()});
    EXPECT_EQ(Live(), SampleRecord());
}

}  // namespace
}  // namespace quillon::lumen
