#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace testing_support {

// lasso-backend started on a free port over `data`, with `extra` flags; ready once its listening
// line was read. Killed on destruction if it still runs.
class RunningBackend {
public:
    RunningBackend(const std::filesystem::path& data, const std::filesystem::path& stderrFile,
                   const std::vector<std::string>& extra = {});

    bool Ready() const { return port_ > 0; }
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    const std::string& BaseURL() const { return base_; }
    int Port() const { return port_; }
    ChildProcess& Child() { return *child_; }

private:
    std::unique_ptr<ChildProcess> child_;
    std::string base_;
    int port_ = 0;
};

}  // namespace testing_support
