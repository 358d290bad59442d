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

// How long one `writeOnce` takes in a forked child, in microseconds; 0 when it cannot be told.
int OneWriteMicroseconds(const std::function<void()>& writeOnce);

// Runs `rounds` children, each killed after a random delay of up to `longestDelayMicroseconds`,
// or twice what one write takes here when that is longer (seeded, so every run on the same
// machine repeats), calling `afterKill(round)` after each. Stops at the first round
// whose child did not start or whose afterKill reports a fatal failure.
void RunKilledWriters(int rounds, int longestDelayMicroseconds,
                      const std::function<void()>& writeOnce,
                      const std::function<void(int)>& afterKill);

}  // namespace testing_support
