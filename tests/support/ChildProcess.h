#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A program run by a test: its stdout is a pipe read line by line, its stderr goes to a file.
// The destructor kills it (SIGKILL) if it still runs.
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& stderrFile);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The next line of stdout without its newline; nullopt at end of output or after `seconds`.
    std::optional<std::string> ReadLine(double seconds = 30);
    // Sends a signal (SIGTERM, SIGINT, ...).
    void Signal(int signal);
    // The exit code once it has exited (128 + n when killed by signal n); nullopt after `seconds`.
    std::optional<int> Wait(double seconds = 30);
    // Everything it wrote to stderr so far.
    std::string Stderr() const;

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    std::string buffer_;
    std::optional<int> exitCode_;
    std::filesystem::path stderrFile_;
};

}  // namespace testing_support
