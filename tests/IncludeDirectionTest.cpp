// Includes point downwards: platform <- kit (shared, framework, mediation, networks) <- gameplay
// <- game <- app. Inside the kit, shared includes none of the others and mediation does not
// include framework.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(LASSO_TEST_DATA_DIR).parent_path() / "src";

// The folders under src/ that each folder may not include from.
const std::map<std::string, std::set<std::string>> kForbidden = {
    {"platform", {"shared", "framework", "mediation", "networks", "gameplay", "game", "app"}},
    {"shared", {"framework", "mediation", "networks", "gameplay", "game", "app"}},
    {"mediation", {"framework", "gameplay", "game", "app"}},
    {"framework", {"gameplay", "game", "app"}},
    {"networks", {"gameplay", "game", "app"}},
    {"gameplay", {"game", "app"}},
    {"game", {"app"}},
};

// "folder/…" of every quoted include in the file.
std::vector<std::string> IncludedFolders(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([A-Za-z_]+)/)re");
    std::vector<std::string> folders;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (std::smatch match; std::regex_search(line, match, include)) {
            folders.push_back(match[1]);
        }
    }
    return folders;
}

TEST(IncludeDirection, EveryIncludeUnderSrcPointsDownwards) {
    ASSERT_TRUE(fs::is_directory(kSourceRoot)) << kSourceRoot;
    int scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) {
            continue;
        }
        ++scanned;
        const std::string folder = *fs::relative(file, kSourceRoot).begin();
        const auto forbidden = kForbidden.find(folder);
        if (forbidden == kForbidden.end()) {
            continue;
        }
        for (const std::string& included : IncludedFolders(file)) {
            EXPECT_FALSE(forbidden->second.contains(included))
                << fs::relative(file, kSourceRoot).string() << " includes " << included << "/";
        }
    }
    EXPECT_GT(scanned, 0);
}

}  // namespace
