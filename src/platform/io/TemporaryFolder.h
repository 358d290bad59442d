#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// A new folder under the system's temporary folder, removed with its content on destruction.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix = "lasso");
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
