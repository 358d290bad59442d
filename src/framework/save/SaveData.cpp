/*
 * Holds the live progress record in the process state and applies coin and gem changes to it. The
 * four balance methods pass a member pointer and a signed change to ChangeBalance, which checks
 * the result and then calls SaveProgress. SetInstance has to run first: without a live record a
 * change is dropped and the save has nothing to write.
 */
#include "framework/save/SaveData.h"

#include <utility>

#include "framework/save/LUM_SaveSystem.h"
#include "platform/engine/Process.h"

namespace quillon::lumen {

namespace {

struct LiveRecord {
    std::unique_ptr<SaveData> record;
};

// Applies `change` to the live record's `balance` when the result fits 32 bits and, with
// `refuseNegative`, is not negative; then saves.
void ChangeBalance(int32_t SaveData::*balance, int64_t change, bool refuseNegative) {
    if (SaveData* live = SaveData::Instance(); live != nullptr) {
        // The sum is taken in 64 bits, where it cannot overflow. With a balance of 2147483647,
        // adding 1 gives 2147483648, which fails the range test, so the balance stays.
        const int64_t result = int64_t{live->*balance} + change;
        const bool refused = !std::in_range<int32_t>(result) || (refuseNegative && result < 0);
        if (!refused) {
            live->*balance = static_cast<int32_t>(result);
        }
    }
    LUM_SaveSystem::SaveProgress();
}

}  // namespace

SaveData::SaveData(int32_t level, int32_t coins, int32_t gems, std::vector<PlayerData> playersData,
                   int32_t quillonAdsCounter, int32_t quillonAdsConditionalCounter)
    : Level(level),
      Coins(coins),
      Gems(gems),
      PlayersData(std::move(playersData)),
      QuillonAdsCounter(quillonAdsCounter),
      QuillonAdsConditionalCounter(quillonAdsConditionalCounter) {}

SaveData* SaveData::Instance() {
    return engine::Process::Current().State<LiveRecord>().record.get();
}

void SaveData::SetInstance(std::unique_ptr<SaveData> record) {
    // The previous record is destroyed here, so pointers obtained earlier from Instance() must not
    // be used afterwards.
    engine::Process::Current().State<LiveRecord>().record = std::move(record);
}

void SaveData::AddCoins(int32_t coinsAmount) {
    ChangeBalance(&SaveData::Coins, coinsAmount, false);
}

void SaveData::RemoveCoins(int32_t coinsAmount) {
    // The amount is widened before it is negated, because negating the smallest 32-bit value would
    // overflow.
    ChangeBalance(&SaveData::Coins, -int64_t{coinsAmount}, true);
}

void SaveData::AddGems(int32_t gemsAmount) {
    ChangeBalance(&SaveData::Gems, gemsAmount, false);
}

void SaveData::RemoveGems(int32_t gemsAmount) {
    ChangeBalance(&SaveData::Gems, -int64_t{gemsAmount}, true);
}

SaveData SaveData::SaveObjectCreator() {
    const SaveData* live = Instance();
    if (live == nullptr) {
        return SaveData();
    }
    return SaveData(live->Level, live->Coins, live->Gems, live->PlayersData,
                    live->QuillonAdsCounter, live->QuillonAdsConditionalCounter);
}

}  // namespace quillon::lumen
