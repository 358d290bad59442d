/*
 * Drives NavMeshAgent components over a small test level with a wall in the middle and checks
 * where they go, how fast they move and turn, and when they belong to the crowd. A test builds the
 * mesh, spawns an agent, sets a destination and then runs frames, since walking happens only as
 * frames pass. Navigation is static and shared by all agents, so building or clearing a mesh
 * affects those already spawned. Positions are compared across the ground, ignoring height.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavTestLevel.h"
#include "platform/nav/Navigation.h"
#include "support/TestProcess.h"

using engine::Navigation;
using engine::NavMeshAgent;

namespace {

float Flat(const glm::vec3& v) {
    return std::hypot(v.x, v.z);
}

class NavMeshAgentTest : public testing_support::TestProcess {
protected:
    // ASSERT_TRUE needs a function returning void, and on failure it leaves just this helper, not
    // the calling test.
    void BuildSmallLevel() { ASSERT_TRUE(Navigation::Build(nav_test::SmallLevel())); }

    // The position is set before the component is added, because the agent joins the mesh where
    // its object stands at that moment. Tests rely on it being on the mesh as soon as this
    // returns.
    NavMeshAgent& Spawn(const glm::vec3& position) {
        engine::GameObject& object = engine::GameObject::Create("Animal");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<NavMeshAgent>();
    }

    glm::vec3 Position(const NavMeshAgent& agent) { return agent.GetTransform().Position(); }
    // How far the agent stands from a point of the ground, across it: the mesh lies up to one
    // cell height above the ground.
    float Off(const NavMeshAgent& agent, const glm::vec3& point) {
        return Flat(Position(agent) - point);
    }

    // Frames until the agent comes within `distance` of `target` or the time runs out; the
    // positions it passed, one a frame.
    std::vector<glm::vec3> WalkTo(NavMeshAgent& agent, const glm::vec3& target, float distance,
                                  double seconds) {
        // The start position is always included, so the list is never empty. The loop counts 60
        // frames to a second and also ends when time runs out, so callers have to check the
        // arrival themselves.
        std::vector<glm::vec3> positions{Position(agent)};
        for (int frame = 0; frame < seconds * 60 && Off(agent, target) > distance; ++frame) {
            RunFrames(1);
            positions.push_back(Position(agent));
        }
        return positions;
    }
};

// Adds up the steps between frames, so a detour counts in full; a single position gives 0.
float Travelled(const std::vector<glm::vec3>& positions) {
    float length = 0;
    for (size_t i = 1; i < positions.size(); ++i) {
        length += glm::distance(positions[i - 1], positions[i]);
    }
    return length;
}

TEST_F(NavMeshAgentTest, ReachesADestinationRoundTheWall) {
    BuildSmallLevel();
    NavMeshAgent& agent = Spawn(nav_test::kWest);
    ASSERT_TRUE(agent.OnNavMesh());
    ASSERT_TRUE(agent.SetDestination(nav_test::kEast));
    EXPECT_TRUE(agent.PathPending());
    // The path is not ready when SetDestination returns. It gets at most 10 frames, so a search
    // that never ends fails the next assertion instead of hanging the test.
    for (int frame = 0; frame < 10 && agent.PathPending(); ++frame) {
        RunFrames(1);
    }
    ASSERT_TRUE(agent.HasPath());
    // Round the wall's end at z = ±8: about 2 × √(10² + 8.5²) ≈ 26 m, not the straight 20.
    float planned = agent.RemainingDistance();
    EXPECT_GT(planned, 24.0f);
    EXPECT_LT(planned, 30.0f);

    float fastest = 0;
    std::vector<glm::vec3> positions{Position(agent)};
    // At most 1200 positions, or 20 seconds, for a walk of about 26 m.
    while (positions.size() < 20 * 60 && Off(agent, nav_test::kEast) > 0.2f) {
        RunFrames(1);
        positions.push_back(Position(agent));
        fastest = std::max(fastest, Flat(agent.Velocity()));
    }
    EXPECT_LE(Off(agent, nav_test::kEast), 0.2f);
    // Lies between the straight 20 m and the 26 m round the wall: the agent may cut corners and
    // stop 0.2 m early, but a walk through the wall would be too short.
    EXPECT_GT(Travelled(positions), 24.0f);
    EXPECT_LE(fastest, agent.speed + 0.01f);
    for (const glm::vec3& p : positions) {
        ASSERT_FALSE(nav_test::InWall(p)) << p.x << "," << p.z;
    }
    EXPECT_LT(agent.RemainingDistance(), 0.3f);
}

TEST_F(NavMeshAgentTest, TurnsTowardsWhereItWalksAtItsAngularSpeed) {
    BuildSmallLevel();
    NavMeshAgent& agent = Spawn(glm::vec3(-10.0f, 0.0f, -12.0f));  // facing +z
    agent.angularSpeed = 90.0f;
    ASSERT_TRUE(agent.SetDestination(glm::vec3(-2.0f, 0.0f, -12.0f)));  // due +x
    glm::vec3 previous = agent.GetTransform().Forward();
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        glm::vec3 forward = agent.GetTransform().Forward();
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN, hence the clamp.
        float turned =
            glm::degrees(std::acos(std::clamp(glm::dot(previous, forward), -1.0f, 1.0f)));
        // At 90 degrees a second and 60 frames a second, a frame may turn the agent by 1.5
        // degrees.
        EXPECT_LE(turned, 90.0f / 60.0f + 0.01f) << frame;
        previous = forward;
    }
    // The first 30 frames allow 45 of the 90 degrees from +z to +x. With these 60 the limit is
    // 135, enough to finish the turn.
    RunFrames(60);
    glm::vec3 forward = agent.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 0.01f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, StopsAndResumes) {
    BuildSmallLevel();
    NavMeshAgent& agent = Spawn(nav_test::kWest);
    ASSERT_TRUE(agent.SetDestination(nav_test::kEast));
    Advance(1.0);
    ASSERT_GT(Flat(agent.Velocity()), 1.0f);

    agent.SetStopped(true);
    EXPECT_TRUE(agent.IsStopped());
    Advance(1.0);  // slows to a halt
    EXPECT_LT(Flat(agent.Velocity()), 0.01f);
    // Taken after the agent has slowed down, so the next second measures drift and not braking.
    glm::vec3 held = Position(agent);
    float remaining = agent.RemainingDistance();
    Advance(1.0);
    EXPECT_LT(Off(agent, held), 0.01f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.Destination().has_value(), true);
    EXPECT_GT(remaining, 15.0f);
    // Stopping pauses the walk without dropping the path, so the distance left stays the same
    // until the agent is resumed.
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), remaining);

    agent.SetStopped(false);
    WalkTo(agent, nav_test::kEast, 0.2f, 20);
    EXPECT_LE(Off(agent, nav_test::kEast), 0.2f);
}

TEST_F(NavMeshAgentTest, SetDestinationWhileStoppedWaitsForResume) {
    BuildSmallLevel();
    NavMeshAgent& agent = Spawn(nav_test::kWest);
    agent.SetStopped(true);
    ASSERT_TRUE(agent.SetDestination(glm::vec3(-10.0f, 0.0f, 5.0f)));
    // No frame has run since SetDestination, so the distance must be known at once, even for a
    // stopped agent. The goal is 5 m from where it stands.
    EXPECT_NEAR(agent.RemainingDistance(), 5.0f, 0.3f);
    Advance(1.0);
    EXPECT_LT(Off(agent, nav_test::kWest), 0.01f);
    agent.SetStopped(false);
    WalkTo(agent, glm::vec3(-10.0f, 0.0f, 5.0f), 0.2f, 10);
    EXPECT_LE(Off(agent, glm::vec3(-10.0f, 0.0f, 5.0f)), 0.2f);
}

TEST_F(NavMeshAgentTest, StopsWithinItsStoppingDistance) {
    BuildSmallLevel();
    NavMeshAgent& agent = Spawn(nav_test::kWest);
    agent.stoppingDistance = 3.0f;
    const glm::vec3 goal(-10.0f, 0.0f, 10.0f);
    ASSERT_TRUE(agent.SetDestination(goal));
    // Long enough to cover the 7 m up to the stopping distance and come to rest.
    Advance(8.0);
    EXPECT_LT(Flat(agent.Velocity()), 0.01f);
    float left = Off(agent, goal);
    EXPECT_LE(left, 3.0f);
    EXPECT_GT(left, 2.0f);  // halted near the stopping distance, not at the goal
    EXPECT_LE(agent.RemainingDistance(), 3.0f);
    // Halting short of the goal does not end the walk: the path remains, with up to 3 m still to
    // go.
    EXPECT_TRUE(agent.HasPath());
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndDropsTheDestination) {
    BuildSmallLevel();
    NavMeshAgent& agent = Spawn(nav_test::kWest);
    ASSERT_TRUE(agent.SetDestination(nav_test::kEast));
    Advance(1.0);

    const glm::vec3 elsewhere(5.0f, 0.0f, -10.0f);
    ASSERT_TRUE(agent.Warp(elsewhere));
    EXPECT_LT(Off(agent, elsewhere), 0.05f);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.Destination());
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), 0.0f);
    // A second of frames would reveal speed or a path left over from the walk to kEast.
    Advance(1.0);
    EXPECT_LT(Off(agent, elsewhere), 0.05f);

    // Far from the mesh: refused, the agent stays.
    EXPECT_FALSE(agent.Warp(glm::vec3(60.0f, 0.0f, 0.0f)));
    EXPECT_LT(Off(agent, elsewhere), 0.05f);
    EXPECT_TRUE(agent.OnNavMesh());
    // And it walks from where it was warped to.
    ASSERT_TRUE(agent.SetDestination(glm::vec3(10.0f, 0.0f, -10.0f)));
    WalkTo(agent, glm::vec3(10.0f, 0.0f, -10.0f), 0.2f, 10);
    EXPECT_LE(Off(agent, glm::vec3(10.0f, 0.0f, -10.0f)), 0.2f);
}

TEST_F(NavMeshAgentTest, RefusesDestinationsOffTheMesh) {
    BuildSmallLevel();
    NavMeshAgent& agent = Spawn(nav_test::kWest);
    ASSERT_TRUE(agent.SetDestination(glm::vec3(-10.0f, 0.0f, 5.0f)));
    // A refused destination must not disturb the current one, so the earlier goal is still
    // expected below.
    EXPECT_FALSE(agent.SetDestination(glm::vec3(80.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(agent.Destination());
    EXPECT_LT(Flat(*agent.Destination() - glm::vec3(-10.0f, 0.0f, 5.0f)), 0.05f);
}

TEST_F(NavMeshAgentTest, LeavesTheCrowdWhenDisabledOrDestroyed) {
    BuildSmallLevel();
    NavMeshAgent& first = Spawn(nav_test::kWest);
    NavMeshAgent& second = Spawn(nav_test::kEast);
    ASSERT_TRUE(first.SetDestination(glm::vec3(-10.0f, 0.0f, 10.0f)));
    EXPECT_EQ(Navigation::CrowdAgentCount(), 2);

    // Disabling takes effect without a frame in between, and the destination is lost with the
    // place in the crowd.
    first.SetEnabled(false);
    EXPECT_EQ(Navigation::CrowdAgentCount(), 1);
    EXPECT_FALSE(first.OnNavMesh());
    EXPECT_FALSE(first.Destination());
    // Its transform is left to others while disabled.
    const glm::vec3 carried(-12.0f, 0.0f, -4.0f);
    first.GetTransform().SetPosition(carried);
    Advance(1.0);
    // Exact equality on purpose: any write to the transform by the disabled agent, even a tiny
    // snap to the mesh, would show.
    EXPECT_EQ(Position(first), carried);

    // Enabled again, it joins where it now stands.
    first.SetEnabled(true);
    EXPECT_TRUE(first.OnNavMesh());
    EXPECT_EQ(Navigation::CrowdAgentCount(), 2);
    EXPECT_LT(Off(first, carried), 0.05f);

    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Navigation::CrowdAgentCount(), 1);
    // The count is checked after a frame has run. The reference first must not be used from here
    // on, as its object is gone by then.
    engine::Destroy(first.GetGameObject());
    RunFrames(1);
    EXPECT_EQ(Navigation::CrowdAgentCount(), 0);
    second.GetGameObject().SetActive(true);
    EXPECT_EQ(Navigation::CrowdAgentCount(), 1);
}

TEST_F(NavMeshAgentTest, WaitsForAMeshAndMovesToEachNewOne) {
    // Spawned half a metre above the ground and before any mesh exists, so the later snap in
    // height can be seen.
    NavMeshAgent& agent = Spawn(nav_test::kWest + glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_FALSE(agent.OnNavMesh());
    // Without a mesh, requests are refused and not kept for later, so the destination has to be
    // set again once there is one.
    EXPECT_FALSE(agent.SetDestination(nav_test::kEast));
    EXPECT_FALSE(agent.Warp(nav_test::kEast));
    RunFrames(2);

    BuildSmallLevel();
    // No frame runs between the build and this check: building the mesh itself takes in the agents
    // that were waiting.
    EXPECT_TRUE(agent.OnNavMesh());
    EXPECT_NEAR(Position(agent).y, 0.0f, 0.25f);  // snapped onto the ground
    ASSERT_TRUE(agent.SetDestination(glm::vec3(-10.0f, 0.0f, 10.0f)));
    Advance(0.5);

    // A new mesh keeps the agent and its walk.
    BuildSmallLevel();
    EXPECT_TRUE(agent.OnNavMesh());
    EXPECT_EQ(Navigation::CrowdAgentCount(), 1);
    // SetDestination is not called again after the rebuild, so arriving shows that the goal was
    // carried over.
    WalkTo(agent, glm::vec3(-10.0f, 0.0f, 10.0f), 0.2f, 10);
    EXPECT_LE(Off(agent, glm::vec3(-10.0f, 0.0f, 10.0f)), 0.2f);

    // Removing the mesh must leave the agent standing where it is, not move it or reset its
    // position.
    Navigation::Clear();
    EXPECT_FALSE(agent.OnNavMesh());
    glm::vec3 held = Position(agent);
    RunFrames(5);
    EXPECT_EQ(Position(agent), held);
}

TEST_F(NavMeshAgentTest, CrowdGrowsWhenFullAndKeepsEveryWalk) {
    // Set before the mesh is built, so the crowd starts with room for 2 and has to grow when the
    // third agent joins.
    Navigation::SetCrowdSettings({.initialCapacity = 2, .maxAgentRadius = 1.0f});
    BuildSmallLevel();
    EXPECT_EQ(Navigation::CrowdCapacity(), 2);
    std::vector<NavMeshAgent*> agents;
    std::vector<glm::vec3> goals;
    for (int i = 0; i < 5; ++i) {
        // Gives the lanes z = -10, -5, 0, 5 and 10. Each agent walks 8 m along x in its own lane,
        // 5 m from the next, so they do not get in each other's way.
        float z = -10.0f + 5.0f * static_cast<float>(i);
        agents.push_back(&Spawn(glm::vec3(-12.0f, 0.0f, z)));
        goals.emplace_back(-4.0f, 0.0f, z);
        ASSERT_TRUE(agents.back()->SetDestination(goals.back())) << i;
        RunFrames(3);  // under way before the next one joins
    }
    // Any capacity that holds all five will do; the size of a growth step is left open.
    EXPECT_GE(Navigation::CrowdCapacity(), 5);
    EXPECT_EQ(Navigation::CrowdAgentCount(), 5);
    Advance(6.0);
    for (size_t i = 0; i < agents.size(); ++i) {
        // The early agents were already walking when the crowd grew, so a path lost in the move to
        // the larger crowd would leave them short of their goals.
        EXPECT_LE(Off(*agents[i], goals[i]), 0.3f) << i;
    }
}

}  // namespace
