// Includes point one way. The platform's folders form one order, each including only those before
// it; the packages above it include only what they stand on:
//   platform <- shared <- mediation (AdWeave) <- networks (AdWeave's adapters)
//                                  ^------------ framework (Lumen) <- gameplay <- game <- app
// Only the executables include the window front end.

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

const std::vector<std::string> kPlatformOrder = {
    "platform/io",    "platform/engine",  "platform/web",    "platform/ui",   "platform/services",
    "platform/sdk",   "platform/physics", "platform/nav",    "platform/anim", "platform/input",
    "platform/audio", "platform/render",  "platform/window",
};

// What each package stands on besides itself; "platform" is every platform folder but the window.
const std::map<std::string, std::set<std::string>> kPackageBase = {
    {"shared", {"platform"}},
    {"mediation", {"platform", "shared"}},
    {"networks", {"platform", "shared", "mediation"}},
    {"framework", {"platform", "shared", "mediation"}},
    {"gameplay", {"platform", "shared", "mediation", "framework"}},
    {"game", {"platform", "shared", "mediation", "networks", "framework", "gameplay"}},
    {"app",
     {"platform", "platform/window", "shared", "mediation", "networks", "framework", "gameplay",
      "game"}},
};

// The folders each folder may include from, itself included.
std::map<std::string, std::set<std::string>> AllowedIncludes() {
    std::map<std::string, std::set<std::string>> allowed;
    for (size_t i = 0; i < kPlatformOrder.size(); ++i) {
        allowed[kPlatformOrder[i]].insert(kPlatformOrder.begin(), kPlatformOrder.begin() + i + 1);
    }
    for (const auto& [package, base] : kPackageBase) {
        std::set<std::string>& folders = allowed[package];
        folders.insert(package);
        for (const std::string& folder : base) {
            if (folder == "platform") {
                folders.insert(kPlatformOrder.begin(), kPlatformOrder.end() - 1);
            } else {
                folders.insert(folder);
            }
        }
    }
    return allowed;
}

// The folder of the order a path under src/ lies in: "platform/<folder>" or the package's name.
std::string FolderOf(const fs::path& relative) {
    auto part = relative.begin();
    std::string folder = part->string();
    if (folder == "platform" && ++part != relative.end()) {
        folder.append("/").append(part->string());
    }
    return folder;
}

struct Include {
    int line = 0;
    std::string path;
};

// Every quoted include of the file that names a folder.
std::vector<Include> IncludesOf(const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([A-Za-z_]+/[^"]+)")re");
    std::vector<Include> includes;
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (std::smatch match; std::regex_search(line, match, include)) {
            includes.push_back({number, match[1]});
        }
    }
    return includes;
}

TEST(IncludeDirection, EveryIncludeUnderSrcFollowsTheOrder) {
    ASSERT_TRUE(fs::is_directory(kSourceRoot)) << kSourceRoot;
    const auto allowed = AllowedIncludes();
    int scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp")) {
            continue;
        }
        const fs::path relative = fs::relative(file, kSourceRoot);
        if (relative.parent_path().empty()) {
            continue;  // src/CMakeLists.txt's neighbours hold no code
        }
        ++scanned;
        const auto folder = allowed.find(FolderOf(relative));
        ASSERT_NE(folder, allowed.end())
            << relative.string()
            << " lies in a folder the order does not name: " << FolderOf(relative);
        for (const Include& include : IncludesOf(file)) {
            EXPECT_TRUE(folder->second.contains(FolderOf(include.path)))
                << relative.string() << ":" << include.line << " includes " << include.path
                << ", against the order (" << folder->first << " may not include "
                << FolderOf(include.path) << ")";
        }
    }
    EXPECT_GT(scanned, 0);
}

}  // namespace
