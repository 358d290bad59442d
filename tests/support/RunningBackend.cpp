/*
 * Launches the backend on port 0 and learns the real address from the line it prints. Until that
 * line matches, port_ stays 0 and Ready() is false.
 */
#include "support/RunningBackend.h"

#include <gtest/gtest.h>

#include <regex>

namespace testing_support {

RunningBackend::RunningBackend(const std::filesystem::path& data,
                               const std::filesystem::path& stderrFile,
                               const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {"--port", "0", "--data", data.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    child_ = std::make_unique<ChildProcess>(LASSO_BACKEND_EXE, arguments, stderrFile);
    if (!child_->Started()) {
        return;
    }
    const std::optional<std::string> line = child_->ReadLine(60);
    std::smatch match;
    // The whole line must match; group 1 becomes the base URL and group 2 the port.
    if (!line ||
        !std::regex_match(
            *line, match,
            std::regex("lasso-backend listening on (https?://127\\.0\\.0\\.1:([0-9]+))"))) {
        ADD_FAILURE() << "no listening line; stderr: " << child_->Stderr();
        return;
    }
    base_ = match[1];
    port_ = std::stoi(match[2]);
}

}  // namespace testing_support
