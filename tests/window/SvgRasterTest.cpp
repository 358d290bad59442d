/*
 * Checks the SVG rasteriser against the real artwork and against small files written on the spot.
 * The first test walks the art folder and looks at size and visible content; the second pins exact
 * colour values and the cases that must yield no image. Both read pixels as four bytes each, with
 * alpha last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/io/AtomicFile.h"
#include "platform/ui/SpriteArt.h"
#include "platform/window/SvgRaster.h"

namespace {

namespace fs = std::filesystem;

const fs::path kArtRoot =
    fs::path(LASSO_TEST_DATA_DIR).parent_path() / "assets" / "resources" / "Art";

// Starts at byte 3 and steps by 4 to visit alpha alone; one pixel above half opacity is enough.
bool AnyOpaque(const engine::RgbaImage& image) {
    for (size_t i = 3; i < image.pixels.size(); i += 4) {
        if (image.pixels[i] > 128) {
            return true;
        }
    }
    return false;
}

// Every picture rasterises at twice its native size, without a display, and draws something.
TEST(SvgRasterTest, EveryPictureRasterisesAtTheSizeAsked) {
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kArtRoot)) {
        if (entry.path().extension() != ".svg") {
            continue;
        }
        ++files;
        const auto size = engine::ReadSvgSize(engine::ReadWholeFile(entry.path()).value_or(""));
        ASSERT_TRUE(size.has_value()) << entry.path();
        // Conversion to integers truncates: a width of 24.3 doubles to 48.6 and asks for 48
        // pixels.
        const glm::ivec2 pixels(*size * 2.0f);
        const auto image = engine::RasteriseSvg(entry.path(), pixels);
        ASSERT_TRUE(image.has_value()) << entry.path();
        EXPECT_EQ(image->size, pixels) << entry.path();
        EXPECT_EQ(image->pixels.size(), static_cast<size_t>(pixels.x * pixels.y) * 4);
        EXPECT_TRUE(AnyOpaque(*image)) << entry.path();
    }
    // Without this the test would pass on a folder that holds no pictures.
    EXPECT_GT(files, 0u);
}

// Straight colour out of cairo's premultiplied pixels; a file that is no SVG, or no size, gives
// nothing.
TEST(SvgRasterTest, GivesStraightColourAndRefusesWhatItCannotDraw) {
    const fs::path dir = fs::temp_directory_path() / "svg-raster-test";
    fs::create_directories(dir);
    const fs::path half = dir / "half.svg";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(half)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
        << R"(<rect width="4" height="4" fill="#ff8000" fill-opacity="0.5"/></svg>)";
    const auto image = engine::RasteriseSvg(half, {4, 4});
    ASSERT_TRUE(image.has_value());
    // Half-opaque #ff8000 tells the two forms apart: premultiplied it would be about 128, 64, 0,
    // while straight colour keeps 255, 128, 0 beside an alpha of 128.
    EXPECT_NEAR(image->pixels[0], 255, 2);
    EXPECT_NEAR(image->pixels[1], 128, 2);
    EXPECT_NEAR(image->pixels[2], 0, 2);
    EXPECT_NEAR(image->pixels[3], 128, 2);

    const fs::path broken = dir / "broken.svg";
    std::ofstream(broken) << "not svg";
    EXPECT_FALSE(engine::RasteriseSvg(broken, {4, 4}).has_value());
    EXPECT_FALSE(engine::RasteriseSvg(dir / "missing.svg", {4, 4}).has_value());
    EXPECT_FALSE(engine::RasteriseSvg(half, {0, 4}).has_value());
    fs::remove_all(dir);
}

}  // namespace
