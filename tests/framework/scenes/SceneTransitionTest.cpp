/*
 * Drives scene changes through the fader and the two loading screens, frame by frame, and checks
 * their timing, input blocking, music and ads. The base fixture registers two small scenes and
 * lets the first fade finish, so its tests start with a clear overlay. The derived fixture adds
 * fake ad networks and a loading scene whose component it keeps a reference to. Waits are measured
 * in unscaled time by polling a condition once per frame.
 */
#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "framework/FrameworkTemplates.h"
#include "framework/scenes/FadeSystem.h"
#include "framework/scenes/LUM_FakeLoadingScreen.h"
#include "framework/scenes/LUM_LoadingScreen.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "framework/sound/SoundFixture.h"
#include "mediation/AdWeave.h"
#include "mediation/MediationFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDriver.h"
#include "support/TestProcess.h"

using quillon::adweave::AdWeave;
using quillon::lumen::FadeSystem;
using quillon::lumen::GameManager;
using quillon::lumen::LUM_FakeLoadingScreen;
using quillon::lumen::LUM_LoadingScreen;
using quillon::lumen::LUM_SFXController;
using quillon::lumen::Scenes;
using quillon::lumen::SoundType;
using testing::Contains;

namespace {

// Tolerances are counted in frames because a change is noticed only at a frame boundary; two
// frames are about 0.033 s.
constexpr double kFrame = 1.0 / 60.0;

// A screen: a canvas with one button, reached as "<name>/Button".
void BuildScreenWithButton(const std::string& name) {
    auto& root = engine::GameObject::Create(name);
    root.AddComponent<engine::RectTransform>().Stretch();
    root.AddComponent<engine::Canvas>();
    auto& button = root.CreateChild("Button");
    button.AddComponent<engine::RectTransform>();
    button.AddComponent<engine::Button>();
}

class SceneTransitionTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        quillon::lumen::RegisterFrameworkTemplates();
        for (const char* name : {"MainMenu", "LevelSelection"}) {
            // The builder runs later, when the scene loads, so it captures the name by value; a
            // reference to the loop variable would dangle by then.
            Process().Scenes().Register(name, [name] { BuildScreenWithButton(name); });
        }
        GameManager::Instance();  // creates the fader, which fades in from black
        // A fade takes about 0.5 s, so 0.6 s leaves the overlay clear before the test body runs.
        Advance(0.6);
    }

    // Dereferences the fader without a check, so it may be used only after SetUp has created it.
    engine::CanvasGroup& Overlay() { return *FadeSystem::Instance()->fadeCanvasGroup; }
    std::string ActiveScene() { return Process().Scenes().ActiveScene().Name(); }

    // Runs frames until `done` holds; the real seconds that took, or none after `limit`.
    std::optional<double> SecondsUntil(const std::function<bool()>& done, double limit = 10) {
        const double start = engine::Time::unscaledTime();
        // The condition is tested before the first frame, so one that already holds gives 0
        // seconds and runs nothing. The limit is tested before each further frame, which keeps a
        // condition that stays false from hanging the test.
        while (!done()) {
            if (engine::Time::unscaledTime() - start > limit) {
                return std::nullopt;
            }
            RunFrames(1);
        }
        return engine::Time::unscaledTime() - start;
    }
};

TEST_F(SceneTransitionTest, FaderCreatedByTheSessionFadesInFromBlack) {
    EXPECT_FLOAT_EQ(Overlay().alpha, 0.0f);
    EXPECT_FALSE(Overlay().blocksRaycasts);
    EXPECT_NE(engine::FindObject("FadeSystem/Fader/Curtain"), nullptr);
}

