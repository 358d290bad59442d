/*
 * Checks that the sprites the game names have art and that the art states its size. Names are
 * gathered in two ways: by scanning the source and record files for text patterns, and by loading
 * each registered scene and reading its images, which also finds names put together at run time.
 * Both sets then go through the same path lookup. Because such loops pass when they find nothing,
 * the tests also require a known name or a file count above zero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "framework/settings/LUMSettings.h"
#include "game/JourneyFixture.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteArt.h"
#include "support/TestProcess.h"

namespace {

namespace fs = std::filesystem;

// The scans read the source tree, with "src" and "assets" expected beside the test data folder.
// The macro must not end in a slash, since parent_path would then strip just the slash and stay
// inside the data folder.
const fs::path kSourceRoot = fs::path(LASSO_TEST_DATA_DIR).parent_path();
const fs::path kArtRoot = kSourceRoot / "assets" / "resources" / "Art";

TEST(SvgSizeTest, ReadsTheRootElementsSize) {
    struct Case {
        const char* svg;
        std::optional<glm::vec2> size;
    };
    // The rows show the order of choice. Width and height on the root win, in either quote style
    // and with or without "px". When they are absent or percentages, the last two viewBox numbers
    // are used, so "-4 -4 20 10" gives 20 by 10. A zero size, a size found just on a child
    // element, another root element and a tag that is never closed give no size.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="48"><g/></svg>)",
         glm::vec2(96, 48)},
        {R"(<?xml version="1.0"?><svg width='12.5px' height='10px'/>)", glm::vec2(12.5f, 10)},
        {R"(<svg viewBox="0 0 64 32"><rect width="5" height="5"/></svg>)", glm::vec2(64, 32)},
        {R"(<svg width="100%" height="100%" viewBox="-4 -4 20 10"/>)", glm::vec2(20, 10)},
        {R"(<svg width="0" height="0"/>)", std::nullopt},
        {R"(<svg><rect width="5" height="5"/></svg>)", std::nullopt},
        {R"(<html width="5" height="5">)", std::nullopt},
        {"<svg width=\"5\" height=\"5\"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ReadSvgSize(c.svg), c.size) << c.svg;
    }
}

// Every sprite the code and the packaged records name: "UI/..." literals in the sources and the
// records' "Icon" paths.
std::set<std::string> SpritesInUse() {
    // The character class has no digits, dots or underscores, and the closing quote must follow
    // directly. A literal such as "UI/Card2" is therefore not found at all, rather than found in
    // part.
    const std::regex literal("\"(UI/[A-Za-z/]+)\"");
    // Unlike the source pattern, this one accepts any folder of letters before the slash, and it
    // allows spaces around the colon.
    const std::regex icon("\"Icon\"\\s*:\\s*\"([A-Za-z]+/[A-Za-z/]+)\"");
    std::set<std::string> sprites;
    const auto collect = [&sprites](const fs::path& root, const std::regex& pattern,
                                    const std::string& extension) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != extension) {
                continue;
            }
            // An unreadable file adds no names and raises no error here.
            const std::string text = engine::ReadWholeFile(entry.path()).value_or("");
            // The iterator points into the text and the pattern, so both must outlive the loop;
            // running it on the temporary returned by value_or would leave it dangling.
            for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
                // Group 1 is the name without its quotes, and the set merges names that occur in
                // several files.
                sprites.insert((*it)[1].str());
            }
        }
    };
    collect(kSourceRoot / "src", literal, ".cpp");
    collect(kSourceRoot / "src", literal, ".h");
    collect(kSourceRoot / "assets", icon, ".json");
    return sprites;
}

class SpriteArtTest : public testing_support::TestProcess {};

TEST_F(SpriteArtTest, EverySpriteInUseHasArt) {
    const std::set<std::string> sprites = SpritesInUse();
    // These two names prove that both scans found something. With a wrong root or a broken pattern
    // the loop below would have nothing to check and would pass.
    ASSERT_TRUE(sprites.contains("UI/Menu/Title"));
    ASSERT_TRUE(sprites.contains("UI/Store/GemPouch"));  // from the store's records
    EXPECT_TRUE(quillon::lumen::LUMSettings::GetBrandLogo().has_value());  // the splash's
    for (const std::string& sprite : sprites) {
        EXPECT_FALSE(engine::SpriteArtPath(sprite).empty()) << "no art for " << sprite;
        // Zero is the size reported for a sprite without art, as the last test in this file shows.
        EXPECT_NE(engine::SpriteNativeSize(sprite), glm::vec2(0.0f)) << sprite;
    }
}

// Every scene the game registers, built and started: each image's sprite, shown or hidden, has art.
class SceneSpritesTest : public journey_test::JourneyFixture {};

TEST_F(SceneSpritesTest, EveryImageInEveryBuiltSceneHasArt) {
    StartGame();
    std::set<std::string> sprites;
    for (const std::string& scene : Process().Scenes().RegisteredNames()) {
        ASSERT_TRUE(Process().Scenes().LoadScene(scene)) << scene;
        // The frames let the scene's start-up code run, so that images it creates or fills in are
        // found as well.
        RunFrames(2);
        for (const engine::Image* image : engine::FindObjectsOfType<engine::Image>(true)) {
            // An image without a sprite name has no art to look up.
            if (!image->sprite.empty()) {
                sprites.insert(image->sprite);
            }
        }
    }
    // Guards against an empty harvest, which would let the check below pass without looking at
    // anything.
    EXPECT_TRUE(sprites.contains("UI/Levels/Highlight"));
    for (const std::string& sprite : sprites) {
        EXPECT_FALSE(engine::SpriteArtPath(sprite).empty()) << "no art for " << sprite;
    }
}

TEST_F(SpriteArtTest, EverySvgDeclaresItsSize) {
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kArtRoot)) {
        if (entry.path().extension() != ".svg") {
            continue;
        }
        ++files;
        const auto text = engine::ReadWholeFile(entry.path());
        ASSERT_TRUE(text.has_value()) << entry.path();
        EXPECT_TRUE(engine::ReadSvgSize(*text).has_value()) << entry.path();
    }
    // A folder without a single SVG would get through the loop untouched, so the count has to be
    // above zero.
    EXPECT_GT(files, 0u);
}

TEST_F(SpriteArtTest, ASpriteWithoutArtHasNoPathAndNoSize) {
    EXPECT_TRUE(engine::SpriteArtPath("UI/Nowhere/Nothing").empty());
    // A name that climbs out of the art folder is answered in the same way as an unknown one, with
    // an empty path.
    EXPECT_TRUE(engine::SpriteArtPath("../secrets").empty());
    EXPECT_TRUE(engine::SpriteArtPath("").empty());
    EXPECT_EQ(engine::SpriteNativeSize("UI/Nowhere/Nothing"), glm::vec2(0.0f));
}

}  // namespace
