/*
 * Checks singleton components through the engine's own scene loading. Scenes are registered with
 * callbacks that create the objects, then loaded, and Instance() is compared with the component
 * found on the object. Lookup covers the kind that is searched for in the loaded scenes, Keeper
 * the persistent kind that outlives a scene change.
 */
#include "shared/Singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "support/TestProcess.h"

namespace {

using quillon::shared::Singleton;
using quillon::shared::SingletonPersistent;

class Lookup : public Singleton<Lookup> {};

// Counts the creation steps it runs.
class Keeper : public SingletonPersistent<Keeper> {
public:
    int created = 0;

protected:
    void Create() override { ++created; }
};

class SingletonTest : public testing_support::TestProcess {
protected:
    // Registers a scene with one object "<scene>Object" holding a component of type T.
    template <class T>
    void RegisterScene(const std::string& scene) {
        // The callback copies the scene name because it runs when the scene is loaded, after the
        // caller's temporary string has gone.
        Process().Scenes().Register(
            scene, [scene] { engine::GameObject::Create(scene + "Object").AddComponent<T>(); });
    }

    // A failed assertion here returns from this helper only, so the test body carries on after it.
    void Load(const std::string& scene) {
        ASSERT_TRUE(Process().Scenes().LoadScene(scene));
        RunFrames(1);
    }
};

TEST_F(SingletonTest, InstanceIsLookedUpInTheLoadedScenesAndNeverCreated) {
    // With no Lookup in any scene the result is null, and the second check proves that asking did
    // not create one.
    EXPECT_EQ(Lookup::Instance(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<Lookup>(), nullptr);

    RegisterScene<Lookup>("First");
    RegisterScene<Lookup>("Second");
    Load("First");
    Lookup* first = engine::FindObject("FirstObject")->GetComponent<Lookup>();
    EXPECT_EQ(Lookup::Instance(), first);

    Load("Second");
    // The answer has to follow the scene change and not stay with the component found in the first
    // scene.
    EXPECT_EQ(Lookup::Instance(), engine::FindObject("SecondObject")->GetComponent<Lookup>());
}

TEST_F(SingletonTest, PersistentInstanceSurvivesSceneChanges) {
    RegisterScene<Keeper>("First");
    Process().Scenes().Register("Second", [] {});
    Load("First");
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->created, 1);

    Load("Second");
    EXPECT_EQ(Keeper::Instance(), keeper);
    // Survival comes from the object now belonging to the persistent scene.
    EXPECT_EQ(&keeper->GetGameObject().GetScene(), &Process().Scenes().PersistentScene());
}

TEST_F(SingletonTest, LaterPersistentRemovesOnlyItsOwnObjectAndLeavesInstance) {
    RegisterScene<Keeper>("First");
    Process().Scenes().Register("Second", [] {
        // The second Keeper sits on a child, so the checks can tell removal of its own object from
        // removal of the parent too.
        engine::GameObject::Create("Holder").CreateChild("Duplicate").AddComponent<Keeper>();
    });
    Load("First");
    Keeper* keeper = Keeper::Instance();

    Load("Second");
    EXPECT_EQ(Keeper::Instance(), keeper);
    // A count still at 1 shows that the duplicate's arrival did not run the creation step again on
    // the kept instance.
    EXPECT_EQ(keeper->created, 1);
    EXPECT_EQ(engine::FindObjectsOfType<Keeper>().size(), 1u);
    engine::GameObject* holder = engine::FindObject("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(&holder->GetScene(), &Process().Scenes().ActiveScene());
    EXPECT_EQ(engine::FindObject("Holder/Duplicate"), nullptr);
}

TEST_F(SingletonTest, PersistentInstanceReadsEmptyOnceDestroyedAndANewOneTakesOver) {
    auto& first = engine::GameObject::Create("First");
    first.AddComponent<Keeper>();
    engine::Destroy(first);
    RunFrames(1);
    EXPECT_EQ(Keeper::Instance(), nullptr);

    Keeper& second = engine::GameObject::Create("Second").AddComponent<Keeper>();
    // No frame runs in between: the new Keeper is the instance as soon as AddComponent returns.
    EXPECT_EQ(Keeper::Instance(), &second);
    EXPECT_EQ(second.created, 1);
}

TEST_F(SingletonTest, AFreshProcessStartsWithoutInstances) {
    engine::GameObject::Create("Kept").AddComponent<Keeper>();
    // Without this check the null after the relaunch would prove nothing.
    ASSERT_NE(Keeper::Instance(), nullptr);

    Relaunch();
    EXPECT_EQ(Keeper::Instance(), nullptr);
    Keeper& next = engine::GameObject::Create("Next").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &next);
}

}  // namespace
