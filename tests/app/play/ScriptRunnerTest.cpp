/*
 * Runs short scripts through ScriptRunner inside the test process, against a scene built in code,
 * and checks both the outcome and what the script did to the engine. Run reads the text with
 * ReadScript and passes the lines to the fixture's runner. That runner and its process stay in
 * place between calls, so game time, scene state and printed output carry over until Restart
 * replaces the process. Tests that reach for scene objects themselves first run a frame, because
 * loading a scene does not make it active at once.
 */
#include "app/play/ScriptRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/play/ScriptReader.h"
#include "framework/save/SaveData.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/AlertDialog.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/TestProcess.h"

namespace lasso::play {
namespace {

using engine::GameObject;
using ::testing::HasSubstr;

// Shows its object's panel two seconds after Start, and counts the frames that hold "Throw".
class DelayedPanel : public engine::Component {
public:
    // Set by BuildMenu. Update uses it without a null check once two seconds have passed.
    GameObject* panel = nullptr;
    int throwFrames = 0;
    // The highest axis value seen, kept so that a test can check it after the axis has gone back
    // to 0. It starts at 0, so a push to the negative side would not show.
    float steering = 0;

    void Update() override {
        // Unscaled time is also what the script's waits count, so the panel's two seconds and a
        // script's seconds can be compared directly.
        elapsed_ += engine::Time::unscaledDeltaTime();
        // The ActiveSelf test makes this happen once; without it "Panel shown" would be logged on
        // each later frame.
        if (elapsed_ >= 2 && !panel->ActiveSelf()) {
            panel->SetActive(true);
            engine::LogInfo("Panel shown");
        }
        throwFrames += engine::Input::GetButton("Throw") ? 1 : 0;
        steering = std::max(steering, engine::Input::GetAxis("Horizontal"));
    }

private:
    double elapsed_ = 0;
};

// Returns the new object, already holding its RectTransform, so that the caller can chain a view
// such as a Button onto it.
GameObject& AddRect(GameObject& parent, const std::string& name) {
    GameObject& child = parent.CreateChild(name);
    child.AddComponent<engine::RectTransform>();
    return child;
}

// The test scene "Menu": a canvas with a Start button, a name field, a greeting text and a panel
// that shows two seconds in. Clicking Start greets whoever the field names.
void BuildMenu() {
    GameObject& root = GameObject::Create("Menu");
    GameObject& canvas = root.CreateChild("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>().Stretch();
    auto& name = AddRect(canvas, "Name").AddComponent<engine::InputField>();
    auto& greeting = AddRect(canvas, "Greeting").AddComponent<engine::Text>();
    greeting.text = "Hello";
    auto& start = AddRect(canvas, "Start").AddComponent<engine::Button>();
    // The lambda refers to two views of this scene, so it must not be called once the scene is
    // gone.
    start.onClick.Subscribe(&start, [&name, &greeting] {
        greeting.text = "Hello " + name.Text();
        engine::LogInfo("Start clicked");
    });
    GameObject& panel = AddRect(canvas, "Panel");
    panel.SetActive(false);
    // Present but not interactable, which lets a test tell NotInteractable from NotFound.
    AddRect(canvas, "Locked").AddComponent<engine::Button>().interactable = false;
    // The component sits on the root, not on the hidden panel it has to show, and Panel() looks
    // for it there.
    root.AddComponent<DelayedPanel>().panel = &panel;
}

// The runner refers to the process and to out_, so it is made after both and must be dropped
// before the process ends or is replaced.
class ScriptRunnerTest : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        StartMenu();
    }

    void TearDown() override {
        runner_.reset();  // its log sink goes before the process
        TestProcess::TearDown();
    }

    // The scenes registered, "Menu" loading, a save record and a runner on this process.
    void StartMenu() {
        Process().Scenes().Register("Menu", BuildMenu);
        Process().Scenes().Register("Other", [] { GameObject::Create("Other"); });
        // The scene becomes active only once frames run, so a test needs at least one frame before
        // it looks for the scene's objects.
        Process().Scenes().LoadScene("Menu");
        // Replaces the shared save record with a new one, so values left by an earlier start
        // cannot show up in expect-save. The tests rely on the 40 coins set next.
        quillon::lumen::SaveData::SetInstance(std::make_unique<quillon::lumen::SaveData>());
        quillon::lumen::SaveData::Instance()->Coins = 40;
        runner_ = std::make_unique<ScriptRunner>(Process(), out_);
    }

    // A new process on the same data folder, started the same way.
    void Restart() {
        // The old runner goes first because its log sink belongs to the process that Relaunch
        // replaces. The text already in out_ is kept.
        runner_.reset();
        Relaunch();
        StartMenu();
    }

