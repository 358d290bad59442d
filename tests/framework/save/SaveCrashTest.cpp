/*
 * Kills a process at varying moments while it saves, then loads as a new launch would and checks
 * that the file holds one whole record. Coins grow by one with each save and the other fields are
 * computed from them, so the coin count alone tells which record to expect.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/save/LUM_SaveSystem.h"
#include "framework/save/SaveData.h"
#include "framework/save/SaveDataPrinter.h"
#include "shared/SharedUtils.h"
#include "support/KilledWriter.h"
#include "support/TestProcess.h"

namespace quillon::lumen {
namespace {

constexpr int32_t kProjectId = 5150;
constexpr int kRounds = 300;
constexpr int kLongestDelayMicroseconds = 3000;

// Every field follows from the coin count, so a record pieced together from two saves shows.
SaveData RecordFor(int32_t coins) {
    SaveData record;
    record.Coins = coins;
    // With 10 coins the record has 30 gems, level 11 and three players, all unlocked because 10 is
    // even.
    record.Gems = coins * 3 % 1000;
    record.Level = 1 + coins % 50;
    record.PlayersData.assign(coins % 7, PlayerData(coins % 2 == 0));
    return record;
}

class SaveCrashTest : public testing_support::TestProcess {
protected:
    void StartGame() {
        // Set before loading, because the file is decoded with a key that depends on the project
        // id.
        shared::SharedUtils::Settings().ProjectID = kProjectId;
        SaveData::SetInstance(std::make_unique<SaveData>());
        LUM_SaveSystem::LoadProgress();
    }

    std::vector<std::string> LoggedTexts() {
        std::vector<std::string> texts;
        for (const engine::LogLine& line : Captured().Lines()) {
            texts.push_back(line.text);
        }
        return texts;
    }
};

TEST_F(SaveCrashTest, KilledWhileSavingLeavesThePreviousOrTheNewRecord) {
    // This first load writes the initial record, so a file exists even if the first writer dies
    // before it saves.
    StartGame();
    const std::string loaded = "[LUMEN] Game save file successfully loaded from: " +
                               (DataFolder() / "SaveData.sav").string();
    int32_t coins = 0;
    testing_support::RunKilledWriters(
        kRounds, kLongestDelayMicroseconds,
        [] {
            *SaveData::Instance() = RecordFor(SaveData::Instance()->Coins + 1);
            LUM_SaveSystem::SaveProgress();
        },
        [&](int) {
            Relaunch();
            StartGame();
            // Exactly one line, so a reset or an error in a round fails the test.
            ASSERT_EQ(LoggedTexts(), std::vector<std::string>{loaded});
            const SaveData& record = *SaveData::Instance();
            // Equal is allowed, as the kill may come before a save is complete; a lower count
            // would mean that a finished save was lost.
            ASSERT_GE(record.Coins, coins);
            ASSERT_EQ(record, RecordFor(record.Coins));
            coins = record.Coins;
        });
    EXPECT_GT(coins, 0);  // the children did save
}

}  // namespace
}  // namespace quillon::lumen
