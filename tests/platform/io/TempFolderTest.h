#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/io/TemporaryFolder.h"

namespace engine::test {

// Writes `content` to `file`, creating its parents; returns `file`.
inline std::filesystem::path WriteFile(const std::filesystem::path& file,
                                       std::string_view content) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

// A fresh folder under the system's temporary folder for each test, removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    TemporaryFolder temporary_{"io-test"};
    const std::filesystem::path& folder_ = temporary_.Path();
};

}  // namespace engine::test
