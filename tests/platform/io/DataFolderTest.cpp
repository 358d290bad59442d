/*
 * Checks which folder DefaultDataFolder derives from the environment, and when EnsureFolder
 * succeeds or reports an error. Environment variables belong to the whole process, so the fixture
 * saves the two it changes before the test body runs and puts them back in TearDown.
 */
#include "platform/io/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TempFolderTest.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Copies the value, because the pointer from getenv may not survive a later change of the
// environment. An unset variable gives nullopt, which stays distinct from an empty one.
std::optional<std::string> GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// With nullopt the variable is removed rather than set to an empty string; the table below needs
// both states.
void SetEnvironment(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

// Restores XDG_DATA_HOME and HOME after each test.
class DataFolderTest : public TempFolderTest {
protected:
    void TearDown() override {
        SetEnvironment("XDG_DATA_HOME", xdgDataHome_);
        SetEnvironment("HOME", home_);
        TempFolderTest::TearDown();
    }

private:
    // gtest builds a new fixture for each test, so these initializers read the values before the
    // test can change them.
    std::optional<std::string> xdgDataHome_ = GetEnvironment("XDG_DATA_HOME");
    std::optional<std::string> home_ = GetEnvironment("HOME");
};

TEST_F(DataFolderTest, DefaultFolderFollowsTheEnvironment) {
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    // An absolute XDG_DATA_HOME wins, then .local/share below HOME, then the current folder. Empty
    // counts as unset for both variables. Only paths are compared, so these folders needn't exist.
    const std::vector<Case> cases = {
        {"absolute XDG_DATA_HOME", "/data/xdg", "/home/ana", "/data/xdg/LassoRanch"},
        {"relative XDG_DATA_HOME is ignored", "data/xdg", "/home/ana",
         "/home/ana/.local/share/LassoRanch"},
        {"empty XDG_DATA_HOME is ignored", "", "/home/ana", "/home/ana/.local/share/LassoRanch"},
        {"no XDG_DATA_HOME", std::nullopt, "/home/ana", "/home/ana/.local/share/LassoRanch"},
        {"neither", std::nullopt, std::nullopt, fs::current_path() / "LassoRanch"},
        {"empty HOME", std::nullopt, "", fs::current_path() / "LassoRanch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEnvironment("XDG_DATA_HOME", c.xdgDataHome);
        SetEnvironment("HOME", c.home);
        EXPECT_EQ(DefaultDataFolder("LassoRanch"), c.expected);
    }
}

TEST_F(DataFolderTest, EnsureFolderCreatesMissingFoldersAndAcceptsExistingOnes) {
    const fs::path nested = folder_ / "a" / "b";
    // The second attempt finds the folder already there and must succeed as well.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        EXPECT_TRUE(EnsureFolder(nested, &error)) << error;
        EXPECT_TRUE(fs::is_directory(nested));
    }
}

TEST_F(DataFolderTest, EnsureFolderFailsWhereAFileIsInTheWay) {
    const fs::path file = WriteFile(folder_ / "file", "keep");
    // First the file itself is asked for as a folder, then a folder below it. The system's reason
    // after the colon may differ, so only the text before it is checked.
    for (const fs::path& folder : {file, file / "sub"}) {
        SCOPED_TRACE(folder);
        std::string error;
        EXPECT_FALSE(EnsureFolder(folder, &error));
        EXPECT_THAT(error, HasSubstr("cannot create folder " + folder.string() + ": "));
    }
    EXPECT_EQ(fs::file_size(file), 4u);
}

}  // namespace
}  // namespace engine::test