    ScriptOutcome Run(std::string_view text) {
        const Script script = ReadScript(text);
        // Text that ReadScript refuses fails the test here, so the failure strings the tests
        // compare come from the runner and not from the reader.
        EXPECT_FALSE(script.error) << script.error->reason;
        return runner_->Run(script.lines);
    }

    // Neither lookup is checked for null, so the Menu scene has to be active already.
    DelayedPanel& Panel() { return *engine::FindObject("Menu")->GetComponent<DelayedPanel>(); }

    std::ostringstream out_;
    std::unique_ptr<ScriptRunner> runner_;
};

TEST_F(ScriptRunnerTest, DrivesTheSceneAsAPersonWouldAndEveryCheckHolds) {
    // Start is clicked well before two seconds are up, so "Panel shown" is not logged yet, and the
    // three seconds of wait-for leave room for it. The panel logs its line in the frame that shows
    // it, and only once, so the later wait-log also has to accept a line that is already there.
    const ScriptOutcome outcome = Run(R"(
        wait-scene Menu 1
        expect-scene Menu
        expect-inactive Menu/Canvas/Panel
        expect-text Menu/Canvas/Greeting Hello
        type Menu/Canvas/Name "Ann Lee"
        submit Menu/Canvas/Name
        expect-text Menu/Canvas/Name "Ann Lee"
        click Menu/Canvas/Start
        expect-text Menu/Canvas/Greeting "Hello Ann Lee"
        expect-log "Start clicked"
        expect-no-log "Panel shown"
        wait-for Menu/Canvas/Panel 3
        expect-active Menu/Canvas/Panel
        wait-log "Panel shown" 1
        hold Throw 0.5
        axis Horizontal 0.75 0.25
        press Throw
        expect-save Coins 40
        expect-save hashOfSaveData ""
        dump Menu/Canvas/Greeting
        screenshot shot.png
        mouse-click Menu/Canvas/Start
        wait 20
        frames 2
    )");
    EXPECT_EQ(outcome.end, ScriptOutcome::End::Finished) << outcome.failure;
    EXPECT_EQ(outcome.failure, "");
    EXPECT_THAT(out_.str(), HasSubstr("Menu/Canvas/Greeting"));
    // What needs a window is skipped with a note when headless, and the script goes on to its end.
    EXPECT_THAT(out_.str(), HasSubstr("screenshot shot.png skipped"));
    EXPECT_THAT(out_.str(), HasSubstr("mouse-click Menu/Canvas/Start skipped: headless"));
    EXPECT_NEAR(Panel().throwFrames, 31, 1);  // half a second at 60 frames, then one press
    EXPECT_FLOAT_EQ(Panel().steering, 0.75f);
    // The axis line lets go after its 0.25 seconds, so nothing is still held when the script ends.
    EXPECT_EQ(engine::Input::GetAxis("Horizontal"), 0);
    // The panel takes 2 seconds to show and "wait 20" adds 20 more, so at least 22 must have
    // passed.
    EXPECT_GE(Process().TimeNow().unscaledTime, 22);  // waits count unscaled time
}

TEST_F(ScriptRunnerTest, EachFailureNamesItsLineCommandAndReason) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // Failures are compared in full, so a change of wording has to be made here too. The click
    // rows separate an object that is missing, one that is locked and one of the wrong kind. The
    // panel needs two seconds, so waiting for it for one second runs out. Log lines match by a
    // part of their text: "clicked" is found in "Start clicked".
    const std::vector<Case> cases = {
        {"frames 1\nclick Menu/Canvas/Missing",
         "script line 2: click: Menu/Canvas/Missing is NotFound"},
        {"click Menu/Canvas/Locked", "script line 1: click: Menu/Canvas/Locked is NotInteractable"},
        {"click Menu/Canvas/Greeting",
         "script line 1: click: Menu/Canvas/Greeting is NotThatKindOfView"},
        {"type Menu/Canvas/Start x", "script line 1: type: Menu/Canvas/Start is NotThatKindOfView"},
        {"drag Menu/Canvas/Name 1", "script line 1: drag: Menu/Canvas/Name is NotThatKindOfView"},
        {"submit Nowhere", "script line 1: submit: Nowhere is NotFound"},
        {"wait-for Menu/Canvas/Panel 1",
         "script line 1: wait-for: Menu/Canvas/Panel is not active after 1 s"},
        {"wait-scene Other 0.5",
         "script line 1: wait-scene: the active scene is Menu, not Other after 0.5 s"},
        {"wait-log \"never written\" 0.25",
         "script line 1: wait-log: no log line contains \"never written\" after 0.25 s"},
        {"expect-text Menu/Canvas/Greeting Bye",
         "script line 1: expect-text: the text is \"Hello\""},
        {"expect-text Menu/Canvas/Start Go",
         "script line 1: expect-text: no text view at Menu/Canvas/Start"},
        {"expect-active Menu/Canvas/Panel",
         "script line 1: expect-active: Menu/Canvas/Panel is inactive"},
        {"expect-active Menu/Nothing", "script line 1: expect-active: no object at Menu/Nothing"},
        {"expect-inactive Menu/Canvas", "script line 1: expect-inactive: Menu/Canvas is active"},
        {"expect-scene Other", "script line 1: expect-scene: the active scene is Menu"},
        {"expect-log clicked", "script line 1: expect-log: no log line contains \"clicked\""},
        {"click Menu/Canvas/Start\nexpect-no-log clicked",
         "script line 2: expect-no-log: a log line contains \"clicked\""},
        {"expect-save Coins 41", "script line 1: expect-save: Coins is 40, not 41"},
        {"expect-save Horses 1",
         "script line 1: expect-save: the save record has no field Horses (fields: MusicVolume, "
         "SFXVolume, GraphicsQuality, Level, Coins, Gems, Player, PlayersData, QuillonAdsCounter, "
         "QuillonAdsConditionalCounter, hashOfSaveData)"},
        {"alert OK", "script line 1: alert: no alert dialog is open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each row gets a new process because log lines and elapsed time would carry over: "Start
        // clicked" would stay in the log, and the panel could already be up for a row that expects
        // it inactive.
        Restart();
        RunFrames(1);  // the scene is active
        const ScriptOutcome outcome = Run(c.script);
        EXPECT_EQ(outcome.end, ScriptOutcome::End::Failed);
        EXPECT_EQ(outcome.failure, c.failure);
    }
}

TEST_F(ScriptRunnerTest, ExpectSoundHoldsOnlyForAClipThatCanBeHeard) {
    RunFrames(1);
    auto& radio = GameObject::Create("Radio").AddComponent<engine::AudioSource>();
    radio.SetClip(engine::AudioClip{"Audio/Tune", 4});
    radio.Play();
    // This source plays at volume 0. It does not count as heard, yet the failure text still lists
    // it, at 0.00.
    auto& hush = GameObject::Create("Hush").AddComponent<engine::AudioSource>();
    hush.SetClip(engine::AudioClip{"Audio/Quiet", 4});
    hush.SetVolume(0);
    hush.Play();
    EXPECT_EQ(Run("expect-sound Audio/Tune").failure, "");
    EXPECT_EQ(Run("expect-sound Audio/Quiet").failure,
              "script line 1: expect-sound: no sound of Audio/Quiet is heard (playing: Audio/Tune "
              "at 1.00 on Radio, Audio/Quiet at 0.00 on Hush)");
    // Stopped sources drop out of the list altogether, unlike the silent one above.
    radio.Stop();
    hush.Stop();
    EXPECT_EQ(Run("expect-sound Audio/Tune").failure,
              "script line 1: expect-sound: no sound of Audio/Tune is heard (playing: nothing)");
}

// Each report covers the frames run since the one before.
TEST_F(ScriptRunnerTest, FrameTimesReportsTheFramesSinceTheLastReport) {
    // The first report covers 3 frames and the second covers 5 plus those spent waiting for the
    // panel. The third follows with no frame in between and must print zeros.
    EXPECT_EQ(Run("frames 3\nframe-times\nframes 5\nwait-for Menu/Canvas/Panel 3\nframe-times\n"
                  "frame-times")
                  .failure,
              "");
    const std::string printed = out_.str();
    const size_t first = printed.find("Frame times: 3 frames, mean ");
    ASSERT_NE(first, std::string::npos) << printed;
    const size_t second = printed.find("Frame times: ", first + 1);
    ASSERT_NE(second, std::string::npos) << printed;
    // "Frame times: " is 13 characters long, so stoi starts at the count and stops at the space
    // after it.
    EXPECT_GT(std::stoi(printed.substr(second + 13)), 5);  // the frames until the panel came
    EXPECT_NE(printed.find("Frame times: 0 frames, mean 0.00 ms", second), std::string::npos);
}

// A badge whose sprite has no art in the packaged resources, then a curtain over the whole
// canvas that covers the field and the button that take input.
void PlantLayoutFaults() {
    // The lookup is not checked for null, so the caller must have run a frame for the canvas to
    // exist.
    GameObject& canvas = *engine::FindObject("Menu/Canvas");
    AddRect(canvas, "Badge").AddComponent<engine::Image>().sprite = "UI/NoSuchBadge";
    // Added after the other children of the canvas and stretched over it, which puts it on top of
    // them.
    GameObject& curtain = AddRect(canvas, "Curtain");
    curtain.GetComponent<engine::RectTransform>()->Stretch();
    curtain.AddComponent<engine::Image>();
}

TEST_F(ScriptRunnerTest, LayoutReportPrintsAProblemALineThenTheCount) {
    RunFrames(1);
    EXPECT_EQ(Run("layout-report").failure, "");
    EXPECT_EQ(out_.str(), "Layout: 0 problems\n");
    // Empties the stream, so the comparison below sees the second report alone.
    out_.str("");
    PlantLayoutFaults();
    EXPECT_EQ(Run("layout-report").failure, "");
    // Only the field and the working button are reported as covered. The curtain lies over Locked
    // and Badge as well, but Locked is not interactable and Badge takes no input.
    EXPECT_EQ(out_.str(),
              "Menu/Canvas/Name: covered by Menu/Canvas/Curtain\n"
              "Menu/Canvas/Start: covered by Menu/Canvas/Curtain\n"
              "Menu/Canvas/Badge: image sprite \"UI/NoSuchBadge\" has no art\n"
              "Layout: 3 problems\n");
}

TEST_F(ScriptRunnerTest, ExpectLayoutCleanFailsItsLineListingTheProblems) {
    RunFrames(1);
    EXPECT_EQ(Run("expect-layout-clean").end, ScriptOutcome::End::Finished);
    PlantLayoutFaults();
    const ScriptOutcome outcome = Run("frames 1\nexpect-layout-clean\nquit");
    EXPECT_EQ(outcome.end, ScriptOutcome::End::Failed);
    // Lines are counted from 1 within the text given to this call of Run, not across calls.
    EXPECT_EQ(outcome.line, 2);
    // These are the problems that layout-report prints one to a line, here joined with "; " into a
    // single failure.
    EXPECT_EQ(outcome.failure,
              "script line 2: expect-layout-clean: 3 problems: Menu/Canvas/Name: covered by "
              "Menu/Canvas/Curtain; Menu/Canvas/Start: covered by Menu/Canvas/Curtain; "
              "Menu/Canvas/Badge: image sprite \"UI/NoSuchBadge\" has no art");
    EXPECT_FALSE(engine::Application::IsQuitting());  // the run stopped at the failed line
}

TEST_F(ScriptRunnerTest, AlertPressesTheLabelledButtonOfTheOpenDialog) {
    int pressed = 0;
    // The Yes handler refers to the local counter, so the dialog has to be answered before the
    // test returns.
    engine::services::AlertDialogs::Show(
        {"Rate us", "Enjoying it?", {{"Later", {}}, {"Yes", [&] { ++pressed; }}}, std::nullopt});
    // An unknown label fails the line but leaves the dialog open, so the next script can still
    // press Yes.
    ScriptOutcome outcome = Run("alert Never");
    EXPECT_EQ(outcome.failure,
              "script line 1: alert: the dialog \"Rate us\" has no button \"Never\" (buttons: "
              "Later, Yes)");
    // Two frames run before the checks, so a handler called a little after the press is counted as
    // well.
    outcome = Run("alert Yes\nframes 2");
    EXPECT_EQ(outcome.end, ScriptOutcome::End::Finished) << outcome.failure;
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(engine::services::AlertDialogs::Open().empty());
}

TEST_F(ScriptRunnerTest, PauseQuitAndTheTimeLimitEndTheRun) {
    // The pause outlasts the script that asked for it, and a script can still run its resume line
    // while the game is paused.
    EXPECT_EQ(Run("pause").end, ScriptOutcome::End::Finished);
    EXPECT_TRUE(engine::Application::IsPaused());
    EXPECT_EQ(Run("resume").end, ScriptOutcome::End::Finished);
    EXPECT_FALSE(engine::Application::IsPaused());

    runner_->SetTimeLimit(Process().TimeNow().unscaledTime + 1);
    const ScriptOutcome timeUp = Run("wait 0.5\nwait-for Menu/Canvas/Panel 60\nclick Nowhere");
    EXPECT_EQ(timeUp.end, ScriptOutcome::End::TimeUp);
    EXPECT_EQ(timeUp.line, 2);

    EXPECT_EQ(Run("click Nowhere").end, ScriptOutcome::End::TimeUp);  // no line runs any more

    // The time limit goes with the old runner. Without a new one the next script would end as
    // TimeUp before its quit line ran.
    Restart();
    const ScriptOutcome quit = Run("quit\nclick Nowhere");
    // A click on a missing object would give Failed, so Quit shows that no line runs after quit.
    EXPECT_EQ(quit.end, ScriptOutcome::End::Quit);
    EXPECT_TRUE(engine::Application::IsQuitting());
}

}  // namespace
}  // namespace lasso::play
