#include "support/KilledWriter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

namespace testing_support {

KilledWriter::KilledWriter(const std::function<void()>& writeOnce) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        const char started = 1;
        if (::write(ready[1], &started, 1) != 1) {
            ::_exit(1);
        }
        for (;;) {
            writeOnce();
        }
    }
    ::close(ready[1]);
    char started = 0;
    started_ = pid_ > 0 && ::read(ready[0], &started, 1) == 1;
    ::close(ready[0]);
}

bool KilledWriter::KillAndWait() {
    if (pid_ <= 0) {
        return false;
    }
    ::kill(pid_, SIGKILL);
    int status = 0;
    const bool waited = ::waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void RunKilledWriters(int rounds, int longestDelayMicroseconds,
                      const std::function<void()>& writeOnce,
                      const std::function<void(int)>& afterKill) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delay(0, longestDelayMicroseconds);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        {
            KilledWriter child(writeOnce);
            ASSERT_TRUE(child.Started());
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            ASSERT_TRUE(child.KillAndWait());
        }
        afterKill(round);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace testing_support
