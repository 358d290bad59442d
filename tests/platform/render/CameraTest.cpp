#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/Mesh.h"
#include "support/TestProcess.h"

namespace {

using CameraTest = testing_support::TestProcess;

// Normalised device coordinates of a world point, and whether it is in front of the camera.
struct Projected {
    glm::vec3 ndc;
    bool inFront;
};

Projected Project(const engine::Camera& camera, const glm::vec3& world, float aspect = 16.0f / 9) {
    const glm::vec4 clip =
        camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(world, 1.0f);
    return {glm::vec3(clip) / clip.w, clip.w > 0};
}

TEST_F(CameraTest, APointAheadProjectsToTheCentreAndTheAxesKeepTheirSides) {
    auto& eye = engine::GameObject::Create("Eye");
    eye.GetTransform().SetPosition({3, 2, 1});
    eye.GetTransform().LookAt({10, 4, -5});
    eye.GetTransform().SetLocalScale(glm::vec3(3.0f));  // scale does not change the view
    auto& camera = eye.AddComponent<engine::Camera>();
    const engine::Transform& t = eye.GetTransform();

    const Projected ahead = Project(camera, t.Position() + t.Forward() * 10.0f);
    EXPECT_TRUE(ahead.inFront);
    EXPECT_NEAR(ahead.ndc.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.ndc.y, 0.0f, 1e-5f);
    EXPECT_GT(ahead.ndc.z, -1.0f);
    EXPECT_LT(ahead.ndc.z, 1.0f);

    const Projected right = Project(camera, t.Position() + t.Forward() * 10.0f + t.Right());
    EXPECT_GT(right.ndc.x, 0.0f);
    EXPECT_NEAR(right.ndc.y, 0.0f, 1e-5f);
    const Projected up = Project(camera, t.Position() + t.Forward() * 10.0f + t.Up());
    EXPECT_GT(up.ndc.y, 0.0f);
    EXPECT_FALSE(Project(camera, t.Position() - t.Forward() * 10.0f).inFront);

    // The clip planes map to the ends of the depth range.
    EXPECT_NEAR(Project(camera, t.Position() + t.Forward() * camera.nearClip).ndc.z, -1.0f, 1e-4f);
    EXPECT_NEAR(Project(camera, t.Position() + t.Forward() * camera.farClip).ndc.z, 1.0f, 1e-4f);

    // Half the vertical field of view reaches the top edge.
    camera.fieldOfView = 90.0f;
    EXPECT_NEAR(Project(camera, t.Position() + t.Forward() * 5.0f + t.Up() * 5.0f).ndc.y, 1.0f,
                1e-4f);
}

// The view mirrors z (the world's forward is +z, OpenGL looks down -z), so a face wound
// counter-clockwise as seen from its normal's side, as meshes are, is clockwise on the screen:
// the window culls with that rule.
TEST_F(CameraTest, AFaceTurnedToTheCameraIsClockwiseOnTheScreen) {
    auto& eye = engine::GameObject::Create("Eye");
    eye.GetTransform().SetPosition({2, 6, -8});
    eye.GetTransform().LookAt({0, 0, 0});
    const auto& camera = eye.AddComponent<engine::Camera>();
    const std::shared_ptr<const engine::Mesh> ground = engine::Mesh::Plane(4, 4);  // faces +y
    const std::shared_ptr<const engine::Mesh> box = engine::Mesh::Box(glm::vec3(2.0f));
    for (const engine::Mesh* mesh : {ground.get(), box.get()}) {
        for (size_t first = 0; first < mesh->indices.size(); first += 3) {
            std::vector<glm::vec2> corners;
            for (size_t corner = 0; corner < 3; ++corner) {
                const engine::Vertex& v = mesh->vertices[mesh->indices[first + corner]];
                corners.push_back(glm::vec2(Project(camera, v.position).ndc));
            }
            const glm::vec2 ab = corners[1] - corners[0];
            const glm::vec2 ac = corners[2] - corners[0];
            const float turn = ab.x * ac.y - ab.y * ac.x;  // > 0: counter-clockwise
            const glm::vec3 normal = mesh->vertices[mesh->indices[first]].normal;
            const glm::vec3 toEye =
                eye.GetTransform().Position() - mesh->vertices[mesh->indices[first]].position;
            EXPECT_EQ(turn<0, glm::dot(normal, toEye)> 0) << "triangle " << first / 3;
        }
    }
}

TEST_F(CameraTest, MainPrefersAnEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    auto& first = engine::GameObject::Create("First").AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), &first);

    auto& mainObject = engine::GameObject::Create("Main");
    mainObject.SetTag("MainCamera");
    auto& tagged = mainObject.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), &tagged);

    tagged.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), &first);
    tagged.SetEnabled(true);
    mainObject.SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

}  // namespace
