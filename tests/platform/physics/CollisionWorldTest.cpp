/*
 * Drives trigger contacts through real fixed steps and compares the enter, stay and exit calls
 * with exact text lines. The fixture moves objects just before collision runs, and recorder
 * components on the objects append to one shared list, so the order of delivery across objects is
 * tested as well as the content. Tests place colliders, run steps, then take the lines gathered so
 * far. Parameterized suites cover the ways a contact can end, which pairs may touch, and the
 * geometry of overlapping shapes. Object creation order matters, since the expected lines name the
 * earlier object's call first within a pair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestProcess.h"

namespace {

using engine::GameObject;
using Lines = std::vector<std::string>;

// Writes "<fixed step> <object> <phase> <other>" for every trigger call it gets.
class TriggerRecorder : public engine::Component {
public:
    // Both references point into the fixture, so a line carries the step count at the moment of
    // the call, not the one at construction.
    TriggerRecorder(Lines& lines, const int& step) : lines_(lines), step_(step) {}
    std::function<void(GameObject&)> onEnter;

protected:
    void OnTriggerEnter(GameObject& other) override {
        // The line is written before the handler runs, so whatever the handler sets off shows up
        // after it in the list.
        Record("enter", other);
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerStay(GameObject& other) override { Record("stay", other); }
    void OnTriggerExit(GameObject& other) override { Record("exit", other); }

private:
    void Record(const char* phase, GameObject& other) {
        lines_.push_back(fmt::format("{0} {1} {2} {3}", step_, Name(), phase, other.Name()));
    }

    Lines& lines_;
    const int& step_;
};

class CollisionWorldTest : public testing_support::TestProcess {
protected:
    // The base SetUp comes first because the stage is added to the process it prepares. With order
    // -1 the movers run ahead of the collision hook, so an object that starts at p with velocity v
    // is tested at p + n * v in step n.
    void SetUp() override {
        TestProcess::SetUp();
        // Before the collision hook: counts the step and moves the objects that move.
        Process().Stages().Add(engine::FrameStage::FixedStep, -1, "Movers", [this] {
            ++step_;
            for (auto& [object, velocity] : movers_) {
                auto& transform = object->GetTransform();
                transform.SetPosition(transform.Position() + velocity);
            }
        });
    }

    GameObject& Recorded(const std::string& name, const glm::vec3& position) {
        auto& object = GameObject::Create(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<TriggerRecorder>(lines_, step_);
        return object;
    }
    // Extra arguments go to the collider's constructor. The trigger flag is set afterwards but
    // before any step runs, so no step sees the collider without it.
    template <class C, class... Args>
    C& Collider(GameObject& object, bool trigger, Args&&... args) {
        auto& collider = object.AddComponent<C>(std::forward<Args>(args)...);
        collider.SetTrigger(trigger);
        return collider;
    }
    // The pointer is used in every later fixed step, so a moved object must stay alive for as long
    // as steps are run.
    void Move(GameObject& object, const glm::vec3& perStep) {
        movers_.emplace_back(&object, perStep);
    }
    // Runs frames until the given number of fixed steps have run.
    void RunSteps(int steps) {
        // Progress is counted in fixed steps, not frames, because the expected lines are stamped
        // with step numbers. The movers stage raises step_, which is what ends this loop.
        int until = step_ + steps;
        while (step_ < until) {
            RunFrames(1);
        }
    }
    // Leaves the list empty, so the next Take sees only what happened since this one.
    Lines Take() { return std::exchange(lines_, {}); }

    Lines lines_;
    int step_ = 0;
    std::vector<std::pair<GameObject*, glm::vec3>> movers_;
};

// The half width 0.5 of the default box and the radius 1 give the 1.5 limit. At step 6 the rider
// is at x = 2 and exits; steps 7 and 8 are run to show that nothing follows.
TEST_F(CollisionWorldTest, EnterStayExitFollowTheFixedStepsOfAMovingObject) {
    auto& gate = Recorded("Gate", {0, 0, 0});
    Collider<engine::SphereCollider>(gate, true, 1.0f);
    auto& rider = Recorded("Rider", {-4, 0, 0});
    Collider<engine::BoxCollider>(rider, false);
    Move(rider, {1, 0, 0});

    // Touching while |x| < 1.5: the rider is at x = -1, 0, 1 after steps 3, 4, 5.
    RunSteps(8);
    EXPECT_EQ(Take(), (Lines{"3 Gate enter Rider", "3 Rider enter Gate", "4 Gate stay Rider",
                             "4 Rider stay Gate", "5 Gate stay Rider", "5 Rider stay Gate",
                             "6 Gate exit Rider", "6 Rider exit Gate"}));
}

// One way to end a contact and the lines it must produce. They carry step 1 because the ending
// happens between steps.
struct EndingCase {
    const char* name;
    std::function<void(GameObject& rider)> end;
    bool deferred;  // a destroy: the contact ends at the frame's destroy step
    Lines expected;
};
// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

class ContactEndingTest : public CollisionWorldTest,
                          public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ContactEndingTest, EndsTheContactAtOnceWithAnExitToEveryLiveComponent) {
    const EndingCase& c = GetParam();
    auto& gate = Recorded("Gate", {0, 0, 0});
    Collider<engine::SphereCollider>(gate, true, 1.0f);
    auto& rider = Recorded("Rider", {0.5f, 0, 0});
    Collider<engine::CapsuleCollider>(rider, false);
    RunSteps(1);
    ASSERT_EQ(Take(), (Lines{"1 Gate enter Rider", "1 Rider enter Gate"}));

    c.end(rider);
    // A destroy only marks its target, so the pending destroys are flushed here by hand; the other
    // endings must have delivered their exits by now without it.
    if (c.deferred) {
        Process().GetWorld().FlushDestroys();
    }
    EXPECT_EQ(Take(), c.expected);
    EXPECT_EQ(engine::CollisionWorld::Current().ContactCount(), 0u);
    RunSteps(3);
    EXPECT_EQ(Take(), Lines{}) << "no stay or second exit after the end";
}

// The rider hears its own exit only while its recorder is alive and active. Disabling or
// destroying just the collider leaves the recorder in place, so both sides report; deactivating or
// destroying the whole object silences it, and only the gate reports.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactEndingTest,
    ::testing::Values(
        EndingCase{"DisabledCollider",
                   [](GameObject& r) { r.GetComponent<engine::Collider>()->SetEnabled(false); },
                   false,
                   {"1 Gate exit Rider", "1 Rider exit Gate"}},
        EndingCase{"DeactivatedObject",
                   [](GameObject& r) { r.SetActive(false); },
                   false,
                   {"1 Gate exit Rider"}},
        EndingCase{"DestroyedCollider",
                   [](GameObject& r) { engine::Destroy(*r.GetComponent<engine::Collider>()); },
                   true,
                   {"1 Gate exit Rider", "1 Rider exit Gate"}},
        EndingCase{"DestroyedObject",
                   [](GameObject& r) { engine::Destroy(r); },
                   true,
                   {"1 Gate exit Rider"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CollisionWorldTest, AReenabledColliderEntersAgainAtTheNextStep) {
    auto& gate = Recorded("Gate", {0, 0, 0});
    Collider<engine::SphereCollider>(gate, true, 1.0f);
    auto& rider = Recorded("Rider", {0.5f, 0, 0});
    auto& collider = Collider<engine::BoxCollider>(rider, false);
    RunSteps(1);
    collider.SetEnabled(false);
    collider.SetEnabled(true);
    // Drops the step 1 enters and the exits caused by disabling. What remains to be seen is that
    // the contact starts afresh with enter, not stay, although the rider never moved.
    Take();
    RunSteps(1);
    EXPECT_EQ(Take(), (Lines{"2 Gate enter Rider", "2 Rider enter Gate"}));
}

// The lanes advance 0.5 per step from x = -6.2. The cow is within 1.5 of the centre from step 10
// (x = -1.2) to step 15 (x = 1.3). The goat, 1.4 to the side, touches only at steps 12 and 13,
// where x is -0.2 and 0.3. The sheep never comes closer than 1.7. Thirty steps carry them all to x
// = 8.8, well past any exit.
TEST_F(CollisionWorldTest, CapsulesPassingASphereTriggerEnterAndExitOnce) {
    auto& loop = Recorded("Loop", {0, 0, 0});
    Collider<engine::SphereCollider>(loop, true, 1.0f);
    // Capsules of radius 0.5 crossing x = 0 at these distances from the sphere's centre (touching
    // below 1.5); they are triggers too, but never close enough to touch one another.
    struct Lane {
        const char* name;
        float z;
        bool touches;
    };
    const Lane lanes[] = {{"Cow", 0.0f, true}, {"Goat", -1.4f, true}, {"Sheep", 1.7f, false}};
    for (const Lane& lane : lanes) {
        auto& animal = Recorded(lane.name, {-6.2f, 0, lane.z});
        Collider<engine::CapsuleCollider>(animal, true, 0.5f, 2.0f);
        Move(animal, {0.5f, 0, 0});
    }
    RunSteps(30);

    for (const Lane& lane : lanes) {
        int enters = 0;
        int exits = 0;
        // Enters are counted from the loop's side and exits from the animal's, so both directions
        // of delivery are covered.
        for (const std::string& line : lines_) {
            enters += line.ends_with(fmt::format("Loop enter {0}", lane.name));
            exits += line.ends_with(fmt::format("{0} exit Loop", lane.name));
        }
        EXPECT_EQ(enters, lane.touches ? 1 : 0) << lane.name;
        EXPECT_EQ(exits, lane.touches ? 1 : 0) << lane.name;
    }
    // Two touching lanes with one enter for each side make 4. The lanes are at least 1.4 apart,
    // more than the 1.0 that two capsule radii add up to.
    size_t enters = std::count_if(lines_.begin(), lines_.end(), [](const std::string& line) {
        return line.find(" enter ") != std::string::npos;
    });
    EXPECT_EQ(enters, 4u) << "the capsules never touch one another";
}

// The first collider stays on its default layer; secondLayer applies to the other one. The shapes
// overlap in all cases, so touch depends on flags, layers and owner alone.
struct PairCase {
    const char* name;
    bool firstTrigger;
    bool secondTrigger;
    int secondLayer;
    bool ignoreLayers;  // layers 0 and the second's
    bool sameObject;
    bool touch;
};
void PrintTo(const PairCase& c, std::ostream* out) {
    *out << c.name;
}

class PairFilterTest : public CollisionWorldTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairFilterTest, OverlappingShapesTouchOnlyWhenThePairQualifies) {
    const PairCase& c = GetParam();
    if (c.ignoreLayers) {
        engine::Physics::IgnoreLayerCollision(0, c.secondLayer);
    }
    auto& first = Recorded("First", {0, 0, 0});
    Collider<engine::SphereCollider>(first, c.firstTrigger, 1.0f);
    // With sameObject both colliders sit on one object, and a collider must not touch another of
    // its own object.
    GameObject& second = c.sameObject ? first : Recorded("Second", {0.5f, 0, 0});
    Collider<engine::BoxCollider>(second, c.secondTrigger).SetLayer(c.secondLayer);
    RunSteps(2);
    EXPECT_EQ(engine::CollisionWorld::Current().ContactCount(), c.touch ? 1u : 0u);
    // A touching pair gives two enters in step 1 and two stays in step 2, hence 4 lines.
    EXPECT_EQ(lines_.size(), c.touch ? 4u : 0u);
}

// At least one side must be a trigger, different layers touch unless told otherwise, and a layer
// can be set to ignore itself, as IgnoredOwnLayer does with 0 and 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PairFilterTest,
    ::testing::Values(PairCase{"TriggerAndSolid", true, false, 0, false, false, true},
                      PairCase{"SolidAndTrigger", false, true, 5, false, false, true},
                      PairCase{"TwoTriggers", true, true, 0, false, false, true},
                      PairCase{"TwoSolids", false, false, 0, false, false, false},
                      PairCase{"IgnoredLayers", true, false, 5, true, false, false},
                      PairCase{"IgnoredOwnLayer", true, true, 0, true, false, false},
                      PairCase{"SameObject", true, false, 0, false, true, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CollisionWorldTest, LayerChangesTakeEffectAtTheNextStep) {
    auto& gate = Recorded("Gate", {0, 0, 0});
    Collider<engine::SphereCollider>(gate, true, 1.0f);
    auto& rider = Recorded("Rider", {0.5f, 0, 0});
    auto& collider = Collider<engine::BoxCollider>(rider, false);
    collider.SetLayer(3);
    engine::Physics::IgnoreLayerCollision(0, 3);
    // Set as (0, 3) and read as (3, 0): the order of the two layers must not matter.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(3, 0));
    RunSteps(1);
    EXPECT_EQ(Take(), Lines{});

    engine::Physics::IgnoreLayerCollision(0, 3, false);
    RunSteps(1);
    EXPECT_EQ(Take(), (Lines{"2 Gate enter Rider", "2 Rider enter Gate"}));

    // The rider has not moved, so moving it to an ignored layer is enough to end a running
    // contact, with exits to both sides at the next step.
    collider.SetLayer(4);
    engine::Physics::IgnoreLayerCollision(4, 0);
    RunSteps(1);
    EXPECT_EQ(Take(), (Lines{"3 Gate exit Rider", "3 Rider exit Gate"}));

    // Layers out of range are refused with a log line and change nothing: the collider keeps 4,
    // and the pair 0-32, one past the last layer, still reads as not ignored.
    collider.SetLayer(40);
    EXPECT_EQ(collider.Layer(), 4);
    EXPECT_TRUE(Captured().Contains("Collider layer 40 on Rider is out of range 0-31; kept 4"));
    engine::Physics::IgnoreLayerCollision(0, 32);
    EXPECT_TRUE(Captured().Contains("Layer collision 0-32 ignored: layers run from 0 to 31"));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(0, 32));
}

// The shape function adds the collider, and any scale or rotation, to a probe already placed at
// position.
struct ShapeCase {
    const char* name;
    std::function<void(GameObject& probe)> shape;
    glm::vec3 position;
    bool touch;
};
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class ShapeOverlapTest : public CollisionWorldTest,
                         public ::testing::WithParamInterface<ShapeCase> {};

// A unit-radius sphere trigger at the origin against one placed shape.
TEST_P(ShapeOverlapTest, TouchesWhenTheShapesOverlapNotTheirBounds) {
    const ShapeCase& c = GetParam();
    auto& gate = Recorded("Gate", {0, 0, 0});
    Collider<engine::SphereCollider>(gate, true, 1.0f);
    auto& probe = Recorded("Probe", c.position);
    c.shape(probe);
    RunSteps(1);
    EXPECT_EQ(engine::CollisionWorld::Current().ContactCount(), c.touch ? 1u : 0u);
}

// A turn about the vertical axis; 90 degrees lays a length that ran along z along x.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOverlapTest,
    ::testing::Values(
        // Bounds overlap at the corner; the box's corner is 1.27 from the centre.
        ShapeCase{"BoxCornerOutside",
                  [](GameObject& o) { o.AddComponent<engine::BoxCollider>(); },
                  {1.4f, 0, 1.4f},
                  false},
        // A plank along z beside the sphere, then turned a quarter to reach into it.
        ShapeCase{"Plank",
                  [](GameObject& o) { o.AddComponent<engine::BoxCollider>(glm::vec3(0.2f, 1, 4)); },
                  {1.5f, 0, 0},
                  false},
        ShapeCase{"TurnedPlank",
                  [](GameObject& o) {
                      // Unturned, the plank's near face is at x = 1.4 and misses the unit sphere.
                      // Turned, its length of 4 spans x from -0.5 to 3.5.
                      o.GetTransform().SetRotation(Yaw(90));
                      o.AddComponent<engine::BoxCollider>(glm::vec3(0.2f, 1, 4));
                  },
                  {1.5f, 0, 0},
                  true},
        ShapeCase{"ScaledBox",
                  [](GameObject& o) {
                      // Scaling by 4 makes the half width 2, so the near face is at 2.9 - 2 = 0.9,
                      // inside the radius of 1.
                      o.GetTransform().SetLocalScale({4, 1, 1});
                      o.AddComponent<engine::BoxCollider>();
                  },
                  {2.9f, 0, 0},
                  true},
        ShapeCase{"OffsetCenter",
                  [](GameObject& o) {
                      // The offset puts the box's centre at 3.4 - 2 = 1.4 and its near face at
                      // 0.9. Without it the face would be at 2.9.
                      o.AddComponent<engine::BoxCollider>().SetCenter({-2, 0, 0});
                  },
                  {3.4f, 0, 0},
                  true},
        ShapeCase{"CapsuleAlongX",
                  [](GameObject& o) {
                      // Lying along x, the capsule reaches 2 from its centre, to x = 0.9. The next
                      // case stands it upright, where only its radius counts sideways and it ends
                      // at 2.65.
                      o.AddComponent<engine::CapsuleCollider>(0.25f, 4.0f, engine::CapsuleAxis::X);
                  },
                  {2.9f, 0, 0},
                  true},
        ShapeCase{"CapsuleAlongYMissesSideways",
                  [](GameObject& o) { o.AddComponent<engine::CapsuleCollider>(0.25f, 4.0f); },
                  {2.9f, 0, 0},
                  false},
        // A sphere scaled (1, 3, 1) has radius 3 from its largest axis.
        ShapeCase{"SphereTakesTheLargestScaleAxis",
                  [](GameObject& o) {
                      // The large scale is on y, yet the sphere must reach 3 along x as well, to
                      // 0.5. With the x scale alone it would end at 2.5 and miss.
                      o.GetTransform().SetLocalScale({1, 3, 1});
                      o.AddComponent<engine::SphereCollider>(1.0f);
                  },
                  {3.5f, 0, 0},
                  true}),
    [](const auto& param) { return std::string(param.param.name); });

// The cow's world x is its parent's plus -7: first 3, with the box's near face at 2.5. That is
// outside radius 1 and inside radius 3. Moving only the parent to 20 puts the cow at 13 and must
// end the contact.
TEST_F(CollisionWorldTest, ResizingOrMovingAParentUpdatesContacts) {
    auto& gate = Recorded("Gate", {0, 0, 0});
    auto& sphere = Collider<engine::SphereCollider>(gate, true, 1.0f);
    auto& herd = GameObject::Create("Herd");
    herd.GetTransform().SetPosition({10, 0, 0});
    auto& cow = herd.CreateChild("Cow");
    cow.AddComponent<TriggerRecorder>(lines_, step_);
    cow.GetTransform().SetLocalPosition({-7, 0, 0});
    Collider<engine::BoxCollider>(cow, false);
    RunSteps(1);
    EXPECT_EQ(Take(), Lines{});

    sphere.SetRadius(3.0f);
    RunSteps(1);
    EXPECT_EQ(Take(), (Lines{"2 Gate enter Cow", "2 Cow enter Gate"}));

    herd.GetTransform().SetPosition({20, 0, 0});
    RunSteps(1);
    EXPECT_EQ(Take(), (Lines{"3 Gate exit Cow", "3 Cow exit Gate"}));
}

TEST_F(CollisionWorldTest, HandlersMayDestroyOrDisableDuringDelivery) {
    auto& gate = Recorded("Gate", {0, 0, 0});
    Collider<engine::SphereCollider>(gate, true, 1.0f);
    // The fence touches the gate throughout and the rider from step 3, as the gate does.
    auto& fence = Recorded("Fence", {-0.9f, 0, 0.9f});
    auto& fenceCollider = Collider<engine::BoxCollider>(fence, true);
    auto& rider = Recorded("Rider", {-4, 0, 0});
    Collider<engine::BoxCollider>(rider, false);
    Move(rider, {1, 0, 0});
    // The gate's enter (the first new pair) disables the fence's collider and destroys the rider:
    // the fence's pending enter with the rider is dropped with its contact, the destroyed rider
    // gets nothing, and the gate's exit comes with the destroy at the end of the frame.
    gate.GetComponent<TriggerRecorder>()->onEnter = [&](GameObject& other) {
        // The gate's handler also runs when the fence enters at step 1, so it has to pick out the
        // rider.
        if (other.Name() == "Rider") {
            fenceCollider.SetEnabled(false);
            engine::Destroy(other);
        }
    };
    // By step 2 the gate and fence are in contact and the rider, at x = -2, touches neither. Those
    // lines are dropped so that step 3 can be checked alone.
    RunSteps(2);
    Take();
    RunSteps(1);
    // Stays come before new enters. The fence's exits follow at once from the disabling inside the
    // handler, while the gate's exit from the rider waits for the destroy.
    EXPECT_EQ(Take(), (Lines{"3 Gate stay Fence", "3 Fence stay Gate", "3 Gate enter Rider",
                             "3 Gate exit Fence", "3 Fence exit Gate", "3 Gate exit Rider"}));
    EXPECT_EQ(engine::CollisionWorld::Current().ContactCount(), 0u);
}

// The handler ends the contact while its enter is only half delivered. The rider must still get
// its enter before either exit, so neither side sees an exit without an enter.
TEST_F(CollisionWorldTest, ADisablingEnterHandlerStillLetsTheOtherSideEnterFirst) {
    auto& gate = Recorded("Gate", {0, 0, 0});
    auto& collider = Collider<engine::SphereCollider>(gate, true, 1.0f);
    gate.GetComponent<TriggerRecorder>()->onEnter = [&](GameObject&) {
        collider.SetEnabled(false);
    };
    Collider<engine::BoxCollider>(Recorded("Rider", {0.5f, 0, 0}), false);
    RunSteps(1);
    EXPECT_EQ(Take(), (Lines{"1 Gate enter Rider", "1 Rider enter Gate", "1 Gate exit Rider",
                             "1 Rider exit Gate"}));
}

}  // namespace