TEST_F(SceneTransitionTest, SceneChangeFadesOutThenInOnRealTimeAtAnyTimeScale) {
    // At scale 0.01 a fade that followed scaled time would need 50 real seconds, run past the 10
    // second limit and fail the assertion.
    for (double timeScale : {1.0, 0.01}) {
        SCOPED_TRACE(timeScale);
        engine::Time::SetTimeScale(timeScale);
        const std::string current = ActiveScene();
        const std::string next = current == "MainMenu" ? "LevelSelection" : "MainMenu";
        // An active scene without a name has no button to click. The second pass starts in the
        // scene the first one loaded, so there the click before and after the call are both
        // checked.
        if (!current.empty()) {
            EXPECT_EQ(engine::UiDriver::Click(current + "/Button"), engine::UiResult::Done);
        }
        FadeSystem::Instance()->LoadScene(next);
        if (!current.empty()) {  // input is swallowed from the start
            EXPECT_EQ(engine::UiDriver::Click(current + "/Button"), engine::UiResult::Blocked);
        }

        // The switch must happen at the darkest point: in the frame where the new scene is first
        // seen, the overlay is opaque and still blocks input.
        const auto fadeOut = SecondsUntil([&] { return ActiveScene() == next; });
        ASSERT_TRUE(fadeOut);
        EXPECT_NEAR(*fadeOut, 0.5, 2 * kFrame);
        EXPECT_FLOAT_EQ(Overlay().alpha, 1.0f);
        EXPECT_TRUE(Overlay().blocksRaycasts);

        EXPECT_EQ(engine::UiDriver::Click(next + "/Button"), engine::UiResult::Blocked);

        // The overlay stops blocking only when the fade-in is over, so this flag marks the end and
        // alpha must already be 0.
        const auto fadeIn = SecondsUntil([&] { return !Overlay().blocksRaycasts; });
        ASSERT_TRUE(fadeIn);
        EXPECT_NEAR(*fadeIn, 0.5, 2 * kFrame);
        EXPECT_FLOAT_EQ(Overlay().alpha, 0.0f);
        EXPECT_EQ(engine::UiDriver::Click(next + "/Button"), engine::UiResult::Done);
    }
}

TEST_F(SceneTransitionTest, WithoutFadingTheSceneChangesAtOnceAndInputStaysFree) {
    quillon::lumen::LUMSettings::Instance().FadeTransition = false;
    FadeSystem::Instance()->LoadScene("LevelSelection");
    // Read before any frame runs, so even a brief block would show; the scene itself is expected
    // one frame later.
    EXPECT_FALSE(Overlay().blocksRaycasts);
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), "LevelSelection");
}

class LoadingScreenTest : public SceneTransitionTest {
protected:
    void SetUp() override {
        SceneTransitionTest::SetUp();
        // The medium rectangle comes from the primary LevelPlay network.
        doubles_.emplace();
        mediation_test::MediationDoubles::Initialize(
            *AdWeave::Instance(), {mediation_test::MediationDoubles::GoogleConfig("[1]")});
        Advance(2);
        // The builder wires the bar and its fill in the same call that adds the component, before
        // another frame can run, and stores the component so that tests can look inside it.
        Process().Scenes().Register("LoadingScreen", [this] {
            auto& root = engine::GameObject::Create("LoadingScreen");
            auto& bar = root.CreateChild("Bar");
            auto& screen = root.AddComponent<LUM_LoadingScreen>();
            screen.LoadingBar = bar;
            screen.LoadingBarFill = &bar.CreateChild("Fill").AddComponent<engine::Image>();
            screen_ = screen;
        });
        Process().Scenes().Register(
            "GamePlay", [] { engine::GameObject::Create("GamePlay"); }, 0.5);
    }

    // Valid only after SetUp has filled doubles_; dereferencing the empty optional would be
    // undefined.
    mediation_test::FakeAdNetwork& MediumRectangles() {
        return doubles_->Fake(quillon::shared::Networks::LEVELPLAY_PRIMARY);
    }

    // Optional so that the doubles are built in SetUp, after the base fixture is ready, and not
    // along with the fixture object.
    std::optional<mediation_test::MediationDoubles> doubles_;
    engine::Ref<LUM_LoadingScreen> screen_;
};

