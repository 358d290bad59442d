/*
 * Forks a child that saves a growing record in a loop, kills it with SIGKILL after a random delay,
 * and checks that the parent then loads one whole record. The save file links the rounds: each
 * child goes on from the record the parent last loaded, so the coin count may stay or rise but not
 * fall. RecordFor derives a record from its coins alone, which lets the test rebuild the expected
 * record from whatever was loaded. StartGame must run before the fork, because the child inherits
 * the project ID and the live record set up there.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/LUM_SaveSystem.h"
#include "framework/SaveData.h"
#include "framework/SaveDataPrinter.h"
#include "shared/SharedUtils.h"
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
    // Coins of 10 give 30 gems, level 11 and three players built with true.
    record.Gems = coins * 3 % 1000;
    record.Level = 1 + coins % 50;
    record.PlayersData.assign(coins % 7, PlayerData(coins % 2 == 0));
    return record;
}

// A forked child that saves the live record in a loop, one more coin each time, until killed.
class SavingChild {
public:
    SavingChild() {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            SaveForever(ready[1]);
        }
        ::close(ready[1]);
        char started = 0;
        // The read waits until the child writes its byte or the last write end closes. The parent
        // has closed its own end by now, so a child that exits early gives end of file instead of
        // a hang.
        started_ = pid_ > 0 && ::read(ready[0], &started, 1) == 1;
        ::close(ready[0]);
    }
    ~SavingChild() { KillAndWait(); }
    SavingChild(const SavingChild&) = delete;
    SavingChild& operator=(const SavingChild&) = delete;

    bool Started() const { return started_; }

    // True when SIGKILL is what ended the child.
    bool KillAndWait() {
        if (pid_ <= 0) {
            return false;
        }
        ::kill(pid_, SIGKILL);
        int status = 0;
        const bool waited = ::waitpid(pid_, &status, 0) == pid_;
        // Clearing the pid turns the destructor's later call into a no-op, so a reaped pid that
        // the system may have reused is not signalled.
        pid_ = -1;
        return waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    [[noreturn]] static void SaveForever(int ready) {
        const char started = 1;
        if (::write(ready, &started, 1) != 1) {
            ::_exit(1);
        }
        for (;;) {
            *SaveData::Instance() = RecordFor(SaveData::Instance()->Coins + 1);
            LUM_SaveSystem::SaveProgress();
        }
    }

    pid_t pid_ = -1;
    bool started_ = false;
};

class SaveCrashTest : public testing_support::TestProcess {
protected:
    void StartGame() {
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
    StartGame();
    const std::string loaded = "[LUMEN] Game save file successfully loaded from: " +
                               (DataFolder() / "SaveData.sav").string();
    std::mt19937 random(7);
    // The fixed seed repeats the delays, but the point in a save where the kill lands still
    // depends on scheduling.
    std::uniform_int_distribution<int> delay(0, kLongestDelayMicroseconds);
    int32_t coins = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        {
            SavingChild child;
            ASSERT_TRUE(child.Started());
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            ASSERT_TRUE(child.KillAndWait());
        }
        Relaunch();
        StartGame();
        // Comparing the whole log also fails on any extra line next to the success message.
        ASSERT_EQ(LoggedTexts(), std::vector<std::string>{loaded});
        const SaveData& record = *SaveData::Instance();
        // Equality is allowed because the kill may land before the child's first save takes
        // effect.
        ASSERT_GE(record.Coins, coins);
        ASSERT_EQ(record, RecordFor(record.Coins));
        coins = record.Coins;
    }
    EXPECT_GT(coins, 0);  // the children did save
}

}  // namespace
}  // namespace quillon::lumen
