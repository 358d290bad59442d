/*
 * Fixes the order and timing of component callbacks, and what finding, referencing and reparenting
 * objects return around them. A recording component appends "object.step" lines to a list owned by
 * the fixture, and tests compare that list after running frames. Awake and OnEnable come at once
 * when a component is added to an active object, Start waits for a frame, and destruction waits
 * for the end of one. References to destroyed objects are therefore checked through Ref, which
 * turns empty.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "support/TestProcess.h"

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Records every lifecycle call with its object's name.
class Recorder : public engine::Component {
public:
    // Keeps a reference to the caller's list, which must live until the last OnDestroy has been
    // noted.
    explicit Recorder(std::vector<std::string>& calls) : calls_(calls) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* step) { calls_.push_back(Name() + "." + step); }
    std::vector<std::string>& calls_;
};

// Destroys its target during Update.
class Destroyer : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

protected:
    void Update() override {
        // An empty Ref makes this a no-op, both before a target is set and after the target has
        // been destroyed, so later frames do not destroy it twice.
        if (target) {
            engine::Destroy(*target);
        }
    }
};

class LifecycleTest : public testing_support::TestProcess {
protected:
    std::vector<std::string> calls;  // outlives the process, whose teardown still reports
};

TEST_F(LifecycleTest, CallsStepsInOrder) {
    auto& object = engine::GameObject::Create("A");
    object.AddComponent<Recorder>(calls);
    EXPECT_THAT(calls, ElementsAre("A.Awake", "A.OnEnable"));

    // Start appears only in the first of the two frames. The frame run while inactive adds
    // nothing, and activation brings OnEnable back without a second Awake or Start.
    RunFrames(2);
    object.SetActive(false);
    RunFrames(1);
    object.SetActive(true);
    // Marked before the frame begins, so that frame gives no Update, only OnDisable and OnDestroy
    // at its end.
    engine::Destroy(object);
    RunFrames(1);

    EXPECT_THAT(calls, ElementsAreArray({"A.Awake", "A.OnEnable", "A.Start", "A.Update",
                                         "A.LateUpdate", "A.Update", "A.LateUpdate", "A.OnDisable",
                                         "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
}

// Adding to an inactive object records nothing, not even Awake; the whole sequence begins with
// activation.
TEST_F(LifecycleTest, InactiveObjectDefersAwakeAndStartUntilActivated) {
    auto& object = engine::GameObject::Create("A");
    object.SetActive(false);
    object.AddComponent<Recorder>(calls);
    RunFrames(1);
    EXPECT_TRUE(calls.empty());

    object.SetActive(true);
    RunFrames(1);
    EXPECT_THAT(calls, ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner : public engine::Component {
    public:
        explicit Spawner(std::vector<std::string>& c) : calls_(c) {}

    protected:
        void Update() override {
            // Spawns once only; otherwise the second frame would create another B and add its
            // calls to the log.
            if (!spawned_) {
                spawned_ = true;
                engine::GameObject::Create("B").AddComponent<Recorder>(calls_);
            }
        }

    private:
        std::vector<std::string>& calls_;
        bool spawned_ = false;
    };
    engine::GameObject::Create("A").AddComponent<Spawner>(calls);
    RunFrames(1);
    // Awake and OnEnable ran inside AddComponent, but the new component does not join the frame
    // that is already updating.
    EXPECT_THAT(calls, ElementsAre("B.Awake", "B.OnEnable"));
    RunFrames(1);
    EXPECT_THAT(calls, ElementsAre("B.Awake", "B.OnEnable", "B.Start", "B.Update", "B.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtEndOfFrame) {
    // Created before the victim so that its Update comes first and the victim is already marked
    // when its own turn arrives.
    auto& destroyer = engine::GameObject::Create("Killer").AddComponent<Destroyer>();
    auto& victim = engine::GameObject::Create("Victim");
    victim.AddComponent<Recorder>(calls);
    victim.CreateChild("Child").AddComponent<Recorder>(calls);
    RunFrames(1);
    // Drops the calls of the first, ordinary frame, so that only the teardown is compared.
    calls.clear();

    destroyer.target = victim;
    // The plain references dangle once the frame has ended; these are what the test may still read
    // afterwards.
    engine::Ref<engine::GameObject> victimRef(victim);
    engine::Ref<Recorder> recorderRef(victim.GetComponent<Recorder>());
    RunFrames(1);

    // Destroyed before its Update in this frame: no Update, no LateUpdate, then teardown.
    EXPECT_THAT(calls, ElementsAre("Victim.OnDisable", "Victim.OnDestroy", "Child.OnDisable",
                                   "Child.OnDestroy"));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(engine::FindObject("Victim"), nullptr);
    EXPECT_NE(engine::FindObject("Killer"), nullptr);
}

TEST_F(LifecycleTest, RefReadsEmptyAfterDestroyAndNotBefore) {
    auto& object = engine::GameObject::Create("A");
    auto& component = object.AddComponent<Destroyer>();
    engine::Ref<engine::GameObject> objectRef(object);
    engine::Ref<engine::Component> componentRef(component);

    // Destroying a component leaves its object alive, and GetComponent stops finding the component
    // after the frame.
    engine::Destroy(component);
    EXPECT_TRUE(componentRef);  // deferred until the frame ends
    RunFrames(1);
    EXPECT_FALSE(componentRef);
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(object.GetComponent<Destroyer>(), nullptr);

    engine::Destroy(object);
    RunFrames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(objectRef.Get(), nullptr);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButKeepsObject) {
    auto& recorder = engine::GameObject::Create("A").AddComponent<Recorder>(calls);
    // Disabling takes effect at once, before any frame, so Start is still owed and comes in the
    // first frame after enabling.
    recorder.SetEnabled(false);
    RunFrames(1);
    EXPECT_THAT(calls, ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
    recorder.SetEnabled(true);
    RunFrames(1);
    EXPECT_THAT(calls, ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable", "A.Start",
                                   "A.Update", "A.LateUpdate"));
}

TEST_F(LifecycleTest, FindsObjectsByPathTagAndType) {
    auto& root = engine::GameObject::Create("MainMenu");
    auto& button = root.CreateChild("Canvas").CreateChild("PlayButton");
    button.SetTag("Animal");
    button.AddComponent<Destroyer>();

    // FindObject takes a path from the root object's name, while Find takes one relative to the
    // object it is called on.
    EXPECT_EQ(engine::FindObject("MainMenu/Canvas/PlayButton"), &button);
    EXPECT_EQ(root.Find("Canvas/PlayButton"), &button);
    EXPECT_EQ(button.Path(), "MainMenu/Canvas/PlayButton");
    EXPECT_EQ(engine::FindWithTag("Animal"), &button);
    EXPECT_EQ(engine::FindObjectOfType<Destroyer>(), button.GetComponent<Destroyer>());
    EXPECT_EQ(root.GetComponentInChildren<Destroyer>(), button.GetComponent<Destroyer>());

    // The button itself stays switched on; it is skipped because a parent is inactive. Passing
    // true to FindObjectOfType includes such objects.
    root.Find("Canvas")->SetActive(false);
    EXPECT_EQ(engine::FindWithTag("Animal"), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Destroyer>(), nullptr);
    EXPECT_NE(engine::FindObjectOfType<Destroyer>(true), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPosition) {
    auto& parent = engine::GameObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    auto& child = engine::GameObject::Create("Child");
    child.GetTransform().SetLocalPosition({12, 1, 0});
    child.SetParent(&parent);
    // The world position stays at (12, 1, 0), so the local one becomes the difference to the
    // parent: 12 - 10 = 2 along x.
    EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(2, 1, 0));
    EXPECT_EQ(child.GetTransform().Position(), glm::vec3(12, 1, 0));
    EXPECT_EQ(child.Path(), "Parent/Child");
}

}  // namespace
