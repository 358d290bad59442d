/*
 * Starts a program with posix_spawn and lets a test follow its output, signal it and collect its
 * exit code. The constructor wires stdout to a pipe, stderr to a file and stdin to /dev/null.
 * ReadLine then takes lines from the pipe through a buffer kept between calls. Wait stores the
 * exit code once the child is reaped, and that stored code stops later signals and waits from
 * using a process id the system may have given to another process.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/io/AtomicFile.h"

extern char** environ;

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::filesystem::path& stderrFile)
    : stderrFile_(stderrFile) {
    int pipeEnds[2];
    // Close-on-exec keeps both original ends out of the started program; the copy that dup2 makes
    // on stdout does not carry the flag and stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // O_TRUNC empties a file left by an earlier run, so Stderr() shows this child's output alone.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child starts with the default signal mask and dispositions.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> texts;
    texts.push_back(program.string());
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of texts, so texts must not change from here until posix_spawn
    // returns.
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[1]);
    stdout_ = pipeEnds[0];
}

// Waiting after the kill reaps the child, which would otherwise remain as a zombie while the test
// program runs.
ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exitCode_) {
        ::kill(pid_, SIGKILL);
        Wait(10);
    }
    if (stdout_ >= 0) {
        ::close(stdout_);
    }
}

std::optional<std::string> ChildProcess::ReadLine(double seconds) {
    const auto deadline = Deadline(seconds);
    for (;;) {
        // One read may bring several lines, so the buffer is searched before the pipe is touched.
        // With "a\nb\n" buffered, this call returns "a" and the next returns "b" without reading.
        if (const std::size_t newline = buffer_.find('\n'); newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The remainder is cut to whole milliseconds, so less than one millisecond left counts as
        // expired.
        if (stdout_ < 0 || left.count() <= 0) {
            return std::nullopt;
        }
        pollfd ready{stdout_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            // A timeout or an interrupted poll goes round again, where the time left is worked out
            // anew and ends the loop if it is used up.
            continue;
        }
        char chunk[4096];
        const ssize_t got = ::read(stdout_, chunk, sizeof chunk);
        if (got <= 0) {
            return std::nullopt;
        }
        buffer_.append(chunk, static_cast<std::size_t>(got));
    }
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0 && !exitCode_) {
        ::kill(pid_, signal);
    }
}

// Polls every 5 ms without blocking in waitpid. The child is checked before the clock, so even a
// wait of 0 seconds notices one that has already exited.
std::optional<int> ChildProcess::Wait(double seconds) {
    const auto deadline = Deadline(seconds);
    while (pid_ > 0 && !exitCode_) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Follows the shell's convention: exit(3) gives 3, and death by SIGKILL, signal 9,
            // gives 128 + 9 = 137.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (Clock::now() > deadline) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return exitCode_;
}

std::string ChildProcess::Stderr() const {
    return engine::ReadWholeFile(stderrFile_).value_or("");
}

}  // namespace testing_support
