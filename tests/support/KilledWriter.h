#pragma once

#include <sys/types.h>

#include <functional>

namespace testing_support {

// A forked child that runs `writeOnce` in a loop until it is killed, for tests of what a crash in
// the middle of a write leaves behind.
class KilledWriter {
public:
    explicit KilledWriter(const std::function<void()>& writeOnce);
    ~KilledWriter() { KillAndWait(); }
    KilledWriter(const KilledWriter&) = delete;
    KilledWriter& operator=(const KilledWriter&) = delete;

    bool Started() const { return started_; }
    // True when SIGKILL is what ended the child.
    bool KillAndWait();

private:
    pid_t pid_ = -1;
    bool started_ = false;
};

// Runs `rounds` children, each killed after a random delay of up to `longestDelayMicroseconds`
// (seeded, so every run repeats), calling `afterKill(round)` after each. Stops at the first round
// whose child did not start or whose afterKill reports a fatal failure.
void RunKilledWriters(int rounds, int longestDelayMicroseconds,
                      const std::function<void()>& writeOnce,
                      const std::function<void(int)>& afterKill);

}  // namespace testing_support
