/*
 * Checks scene loading, objects that persist across loads, and the order of siblings. SceneTest
 * registers two scenes whose builders each create one marked root; markers note their name on
 * destruction and the event handlers log loads and changes, so a test can compare what happened
 * and in which order. A requested load takes effect in a later frame, so tests run frames before
 * they look for its objects. SiblingIndexTest is separate and moves one child among four.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "support/TestProcess.h"

using testing::ElementsAre;

namespace {

class Marker : public engine::Component {
public:
    explicit Marker(std::vector<std::string>* destroyed = nullptr) : destroyed_(destroyed) {}

protected:
    void OnDestroy() override {
        if (destroyed_ != nullptr) {
            destroyed_->push_back(Name());
        }
    }

private:
    // Borrowed and may be null, in which case the destruction goes unrecorded. A list that is
    // given must outlive the marker.
    std::vector<std::string>* destroyed_;
};

class SceneTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        for (const char* name : {"First", "Second"}) {
            // The builder runs later, when the scene loads. It copies the name pointer, which
            // refers to a string literal and so outlives the loop, but it reaches destroyed_
            // through the fixture, which must still exist.
            Process().Scenes().Register(
                name,
                [this, name] {
                    engine::GameObject::Create(std::string(name) + "Root")
                        .AddComponent<Marker>(&destroyed_);
                },
                0.5);
        }
        loaded_ = Process().Scenes().sceneLoaded.Connect(
            [this](const std::string& s) { events_.push_back("loaded " + s); });
        changed_ = Process().Scenes().activeSceneChanged.Connect(
            [this](const std::string& from, const std::string& to) {
                events_.push_back("changed " + from + ">" + to);
            });
    }

    engine::Subscription loaded_;
    engine::Subscription changed_;
    std::vector<std::string> destroyed_;
    std::vector<std::string> events_;
};

TEST_F(SceneTest, LoadReplacesSceneAtNextFrameAndKeepsPersistentObjects) {
    auto& keeper = engine::GameObject::Create("Keeper");
    keeper.AddComponent<Marker>(&destroyed_);
    engine::DontDestroyOnLoad(keeper);

    ASSERT_TRUE(Process().Scenes().LoadScene("First"));
    // LoadScene only accepts the request; the root must not exist before the next frame.
    EXPECT_EQ(engine::FindObject("FirstRoot"), nullptr);
    RunFrames(1);
    EXPECT_NE(engine::FindObject("FirstRoot"), nullptr);

    Process().Scenes().LoadScene("Second");
    RunFrames(1);
    EXPECT_EQ(engine::FindObject("FirstRoot"), nullptr);
    EXPECT_NE(engine::FindObject("SecondRoot"), nullptr);
    EXPECT_NE(engine::FindObject("Keeper"), nullptr);
    // Keeper's marker writes to the same list, so FirstRoot standing alone also proves that Keeper
    // was not destroyed and created anew.
    EXPECT_THAT(destroyed_, ElementsAre("FirstRoot"));
    // For both loads, "loaded" comes before the change of the active scene.
    EXPECT_THAT(events_, ElementsAre("loaded First", "changed >First", "loaded Second",
                                     "changed First>Second"));
    EXPECT_EQ(Process().Scenes().ActiveScene().Name(), "Second");
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithErrorLine) {
    EXPECT_FALSE(Process().Scenes().LoadScene("Nowhere"));
    EXPECT_EQ(Process().Scenes().LoadSceneAsync("Nowhere"), nullptr);
    // The plain and the background call each log the line, hence two.
    EXPECT_EQ(Captured().Count("Scene 'Nowhere' couldn't be loaded because it has not been added "
                               "to the build"),
              2u);
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    auto load = Process().Scenes().LoadSceneAsync("First");
    ASSERT_NE(load, nullptr);
    // Set before any time passes, so the load can't activate on its own.
    load->allowSceneActivation = false;
    // Half of the 0.5 seconds the scene was registered with. The wide bounds leave room for the
    // frame step and for progress that grows towards 0.9 rather than 1.
    Advance(0.25);
    EXPECT_GT(load->progress(), 0.3f);
    EXPECT_LT(load->progress(), 0.6f);
    // 1.25 seconds in total is far past the loading time, so only the cleared flag still holds the
    // load back.
    Advance(1.0);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine::FindObject("FirstRoot"), nullptr);

    load->allowSceneActivation = true;
    RunFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_NE(engine::FindObject("FirstRoot"), nullptr);
}

TEST_F(SceneTest, SecondPersistentCopyCanRemoveItselfInAwake) {
    class Unique : public engine::Component {
    protected:
        void Awake() override {
            // A component already finds itself during its own Awake: the first one counts 1 and
            // stays, the second counts 2 and removes itself.
            if (engine::FindObjectsOfType<Unique>().size() > 1) {
                engine::Destroy(GetGameObject());
            }
        }
    };
    engine::GameObject::Create("One").AddComponent<Unique>();
    engine::GameObject::Create("Two").AddComponent<Unique>();
    RunFrames(1);
    EXPECT_EQ(engine::FindObjectsOfType<Unique>().size(), 1u);
    EXPECT_NE(engine::FindObject("One"), nullptr);
}

}  // namespace

namespace {

std::vector<std::string> ChildNames(const engine::GameObject& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.Children()) {
        names.push_back(child->Name());
    }
    return names;
}

struct SiblingMove {
    const char* name;
    // May lie past the last sibling; the object then goes to the end.
    size_t to;
    std::vector<std::string> order;
};

class SiblingIndexTest : public testing_support::TestProcess,
                         public testing::WithParamInterface<SiblingMove> {};

TEST_P(SiblingIndexTest, MovesTheObjectAmongItsSiblings) {
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    for (const char* name : {"A", "B", "C", "D"}) {
        parent.CreateChild(name);
    }
    engine::GameObject& moved = *parent.Find(GetParam().name);
    moved.SetSiblingIndex(GetParam().to);
    EXPECT_EQ(ChildNames(parent), GetParam().order);
    // Four children have the indexes 0 to 3, so a request for 99 must read back as min(99, 3) = 3.
    EXPECT_EQ(moved.SiblingIndex(), std::min<size_t>(GetParam().to, 3));
}

// The index is the final place, counted with the object already taken out: A to 2 gives B, C, A,
// D. Moving B to 1, where it already is, must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Moves, SiblingIndexTest,
    testing::Values(SiblingMove{"A", 2, {"B", "C", "A", "D"}},
                    SiblingMove{"D", 0, {"D", "A", "B", "C"}},
                    SiblingMove{"B", 1, {"A", "B", "C", "D"}},
                    SiblingMove{"B", 99, {"A", "C", "D", "B"}}),
    [](const testing::TestParamInfo<SiblingMove>& move) {
        // gtest needs a unique name for each case, and B occurs twice, so the target is added:
        // BTo1 and BTo99.
        return std::string(move.param.name) + "To" + std::to_string(move.param.to);
    });

}  // namespace
