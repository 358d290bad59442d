/*
 * Checks the navigation mesh from build to query on a small field with one wall. The Navigation
 * calls are static, so the current mesh is state kept between calls: a query answers for whatever
 * the last build left, and a test that needs ground has to build first. Failed builds run as a
 * parameterized suite that pairs bad input with the reason expected in the log. The query tests
 * then compare sampled, random and moved points with the known footprint of the wall.
 */
#include <gmock/gmock.h>

#include <string>

#include <glm/geometric.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/nav/NavTestLevel.h"
#include "platform/nav/Navigation.h"
#include "support/TestProcess.h"

using engine::Navigation;
using testing::ContainsRegex;

namespace {

class NavigationTest : public testing_support::TestProcess {
protected:
    void BuildSmallLevel() { ASSERT_TRUE(Navigation::Build(nav_test::SmallLevel())); }
    // Gives an empty string when nothing has been logged, because back() on an empty list is
    // undefined.
    std::string LastLine() {
        return Captured().Lines().empty() ? "" : Captured().Lines().back().text;
    }
};

TEST_F(NavigationTest, BuildLogsItsTimeAndSize) {
    BuildSmallLevel();
    EXPECT_TRUE(Navigation::HasMesh());
    // The 14 triangles are 2 for the plane and 12 for the box, two on each of its six faces. Time
    // and polygon count are matched only by pattern.
    EXPECT_THAT(LastLine(), ContainsRegex("^Navigation mesh built in [0-9]+\\.[0-9] ms: 14 "
                                          "triangles in, [0-9]+ polygons$"));
    EXPECT_EQ(Captured().Lines().back().level, engine::LogLevel::Info);
}

struct FailedBuild {
    std::string name;
    engine::NavGeometry geometry;
    engine::NavBuildSettings settings;
    std::string reason;
};

class NavigationFailedBuildTest : public testing_support::TestProcess,
                                  public testing::WithParamInterface<FailedBuild> {};

// A good mesh is built first, so the test also shows that a failed build drops the previous mesh
// instead of leaving it in use.
TEST_P(NavigationFailedBuildTest, LogsWhyAndLeavesNoMesh) {
    ASSERT_TRUE(Navigation::Build(nav_test::SmallLevel()));
    EXPECT_FALSE(Navigation::Build(GetParam().geometry, GetParam().settings));
    EXPECT_FALSE(Navigation::HasMesh());
    EXPECT_FALSE(Navigation::SamplePosition(nav_test::kWest, 1.0f));
    EXPECT_TRUE(Captured().Contains(engine::LogLevel::Error,
                                    "Navigation mesh could not be built: " + GetParam().reason));
}

engine::NavGeometry ObstaclesOnly() {
    engine::NavGeometry geometry;
    geometry.AddBox(glm::vec3(0.0f), {10.0f, 1.0f, 10.0f}, 0.0f, engine::NavSurface::Obstacle);
    return geometry;
}

// The rest of the level is valid, so the one index, in the second triangle, is all the build can
// object to.
engine::NavGeometry BadIndex() {
    engine::NavGeometry geometry = nav_test::SmallLevel();
    geometry.indices[4] = 1000;
    return geometry;
}

engine::NavBuildSettings ZeroCells() {
    engine::NavBuildSettings settings;
    settings.cellSize = 0;
    return settings;
}

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationFailedBuildTest,
    testing::Values(FailedBuild{"Empty", {}, {}, "the level has no triangles"},
                    FailedBuild{"ObstaclesOnly", ObstaclesOnly(), {}, "no walkable ground"},
                    FailedBuild{"BadIndex", BadIndex(), {}, "triangle index 1000 is out of range"},
                    FailedBuild{"ZeroCells", nav_test::SmallLevel(), ZeroCells(),
                                "cell sizes and agent height must be positive"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(NavigationTest, RebuildReplacesTheMesh) {
    BuildSmallLevel();
    engine::NavGeometry open;
    open.AddPlane(glm::vec3(0.0f), {30.0f, 30.0f});
    ASSERT_TRUE(Navigation::Build(open));
    // Where the wall stood is ground now.
    auto onWall = Navigation::SamplePosition(glm::vec3(0.0f), 0.3f);
    // With the old wall the nearest ground would be about 1 m from the origin, beyond the 0.3 m
    // reach, so a result here can only come from the new mesh.
    ASSERT_TRUE(onWall);
    EXPECT_NEAR(onWall->x, 0.0f, 0.01f);
    EXPECT_NEAR(onWall->z, 0.0f, 0.01f);
}

// Without a mesh the two point queries return an empty optional, while a move returns its target
// unchanged, as if nothing stood in the way.
TEST_F(NavigationTest, QueriesAnswerNothingWithoutAMesh) {
    EXPECT_FALSE(Navigation::HasMesh());
    EXPECT_FALSE(Navigation::SamplePosition(nav_test::kWest, 5.0f));
    EXPECT_FALSE(Navigation::RandomPointInRadius(nav_test::kWest, 5.0f));
    glm::vec3 to(3.0f, 0.0f, 4.0f);
    EXPECT_EQ(Navigation::MoveAlongSurface(glm::vec3(0.0f), to), to);
}

TEST_F(NavigationTest, SamplePositionFindsTheNearestGroundWithinReach) {
    BuildSmallLevel();
    struct Case {
        glm::vec3 point;
        float maxDistance;
        bool found;
    };
    // The wall stands on x in [-0.5, 0.5]; the walkable ground keeps an agent radius from it.
    const Case cases[] = {
        {{-10.0f, 1.0f, 3.0f}, 2.0f, true},   // above the ground
        {{0.0f, 0.0f, 0.0f}, 0.5f, false},    // in the wall, ground 1 m away
        {{0.0f, 0.0f, 0.0f}, 2.0f, true},     // in the wall, within reach
        {{40.0f, 0.0f, 0.0f}, 5.0f, false},   // beyond the field
        {{-10.0f, 4.0f, 0.0f}, 2.0f, false},  // too high above it
    };
    // Reach is measured in three dimensions: the first point is 1 m above the ground and within
    // its 2 m, the last is 4 m above it and fails with the same reach.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        auto found = Navigation::SamplePosition(c.point, c.maxDistance);
        ASSERT_EQ(found.has_value(), c.found);
        if (found) {
            EXPECT_LE(glm::distance(*found, c.point), c.maxDistance);
            EXPECT_NEAR(found->y, 0.0f, 0.25f);
            EXPECT_FALSE(nav_test::InWall(*found));
        }
    }
}

TEST_F(NavigationTest, RandomPointsStayOnTheMeshWithinTheRadiusAndRepeatWithTheSeed) {
    BuildSmallLevel();
    const glm::vec3 center(-2.0f, 0.0f, 3.0f);  // beside the wall
    const float radius = 4.0f;
    // The same seed is set again below, so the two runs can be compared point by point.
    engine::Random::Reseed(7);
    std::vector<glm::vec3> first;
    for (int i = 0; i < 200; ++i) {
        auto point = Navigation::RandomPointInRadius(center, radius);
        ASSERT_TRUE(point);
        EXPECT_LE(glm::distance(*point, center), radius + 0.01f);
        EXPECT_FALSE(nav_test::InWall(*point));
        auto onMesh = Navigation::SamplePosition(*point, 0.05f);
        EXPECT_TRUE(onMesh) << point->x << "," << point->z;
        first.push_back(*point);
    }
    // Spread over the disc, not heaped on its rim or centre.
    int inner = 0;
    // 0.7 of the radius encloses 0.49 of a full disc's area, so an even spread puts roughly half
    // of the 200 points inside. The wide bounds leave room for the part the wall cuts away.
    for (const glm::vec3& p : first) {
        inner += glm::distance(p, center) < radius * 0.7f ? 1 : 0;
    }
    EXPECT_GT(inner, 40);
    EXPECT_LT(inner, 180);

    // This pass makes no SamplePosition calls, so exact equality also requires that sampling draws
    // nothing from the shared random sequence.
    engine::Random::Reseed(7);
    for (const glm::vec3& expected : first) {
        EXPECT_EQ(*Navigation::RandomPointInRadius(center, radius), expected);
    }
}

TEST_F(NavigationTest, MoveAlongSurfaceIsStoppedByTheWallAndSlidesAlongIt) {
    BuildSmallLevel();
    glm::vec3 from(-3.0f, 0.0f, 0.0f);
    glm::vec3 blocked = Navigation::MoveAlongSurface(from, glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_LT(blocked.x, -0.5f);
    EXPECT_GT(blocked.x, -1.5f);  // reached the wall, an agent radius off it
    EXPECT_NEAR(blocked.y, 0.0f, 0.25f);

    // The same obstacle with a target 3 m along z: x stays on the near side of the wall while z
    // still gains more than 1 m.
    glm::vec3 slid = Navigation::MoveAlongSurface(from, glm::vec3(3.0f, 0.0f, 3.0f));
    EXPECT_LT(slid.x, -0.5f);
    EXPECT_GT(slid.z, 1.0f);

    glm::vec3 open = Navigation::MoveAlongSurface(from, glm::vec3(-6.0f, 2.0f, 4.0f));
    EXPECT_NEAR(open.x, -6.0f, 1e-3f);
    EXPECT_NEAR(open.z, 4.0f, 1e-3f);
    EXPECT_NEAR(open.y, 0.0f, 0.25f);  // on the ground, not where it was aimed
}

}  // namespace
