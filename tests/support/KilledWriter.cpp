/*
 * Forks children that write repeatedly and kills them at varying moments, so a test can inspect
 * what an interrupted write leaves. RunKilledWriters first times one write, then for each round
 * starts a KilledWriter, sleeps, kills and reaps it, and only then calls the test's check. Pipes
 * carry the start signal and the timing from child to parent.
 */
#include "support/KilledWriter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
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
        // The child never leaves this loop, so it cannot return into the parent's test code.
        for (;;) {
            writeOnce();
        }
    }
    ::close(ready[1]);
    char started = 0;
    // Blocks until the child is about to write, so the delay before the kill does not include the
    // fork. If the child dies first, the pipe's end makes read return 0 and started_ stays false.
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
    // Makes a second call, such as the destructor's, return false without signalling a process id
    // that is no longer ours.
    pid_ = -1;
    return waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int OneWriteMicroseconds(const std::function<void()>& writeOnce) {
    int done[2];
    if (::pipe(done) != 0) {
        return 0;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(done[0]);
        const auto start = std::chrono::steady_clock::now();
        writeOnce();
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
        // The count is clamped to the range of int before it goes through the pipe.
        const int micros = static_cast<int>(std::min<long long>(elapsed, INT_MAX));
        ::_exit(::write(done[1], &micros, sizeof micros) == sizeof micros ? 0 : 1);
    }
    ::close(done[1]);
    int micros = 0;
    if (pid <= 0 || ::read(done[0], &micros, sizeof micros) != sizeof micros) {
        micros = 0;
    }
    ::close(done[0]);
    if (pid > 0) {
        ::waitpid(pid, nullptr, 0);
    }
    return micros;
}

void RunKilledWriters(int rounds, int longestDelayMicroseconds,
                      const std::function<void()>& writeOnce,
                      const std::function<void(int)>& afterKill) {
    // On a slow or loaded machine one write may take longer than the delay the test chose: the
    // children are then given up to twice what a write takes here, so that some still finish.
    const int longest = std::max(longestDelayMicroseconds, 2 * OneWriteMicroseconds(writeOnce));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delay(0, longest);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        {
            // The inner scope ends the child's life before afterKill runs, also when an assertion
            // returns early.
            KilledWriter child(writeOnce);
            ASSERT_TRUE(child.Started());
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            ASSERT_TRUE(child.KillAndWait());
        }
        afterKill(round);
        // A fatal assertion inside afterKill returns only from afterKill, so the loop has to look
        // for it.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace testing_support
