/*
 * Sets up small scenes, calls CollectRenderList and compares the items' mesh, world matrix and
 * colour. Each call reads the scene as it stands, so the tests change a component and collect
 * again to see the effect. Mesh renderers appear at their object's place in the colour of the
 * selected variant, while lines turn into tubes already in world space.
 */
#include "platform/render/RenderList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestProcess.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;

using RenderListTest = testing_support::TestProcess;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Gives a box that would be listed as it is, and returns the renderer so that a caller can take
// away one condition. The materials set here become variants[0], so a list pushed afterwards has
// index 1.
MeshRenderer& AddBox(engine::GameObject& object, Color color) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = engine::Mesh::Box(glm::vec3(1.0f));
    renderer.SetMaterials({Material{color}});
    return renderer;
}

TEST_F(RenderListTest, ListsWhatIsActiveAndEnabledWithItsPlaceAndChosenColour) {
    auto& horse = engine::GameObject::Create("Horse");
    horse.GetTransform().SetLocalPosition({5, 0, 0});
    auto& body = horse.CreateChild("Body");
    body.GetTransform().SetLocalPosition({0, 1, 0});
    MeshRenderer& looks = AddBox(body, kRed);
    looks.variants.push_back({Material{kGreen}});
    looks.variant = 1;

    // Each of these four fails just one condition: active object, enabled component, mesh,
    // material list. The count of 2 below breaks if any of them is listed.
    AddBox(horse.CreateChild("Hidden"), kBlue).GetGameObject().SetActive(false);
    AddBox(horse.CreateChild("Disabled"), kBlue).SetEnabled(false);
    AddBox(horse.CreateChild("NoMesh"), kBlue).mesh = nullptr;
    AddBox(horse.CreateChild("NoMaterial"), kBlue).variants.clear();
    auto& kept = engine::GameObject::Create("Kept");
    AddBox(kept, kBlue);
    engine::DontDestroyOnLoad(kept);

    std::vector<engine::RenderItem> items = engine::CollectRenderList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].color, kGreen);  // the selected variant
    EXPECT_EQ(items[0].mesh, engine::Mesh::Box(glm::vec3(1.0f)));
    EXPECT_EQ(items[0].world, body.GetTransform().LocalToWorld());
    // Column 3 of the matrix holds the translation: the parent's (5, 0, 0) plus the child's (0, 1,
    // 0).
    EXPECT_EQ(glm::vec3(items[0].world[3]), glm::vec3(5, 1, 0));
    EXPECT_EQ(items[1].color, kBlue);  // the persistent object comes after the scene's

    looks.variant = 7;  // out of range: the first list
    items = engine::CollectRenderList();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].color, kRed);
}

TEST_F(RenderListTest, ALineIsDrawnAsATubeAlongItsPointsInItsColour) {
    auto& rope = engine::GameObject::Create("Rope");
    rope.GetTransform().SetLocalPosition({7, 0, 0});  // the points are in world space already
    auto& line = rope.AddComponent<engine::LineRenderer>();
    line.color = kRed;
    line.width = 0.2f;
    line.points = {{0, 2, 0}, {0, 1.5f, 3}, {1, 1, 6}};
    auto& single = engine::GameObject::Create("Single").AddComponent<engine::LineRenderer>();
    // One point spans no segment, so this line must add no item.
    single.points = {{1, 1, 1}};

    std::vector<engine::RenderItem> items = engine::CollectRenderList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].color, kRed);
    // The identity matrix keeps the object's x = 7 from shifting points that are already in world
    // space.
    EXPECT_EQ(items[0].world, glm::mat4(1.0f));
    // The width 0.2 is a diameter, so the tube's radius is 0.1. Vertices are compared because each
    // tube is a new mesh with its own address.
    EXPECT_EQ(items[0].mesh->vertices, engine::Mesh::Tube(line.points, 0.1f)->vertices);

    // Copied, because items is replaced by the next collection.
    const std::vector<engine::Vertex> before = items[0].mesh->vertices;
    line.points.back() = {4, 1, 6};  // the rope moved: so does its tube
    items = engine::CollectRenderList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(items[0].mesh->vertices, before);
    EXPECT_EQ(items[0].mesh->vertices, engine::Mesh::Tube(line.points, 0.1f)->vertices);

    rope.SetActive(false);
    EXPECT_TRUE(engine::CollectRenderList().empty());
}

}  // namespace
