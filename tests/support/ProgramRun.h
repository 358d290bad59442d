#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
    int status = -1;  // -1: it did not start or did not exit by itself
    long peakResidentKiB = 0;
};

// Runs `program ARGS...` to its end, its stdout and stderr written to the two files.
ProgramRun RunToEnd(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::filesystem::path& out, const std::filesystem::path& err);

}  // namespace testing_support
