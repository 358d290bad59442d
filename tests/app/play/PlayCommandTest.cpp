/*
 * Runs the lasso-ranch executable as a child process and judges it from outside, by exit status,
 * output, error text and the files in its data folder. Each test goes through Play, which writes
 * the script, builds the command line, drains the output and then collects the status. Runs within
 * one test share a temporary folder, so a second Play meets the save data of the first. Status 0
 * means the run held, 1 that it failed while playing, and 2 that the script or the command line
 * could not be used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/backend/BackendTestData.h"
#include "support/ChildProcess.h"
#include "support/RunningBackend.h"
#include "support/TestProcess.h"

namespace {

using ::testing::HasSubstr;

struct PlayRun {
    // An empty optional equals no number, so a check against 0, 1 or 2 also fails when there is no
    // exit status.
    std::optional<int> status;
    std::string out;
    std::string err;
};

class PlayCommandTest : public ::testing::Test {
protected:
    // `lasso-ranch play --headless --data-dir DATA ARGS...` with `script` as --script if given.
    PlayRun Play(std::vector<std::string> args, std::optional<std::string> script = std::nullopt) {
        if (script) {
            // The temporary stream is closed, and so flushed, at the end of this statement, before
            // the child opens the file.
            std::ofstream(folder_.Path() / "script.txt") << *script;
            args.insert(args.begin(), {"--script", (folder_.Path() / "script.txt").string()});
        }
        // Both inserts go to the front, so the later one ends up first: play --headless --data-dir
        // DATA, then --script FILE if there is one, then the test's own options.
        args.insert(args.begin(),
                    {"play", "--headless", "--data-dir", (folder_.Path() / "data").string()});
        testing_support::ChildProcess child(LASSO_RANCH_EXE, args, folder_.Path() / "stderr.txt");
        PlayRun run;
        // Output is drained before Wait, since a child blocked on a full output pipe would never
        // exit. The line end that ReadLine leaves out is put back, so tests can match whole lines
        // with their "\n".
        while (const std::optional<std::string> line = child.ReadLine()) {
            run.out += *line + "\n";
        }
        run.status = child.Wait();
        run.err = child.Stderr();
        return run;
    }

    // GoogleTest builds a new fixture for each test, so no folder is shared between tests. Calling
    // Play again in one test overwrites script.txt but keeps the data folder.
    testing_support::TempFolder folder_;
};

TEST_F(PlayCommandTest, ExitsZeroWhenEveryLineHeld) {
    const PlayRun run = Play({"--seed", "42"},
                             "frames 1\nexpect-scene SplashScreen\nwait 20\nexpect-scene MainMenu\n"
                             "expect-log \"Random seed: 42\"\n"
                             "expect-no-log Deleting\nscreenshot a.png\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // With no window the screenshot line is skipped with a note and does not fail the run.
    EXPECT_THAT(run.out, HasSubstr("screenshot a.png skipped"));
    EXPECT_THAT(run.err, HasSubstr("Random seed: 42"));  // the console log
    // The seed line has to reach the log file as well as the console. The file is read after Play
    // has waited for the child, when nothing more is being written to it.
    std::ifstream log(folder_.Path() / "data" / "player.log");
    EXPECT_THAT(std::string(std::istreambuf_iterator<char>(log), {}), HasSubstr("Random seed: 42"));
}

TEST_F(PlayCommandTest, ExitsOneAtTheFirstLineThatDidNotHold) {
    const PlayRun run = Play({}, "# a comment\nframes 1\nclick Menu/Play\nquit\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("script line 3: click: Menu/Play is NotFound\n"));
}

TEST_F(PlayCommandTest, ExitsTwoWhenTheScriptOrTheCommandLineCannotBeUsed) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> script;
        std::string reason;
    };
    // The first two rows hold script text that cannot be read, the third a script path that does
    // not exist, and the rest option values that are refused. Each reason is matched as a part of
    // the error text. "1280x720x2" starts with a valid size, so it checks that text left over
    // after the size is refused too.
    const std::vector<Case> cases = {
        {{}, "frames 1\njump\n", "lasso-ranch play: script line 2: unknown command \"jump\"\n"},
        {{}, "wait later\n", "script line 1: wait: \"later\" is not a number of seconds"},
        {{"--script", "/no/such/script.txt"}, std::nullopt, "/no/such/script.txt: no such file"},
        {{"--scene", "Nowhere"}, std::nullopt, "no scene \"Nowhere\" in this build (scenes: "},
        {{"--clock", "fast"}, std::nullopt, "--clock: fast not in {virtual,real}"},
        {{"--seconds", "-1"}, std::nullopt, "--seconds"},
        {{"--window", "big"}, std::nullopt, "--window: expected WIDTHxHEIGHT"},
        {{"--window", "1280x720x2"}, std::nullopt, "--window: expected WIDTHxHEIGHT"},
        {{"--window", "20x20"}, std::nullopt, "at least 160x120"},
        {{"--vsync", "maybe"}, std::nullopt, "--vsync: maybe not in {on,off}"},
    };
    for (const Case& c : cases) {
        // The reason serves as the trace because the first two rows have no arguments to tell them
        // apart.
        SCOPED_TRACE(c.reason);
        const PlayRun run = Play(c.args, c.script);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.reason));
    }
}

TEST_F(PlayCommandTest, EndsAfterTheGivenSecondsOrWhenTheGameQuits) {
    // Either script would end with status 1 if its click ran, as there is no object Nowhere.
    // Status 0 therefore shows that the run ended earlier: at five seconds, inside the long wait,
    // or at the quit line.
    EXPECT_EQ(Play({"--seconds", "5"}, "wait 3600\nclick Nowhere\n").status, 0);
    EXPECT_EQ(Play({}, "quit\nclick Nowhere\n").status, 0);
}

}  // namespace

namespace {

TEST_F(PlayCommandTest, LevelOptionsSetTheSessionAsTheMenusWould) {
    // The options pick the level and the player by number, and the script checks what the scene
    // made of them: Level2 and Rosa active, the brief open and the cow counter at 2.
    const PlayRun run =
        Play({"--scene", "GamePlay", "--level", "2", "--player", "2", "--seed", "1"},
             "frames 2\nexpect-active GamePlay/Levels/Level2\n"
             "expect-active GamePlay/Players/Rosa\n"
             "expect-active GamePlay/Canvas/LevelBrief\n"
             "expect-text GamePlay/Canvas/Counters/cowText 2\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Refused as a command line that cannot be used, hence 2 and not the 1 of a failed script.
    EXPECT_EQ(Play({"--mode", "levels"}).status, 2);
}

// The autopilot's runs use --seed 1.
TEST_F(PlayCommandTest, TheAutopilotWinsLevelsOneAndFive) {
    for (const char* level : {"1", "5"}) {
        SCOPED_TRACE(level);
        const PlayRun run =
            Play({"--scene", "GamePlay", "--level", level, "--autopilot", "--seed", "1"});
        EXPECT_EQ(run.status, 0) << run.err;
        // The match stops before the time left and the coins, which depend on how the level was
        // played.
        EXPECT_THAT(run.out, HasSubstr(fmt::format("Autopilot: level {0} won, ", level)));
    }
}

// Without --scene GamePlay the autopilot starts at the splash and takes each level from the
// menus: the next one open, played and won, then home again; after the last it quits (a run
// that has not quit when its time is up fails).
TEST_F(PlayCommandTest, TheJourneyAutopilotTakesTheNextOpenLevelFromTheMenusEachTime) {
    const PlayRun run = Play({"--autopilot", "--levels", "3", "--seed", "1", "--seconds", "900"});
    // The rest of the test reads this run's output and save data, so a failed run ends the test
    // here.
    ASSERT_EQ(run.status, 0) << run.err;
    // Group 1 is the level and group 2 the coins. The time left must look like 01:23, but its
    // value is not checked.
    const std::regex line(R"(Autopilot: level (\d+) won, \d\d:\d\d left, (\d+) coins\n)");
    std::vector<int> levels;
    std::vector<int> coins;
    for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), line);
         it != std::sregex_iterator(); ++it) {
        levels.push_back(std::stoi((*it)[1]));
        coins.push_back(std::stoi((*it)[2]));
    }
    // Comparing the whole list also catches a level that was played twice or out of order.
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3})) << run.out;
    // Stops the test before coins[2] is read from a shorter vector.
    ASSERT_EQ(coins.size(), 3u);
    // The coins printed are a running total, so each win has to raise the number.
    EXPECT_TRUE(coins[0] > 0 && coins[0] < coins[1] && coins[1] < coins[2]) << run.out;

    // A second process on the same data folder shows that the progress reached the disk: with
    // levels 1 to 3 won, the save holds Level 4 and the last total printed.
    const PlayRun next = Play({"--seed", "1"}, fmt::format("wait-scene MainMenu 10\n"
                                                           "expect-save Level 4\n"
                                                           "expect-save Coins {0}\n",
                                                           coins[2]));
    EXPECT_EQ(next.status, 0) << next.err;
}

// Started past the splash, the fader has faded in before the level's brief pauses the game.
TEST_F(PlayCommandTest, AStartInALevelTakesClicksOnceItIsUp) {
    // It is not enough that the click line holds: the brief must be gone a second later, which
    // shows that the button acted on it.
    const PlayRun run = Play({"--scene", "GamePlay", "--level", "2", "--seed", "1"},
                             "wait-scene GamePlay 5\nwait 1\n"
                             "click GamePlay/Canvas/LevelBrief/PlayButton\nwait 1\n"
                             "expect-inactive GamePlay/Canvas/LevelBrief\n");
    EXPECT_EQ(run.status, 0) << run.err;
}

// Started past the splash, a level has the sound the journey gives it: the gameplay music and
// the cues.
TEST_F(PlayCommandTest, AStartInALevelPlaysTheGameplayMusicAndCues) {
    // The music is checked under the brief and again three seconds after the click, so closing the
    // brief must not silence it. The button's cue is checked with no wait in between, as it may be
    // over soon after.
    const PlayRun run = Play({"--scene", "GamePlay", "--level", "1", "--seed", "1"},
                             "wait-scene GamePlay 5\nwait 1\n"
                             "expect-sound Audio/GamePlayMusic\n"
                             "click GamePlay/Canvas/LevelBrief/PlayButton\n"
                             "expect-sound Audio/ButtonPress\nwait 3\n"
                             "expect-sound Audio/GamePlayMusic\n");
    EXPECT_EQ(run.status, 0) << run.err;
}

// The script hands the level to the autopilot until it ends: a win holds, no win in time fails.
TEST_F(PlayCommandTest, TheAutopilotLinePlaysTheLevelToItsEnd) {
    const std::vector<std::string> level1{"--scene", "GamePlay", "--level", "1", "--seed", "1"};
    PlayRun run = Play(level1,
                       "wait-scene GamePlay 5\nwait 1\nautopilot 60\n"
                       "expect-active GamePlay/Canvas/LevelComplete\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Autopilot: level 1 won"));
    run = Play(level1, "wait-scene GamePlay 5\nautopilot 0.5\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err,
                HasSubstr("script line 2: autopilot: the autopilot won no level in 0.5 s"));
}

// A level whose time runs out is lost once, with its reason and its cue, and nothing is saved
// for it.
TEST_F(PlayCommandTest, TimeRunningOutLosesTheLevelWithItsReasonAndCue) {
    // The 160 seconds are an upper limit; the script goes on as soon as the reason panel is
    // active, and checks the cue at that moment. The five seconds that follow leave time for the
    // LevelFailed panel. Level 1 and Coins 0 are what a new data folder starts with, so they show
    // that the loss saved no progress.
    const PlayRun run = Play({"--scene", "GamePlay", "--level", "2", "--seed", "1"},
                             "wait-scene GamePlay 5\nwait 1\n"
                             "click GamePlay/Canvas/LevelBrief/PlayButton\n"
                             "wait-for GamePlay/Canvas/ReasonPanel 160\n"
                             "expect-sound Audio/LevelFailed\nwait 5\n"
                             "expect-active GamePlay/Canvas/LevelFailed\n"
                             "expect-inactive GamePlay/Canvas/LevelComplete\n"
                             "expect-text GamePlay/Canvas/ReasonPanel/ReasonText \"Time is up !\"\n"
                             "expect-text GamePlay/Canvas/GameTimer/TimerText 00:00\n"
                             "expect-save Level 1\nexpect-save Coins 0\n"
                             "expect-no-log \"Reward #\"\n");
    EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace

namespace {

// Counts overlapping matches too, as the search goes on one character after each hit: "aa" is
// found twice in "aaa". An empty part would match at each position, giving text.size() + 1.
size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Against the local back end on the sandbox networks: `ads` prints the debugger's snapshot of
// the started layer, and --ads-report prints it once more at exit.
TEST_F(PlayCommandTest, AdsPrintsTheMediationSnapshotAndAdsReportPrintsItAtExit) {
    std::filesystem::create_directories(folder_.Path() / "backend");
    testing_support::RunningBackend backend(
        backend_test::CopySampleData(folder_.Path() / "backend"), folder_.Path() / "backend.txt");
    ASSERT_TRUE(backend.Ready());
    // The sandbox settings must be in place before the game starts, so the test makes the data
    // folder itself.
    std::filesystem::create_directories(folder_.Path() / "data");
    std::ofstream(folder_.Path() / "data" / "sandbox-ads.json")
        << R"({"admob": {"show": {"closeAfter": 0.5}}})";
    // The back end is a separate process that answers in real time, so the game has to keep the
    // same pace; otherwise the 30 seconds of wait-log could pass before the banner is loaded.
    const PlayRun run =
        Play({"--backend", backend.BaseURL(), "--clock", "real", "--seed", "1", "--ads-report"},
             "wait-log \"[AdLoaded] : [Banner]\" 30\nads\nquit\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(CountOf(run.out, "Initialized: True\n"), 2u) << run.out;
    for (const char* line :
         {"  ADMOB: started, 1 attempt(s)\n", "  LEVELPLAY_PRIMARY: started, 1 attempt(s)\n",
          "  LEVELPLAY_SECONDARY: started, 1 attempt(s)\n",
          "  Banner: priority [LEVELPLAY_PRIMARY, LEVELPLAY_SECONDARY], loaded "
          "[LEVELPLAY_PRIMARY]\n",
          "Network retry pending: False\n"}) {
        // A count of exactly two means that the printed state is the same at the ads line and at
        // exit, and that nothing prints it a third time.
        EXPECT_EQ(CountOf(run.out, line), 2u) << line << run.out;
    }
    EXPECT_THAT(run.out, HasSubstr("Last hub events: "));
}

}  // namespace
