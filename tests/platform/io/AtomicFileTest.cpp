/*
 * Checks that WriteFileAtomically either replaces a file completely or leaves everything as it
 * was, and that ReadWholeFile returns all the bytes or nullopt. Snapshot turns the test folder
 * into a map, so one comparison covers content, missing entries and leftovers. New content goes
 * through a file beside the target, named like it plus ".tmp"; some tests occupy that name first,
 * to force a failure or to stand for an interrupted write.
 */
#include "platform/io/AtomicFile.h"

#include <functional>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

#include "TempFolderTest.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Every entry below `folder` by relative path: a file's content, or "<folder>".
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Opened for folders as well, but read only when the entry is not one.
        std::ifstream file(entry.path(), std::ios::binary);
        entries[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "<folder>"
                                 : std::string(std::istreambuf_iterator<char>(file), {});
    }
    return entries;
}

std::string AllByteValues(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // 7 and 256 share no factor, so each run of 256 bytes holds every value once, zero and
        // line ends included; index 37, for example, gives 259 % 256 = 3.
        bytes[i] = static_cast<char>(i * 7 % 256);
    }
    return bytes;
}

using AtomicFileTest = TempFolderTest;

TEST_F(AtomicFileTest, ReplacesContentAndLeavesNoTemporaryFile) {
    const fs::path target = folder_ / "save.json";
    // Each round overwrites the last one's file. The empty content after a longer one would show
    // old bytes that were left behind.
    for (const std::string& content : {std::string("old"), std::string("new and longer"),
                                       std::string(), AllByteValues(1 << 20)}) {
        SCOPED_TRACE(content.size());
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(target, content, &error)) << error;
        EXPECT_EQ(Snapshot(folder_), (std::map<std::string, std::string>{{"save.json", content}}));
        EXPECT_EQ(ReadWholeFile(target), content);
    }
}

TEST_F(AtomicFileTest, CreatesMissingParentFolders) {
    const fs::path target = folder_ / "a" / "b" / "save.json";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, "data", &error)) << error;
    EXPECT_EQ(ReadWholeFile(target), "data");
}

TEST_F(AtomicFileTest, FailedWriteReportsTheStepAndLeavesTheFolderAsItWas) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& folder)> prepare;  // returns the target
        std::string error;
    };
    const std::vector<Case> cases = {
        {"parent is a regular file",
         [](const fs::path& folder) {
             WriteFile(folder / "file", "keep");
             // The parent would have to be created below a regular file, so the write fails at its
             // first step.
             return folder / "file" / "sub" / "save.json";
         },
         "cannot create folder " + (folder_ / "file" / "sub").string() + ": Not a directory"},
        {"temporary name taken by a folder",
         [](const fs::path& folder) {
             // A folder can't be opened for writing, so this fails before the target is touched
             // and the old content must survive.
             fs::create_directory(folder / "save.json.tmp");
             return WriteFile(folder / "save.json", "old content");
         },
         "cannot create " + (folder_ / "save.json.tmp").string() + ": Is a directory"},
        {"target is a folder",
         [](const fs::path& folder) {
             // Here the temporary file can be written and only the final replace fails, so the
             // unchanged snapshot also proves that the temporary was removed.
             WriteFile(folder / "save.json" / "inside", "keep");
             return folder / "save.json";
         },
         "cannot replace " + (folder_ / "save.json").string() + ": Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases use the same names for files and folders, so each starts from an empty folder.
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        const fs::path target = c.prepare(folder_);
        const auto before = Snapshot(folder_);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(target, "new content", &error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Snapshot(folder_), before);
    }
}

TEST_F(AtomicFileTest, WrittenFileHasTheAskedAccessEvenOverALeftoverTemporary) {
    const fs::perms groupAndOthers = fs::perms::group_all | fs::perms::others_all;
    for (const auto& [access, othersMayRead] :
         {std::pair{FileAccess::Shared, true}, std::pair{FileAccess::OwnerOnly, false}}) {
        const fs::path file = folder_ / "keys.json";
        // The leftover is open to everyone. Neither its content nor its access may carry over to
        // the finished file.
        WriteFile(folder_ / "keys.json.tmp", "left by a crash");
        fs::permissions(folder_ / "keys.json.tmp", fs::perms::all);
        // The second round also replaces the Shared file of the first, so OwnerOnly must hold over
        // an existing target too.
        ASSERT_TRUE(WriteFileAtomically(file, "secret", nullptr, access));
        const fs::perms perms = fs::status(file).permissions();
        EXPECT_EQ((perms & fs::perms::others_read) != fs::perms::none, othersMayRead);
        // Apart from reading, group and others get no access in either mode.
        EXPECT_EQ((perms & groupAndOthers & ~(fs::perms::group_read | fs::perms::others_read)),
                  fs::perms::none);
    }
}

TEST_F(AtomicFileTest, ReadWholeFileGivesAllBytesOrNothing) {
    EXPECT_EQ(ReadWholeFile(folder_ / "missing"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder_), std::nullopt);
    // An empty file gives an empty string, not nullopt, so a caller can tell it from a missing
    // one.
    EXPECT_EQ(ReadWholeFile(WriteFile(folder_ / "empty", "")), "");
    const std::string binary = AllByteValues(70000);
    EXPECT_EQ(ReadWholeFile(WriteFile(folder_ / "binary", binary)), binary);
}

}  // namespace
}  // namespace engine::test