// Follows one load in order: ad shown, delay, bar filling, music switch and ad hidden, then the
// scene change.
TEST_F(LoadingScreenTest, LoadsTheNextSceneBehindTheBarAndSwitchesASecondAfterItFills) {
    LUM_SFXController& sound = sound_test::CreateSoundController();
    sound.PlayMusicLoop(SoundType::MenusMusic);
    // Must be set before the loading scene starts, since the screen takes its target from here.
    GameManager::Instance().NextSceneToLoad = Scenes::GamePlay;
    Process().Scenes().LoadScene("LoadingScreen");
    RunFrames(1);
    ASSERT_TRUE(screen_);
    RunFrames(1);
    EXPECT_EQ(MediumRectangles().shows[quillon::adweave::AdType::MediumRectangle], 1);

    // Nothing loads during the delay.
    Advance(2.9);
    // About 2.93 s have passed since the load was requested, and a null Async shows that the load
    // has not been started yet.
    EXPECT_EQ(screen_->Async, nullptr);

    // The bar passes 0.98 while the load itself still reports 0.9, so the fill is not a plain copy
    // of the progress.
    const auto barNearlyFull =
        SecondsUntil([&] { return screen_->LoadingBarFill->fillAmount >= 0.98f; });
    ASSERT_TRUE(barNearlyFull);
    EXPECT_FLOAT_EQ(screen_->Async->progress(), 0.9f);  // held back until the switch
    // The music switch starts first, and the ad is hidden before the one-second wait.
    EXPECT_FALSE(sound.Initialized);
    // At least one hide is required; repeated hides are accepted.
    EXPECT_GE(MediumRectangles().hides[quillon::adweave::AdType::MediumRectangle], 1);
    EXPECT_EQ(sound.BGAudioSource->Clip(), sound_test::kMenusMusic);  // fading out

    const auto toSwitch = SecondsUntil([&] { return ActiveScene() == "GamePlay"; });
    ASSERT_TRUE(toSwitch);
    // The measurement begins at 98 percent fill and not at the exact end of the bar, so it gets
    // three frames of slack.
    EXPECT_NEAR(*toSwitch, 1.0, 3 * kFrame);
    EXPECT_EQ(sound.BGAudioSource->Clip(), sound_test::kGamePlayMusic);
}

// The counterpart of the gameplay case: with MainMenu as the target, Initialized stays true, the
// clip stays the same and the volume stays at its full menu level, so no fade-out was begun.
TEST_F(LoadingScreenTest, LoadingAnotherSceneLeavesTheMusicAlone) {
    LUM_SFXController& sound = sound_test::CreateSoundController();
    sound.PlayMusicLoop(SoundType::MenusMusic);
    GameManager::Instance().NextSceneToLoad = Scenes::MainMenu;
    Process().Scenes().LoadScene("LoadingScreen");
    ASSERT_TRUE(SecondsUntil([&] { return ActiveScene() == "MainMenu"; }));
    EXPECT_TRUE(sound.Initialized);
    EXPECT_EQ(sound.BGAudioSource->Clip(), sound_test::kMenusMusic);
    EXPECT_FLOAT_EQ(sound.BGAudioSource->Volume(), sound.MenusMusicVolume);
}

TEST_F(SceneTransitionTest, FakeLoadingRevealsItsPanelAfterItsDuration) {
    auto& overlay = engine::GameObject::Create("FakeLoading");
    auto& fake = overlay.AddComponent<LUM_FakeLoadingScreen>();
    fake.loadingBar = overlay.CreateChild("Bar");
    fake.loadingBarFill = &fake.loadingBar->CreateChild("Fill").AddComponent<engine::Image>();
    auto& panel = engine::GameObject::Create("Panel");
    panel.SetActive(false);
    // Hidden before the start, so the call itself has to activate the overlay.
    overlay.SetActive(false);

    fake.StartFakeLoading(&panel);
    EXPECT_TRUE(overlay.ActiveSelf());
    Advance(1.5);
    // Half full after 1.5 s means a duration of 3 s. The tolerance of 0.02 is 0.06 s of that,
    // under four frames. The next 1.6 s bring the total to 3.1 s, just past the end.
    EXPECT_NEAR(fake.loadingBarFill->fillAmount, 0.5f, 0.02f);
    EXPECT_FALSE(panel.ActiveSelf());
    Advance(1.6);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_FALSE(overlay.ActiveSelf());
}

}  // namespace
