/*
 * Builds objects from JSON model resources and inspects the tree that comes out: names, parents,
 * transforms, meshes and colours. Problems are checked through the log as well as the result: an
 * unknown parent costs a warning and the part is still built, while an unreadable model gives a
 * null pointer, one error line and an empty scene. The last test uses the plain process fixture
 * and builds the packaged models instead of written ones.
 */
#include "platform/render/Model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "shared/ResourceFixture.h"
#include "support/TestProcess.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Model;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class ModelTest : public testing_support::ResourceFixture {};

TEST_F(ModelTest, EachPartIsAChildWithItsShapePlaceAndColours) {
    WriteResource("Models/Lasso", R"({"parts": [
        {"name": "Body", "shape": "Box", "size": [0.6, 0.7, 1.6], "position": [0, 1.2, 0],
         "rotation": [90, 90, 0], "color": [0.5, 0.3, 0.2], "variants": [[0, 0, 0, 0.5]]},
        {"name": "Rope", "position": [0.3, 1.0, 0.2]},
        {"name": "Loop", "parent": "Rope", "shape": "Cylinder", "size": [0.8, 0.03, 0.8],
         "position": [0, 0, 1], "color": [0.8, 0.7, 0.4]},
        {"name": "Lost", "parent": "Nowhere", "shape": "Sphere", "size": [1, 1, 1]}
    ]})");
    GameObject* model = Model::Instantiate("Models/Lasso");
    ASSERT_NE(model, nullptr);
    // The root is named after the last segment of the resource path.
    EXPECT_EQ(model->Name(), "Lasso");
    EXPECT_EQ(model->Parent(), nullptr);

    GameObject* body = model->Find("Body");
    ASSERT_NE(body, nullptr);
    ExpectNear(body->GetTransform().LocalPosition(), {0, 1.2f, 0});
    // Euler degrees turn about z, then x, then y.
    ExpectNear(body->GetTransform().Forward(), {0, -1, 0});
    // With z at 0, the 90 degrees about x take up from +y to +z, and the 90 about y then take it
    // to +x. In the opposite order it would end at +z, so this line pins the order.
    ExpectNear(body->GetTransform().Up(), {1, 0, 0});
    const MeshRenderer* bodyRenderer = body->GetComponent<MeshRenderer>();
    ASSERT_NE(bodyRenderer, nullptr);
    EXPECT_EQ(bodyRenderer->mesh, Mesh::Box({0.6f, 0.7f, 1.6f}));
    // The part's own colour forms list 0 and the JSON variants follow it, so one listed variant
    // makes two. A colour of three numbers gets alpha 1.
    ASSERT_EQ(bodyRenderer->variants.size(), 2u);
    EXPECT_EQ(bodyRenderer->variants[0][0].color, (Color{0.5f, 0.3f, 0.2f, 1.0f}));
    EXPECT_EQ(bodyRenderer->variants[1][0].color, (Color{0, 0, 0, 0.5f}));

    GameObject* rope = model->Find("Rope");
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(rope->GetComponent<MeshRenderer>(), nullptr);  // no shape: a node to hang from
    GameObject* loop = model->Find("Rope/Loop");
    ASSERT_NE(loop, nullptr);
    // Comparing pointers works because equal shapes share one mesh. The size gives the diameter
    // 0.8, hence the radius 0.4.
    EXPECT_EQ(loop->GetComponent<MeshRenderer>()->mesh, Mesh::Cylinder(0.4f, 0.03f));
    // A child's position is relative to its parent: z is the rope's 0.2 plus the loop's 1.
    ExpectNear(loop->GetTransform().Position(), {0.3f, 1.0f, 1.2f});

    // A part with an unknown parent is kept and hung from the root, so a misspelt name does not
    // lose it.
    EXPECT_NE(model->Find("Lost"), nullptr);  // under the root
    EXPECT_EQ(LinesAt(engine::LogLevel::Warning),
              std::vector<std::string>{"Model part \"Lost\" names an unknown parent \"Nowhere\""});
}

TEST_F(ModelTest, AnUnreadableModelIsAnErrorLineAndNoObject) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no resource
        const char* problem;
    };
    // The missing case stands first, before any other case has written Models/Bad.
    const std::vector<Case> cases{
        {"missing", nullptr, "cannot read"},
        {"not json", "{parts", "resource Models/Bad"},
        {"wrong size", R"({"parts": [{"name": "A", "shape": "Box", "size": [1, 2]}]})",
         "parts[0].size: expected an array of 3 numbers"},
        {"unknown shape", R"({"parts": [{"name": "A", "shape": "Torus"}]})",
         "parts[0].shape: expected one of Box, Sphere, Capsule, Cylinder, Plane"},
        {"wrong colour", R"({"parts": [{"name": "A", "color": "red"}]})",
         "parts[0].color: expected an array of 3 or 4 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new run, since exactly one error line is expected and one left by an
        // earlier case would count too.
        Relaunch();
        if (c.text != nullptr) {
            WriteResource("Models/Bad", c.text);
        }
        EXPECT_EQ(Model::Instantiate("Models/Bad"), nullptr);
        const std::vector<std::string> errors = LinesAt(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("Model not built: resource Models/Bad")) << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        // The size, shape and colour cases fail at a part, so this also shows that no half-built
        // root stays in the scene.
        EXPECT_TRUE(Process().Scenes().ActiveScene().Roots().empty());
    }
}

using PackagedModelTest = testing_support::TestProcess;

TEST_F(PackagedModelTest, EveryPackagedModelBuildsItsParts) {
    for (const char* path :
         {"Models/Horse", "Models/Rider", "Models/Cow", "Models/Tree", "Models/Ground"}) {
        SCOPED_TRACE(path);
        GameObject* model = Model::Instantiate(path);
        ASSERT_NE(model, nullptr);
        EXPECT_FALSE(model->GetComponentsInChildren<MeshRenderer>().empty());
    }
    // Relies on the Rider built in the loop above still being in the scene.
    EXPECT_NE(engine::FindObject("Rider/Rope/Loop"), nullptr);  // the loop the throw flies
    // No line of any level is allowed, so a packaged part with an unknown parent fails here
    // through its warning.
    EXPECT_TRUE(Captured().Lines().empty());
}

}  // namespace
