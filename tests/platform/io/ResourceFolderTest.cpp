/*
 * Checks how resource names become file paths below a root folder, and how those files load as raw
 * JSON or as typed records. A name passes a path check first, then the file is read, parsed and
 * matched to the record's fields, and a failure at any of these steps gives an empty result and a
 * message that starts with the resource name. The fixture works in a temporary folder and puts the
 * root one level down, which leaves room for files outside it.
 */
#include "platform/io/ResourceFolder.h"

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
using ::testing::StartsWith;

struct LevelData {
    int number = 0;
    std::string title;

    static constexpr auto Fields() {
        return std::make_tuple(Field("number", &LevelData::number),
                               Field("title", &LevelData::title));
    }
};

class ResourceFolderTest : public TempFolderTest {
protected:
    // Just a path: the folder does not exist until WriteFile creates the parents of a file in it.
    fs::path Root() const { return folder_ / "resources"; }
};

TEST_F(ResourceFolderTest, RecordPathStaysInsideTheRoot) {
    const ResourceFolder resources(Root());
    EXPECT_EQ(resources.RecordPath("levels/level1"), Root() / "levels" / "level1.json");
    EXPECT_EQ(resources.RecordPath("player"), Root() / "player.json");
    EXPECT_EQ(resources.FilePath("Art/UI/Title", ".svg"), Root() / "Art" / "UI" / "Title.svg");
    // The third-last name is absolute, and joining it with operator/ would discard the root.
    // "levels/../../secret" looks harmless at its start but climbs out. The last name is given its
    // length of 8, since the constructor would otherwise stop at the embedded null and yield the
    // valid "level1".
    for (const std::string& refused :
         {std::string(), std::string(".."), std::string("../secret"),
          std::string("levels/../../secret"), std::string("/etc/passwd"),
          std::string("levels\\level1"), std::string("level1\0x", 8)}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(resources.RecordPath(refused), fs::path());
    }
}

TEST_F(ResourceFolderTest, RefusedNamesLoadNothingEvenWhenTheFileExists) {
    // The file lies beside the root, exactly where "../secret" would lead, so an empty result
    // proves the refusal and not a missing file.
    WriteFile(folder_ / "secret.json", R"({"number":1})");
    const ResourceFolder resources(Root());
    std::string error;
    EXPECT_EQ(resources.LoadJson("../secret", &error), std::nullopt);
    EXPECT_EQ(error, "resource ../secret: refused name");
    EXPECT_FALSE(resources.LoadRecord<LevelData>("../secret"));
}

TEST_F(ResourceFolderTest, LoadsRecordsAndReportsWhyOneCannotBeLoaded) {
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nullopt: no file
        ::testing::Matcher<const std::string&> error;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, StartsWith("resource levels/level1: cannot read ")},
        {"invalid JSON", "{\"number\":", HasSubstr("not valid JSON (syntax error at byte")},
        {"type mismatch", R"({"number":"one"})",
         "resource levels/level1: number: expected an integer from -2147483648 to 2147483647"},
    };
    const ResourceFolder resources(Root());
    const fs::path file = Root() / "levels" / "level1.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left. On the first pass there is no such file, and remove
        // then returns false without throwing.
        fs::remove(file);
        if (c.content) {
            WriteFile(file, *c.content);
        }
        std::string error;
        EXPECT_EQ(resources.LoadRecord<LevelData>("levels/level1", &error), std::nullopt);
        EXPECT_THAT(error, c.error);
    }

    // The keys come in another order than in Fields(), and "extra" is unknown to LevelData. The
    // record ignores it, while LoadJson below must still return it.
    WriteFile(file, R"({"title":"Meadow","number":3,"extra":[]})");
    const auto level = resources.LoadRecord<LevelData>("levels/level1");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->number, 3);
    EXPECT_EQ(level->title, "Meadow");
    EXPECT_EQ(resources.LoadJson("levels/level1"),
              nlohmann::ordered_json::parse(R"({"title":"Meadow","number":3,"extra":[]})"));
}

}  // namespace
}  // namespace engine::test
