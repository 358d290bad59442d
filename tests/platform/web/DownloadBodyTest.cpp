#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/AtomicFile.h"
#include "platform/io/TemporaryFolder.h"
#include "platform/web/DownloadBody.h"

namespace {

namespace fs = std::filesystem;

// A process killed in a download leaves its temporary file; the next download to the same target
// removes it and nothing else.
TEST(DownloadBodyTest, LeftoversOfKilledDownloadsOfTheTargetAreRemoved) {
    engine::TemporaryFolder folder{"download-body"};
    const fs::path target = folder.Path() / "clip.mp4";
    const fs::path other = folder.Path() / "other.mp4";
    {
        engine::DownloadBody cut(target);
        ASSERT_TRUE(cut.Write("first half"));
        engine::DownloadBody unrelated(other);
        ASSERT_TRUE(unrelated.Write("other"));
        // Both temporary files stay, as after a SIGKILL.
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            fs::copy_file(entry.path(), entry.path().string() + "-kept");
        }
    }
    ASSERT_TRUE(engine::WriteFileAtomically(target, "whole"));
    engine::DownloadBody::RemoveLeftovers(target);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(engine::ReadWholeFile(target), "whole");
    EXPECT_TRUE(std::ranges::any_of(
        names, [](const std::string& n) { return n.starts_with(".other.mp4.part-"); }));
}

}  // namespace
