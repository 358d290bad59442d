/*
 * Runs the play command from its arguments to an exit code. The command line and the script are
 * read first, so a mistake in either ends the command before a process exists. Play() then builds
 * the process, attaches the script runner and perhaps a window, registers the scenes, fills in the
 * session and loads the starting scene. Drive() hands the frames to the autopilot or to the script
 * runner. Setup problems give kScriptUnusable, while a failed script line or autopilot run gives
 * kScriptLineFailed.
 */
#include "app/play/PlayCommand.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/ProductOptions.h"
#include "app/play/Autopilot.h"
#include "app/play/PlayWindowOptions.h"
#include "app/play/ScriptReader.h"
#include "app/play/ScriptRunner.h"
#include "framework/scenes/FadeSystem.h"
#include "framework/session/GameManager.h"
#include "framework/settings/LUMSettings.h"
#include "mediation/MediationReport.h"
#include "platform/engine/Process.h"
#include "platform/ui/Canvas.h"

namespace lasso::play {

namespace {

constexpr std::string_view kPrefix = "lasso-ranch play";

// The optional fields tell a flag that was not given from one given with its default value:
// SetUpSession() and Play() act on that difference.
struct PlayOptions {
    bool headless = false;
    std::string script;
    std::string scene;
    std::string dataDir;
    std::string assetsDir;
    std::string backend;
    std::optional<uint64_t> seed;
    std::string clock;  // empty: real in a window, virtual headless
    std::string frameCap = "on";
    std::optional<double> seconds;
    PlayWindowOptions window;
    std::optional<int> level;
    std::string mode = "level";
    std::optional<int> player;
    bool autopilot = false;
    int levels = 1;
    bool adsReport = false;
};

// Without --seconds the autopilot still stops: no level lasts this long.
constexpr double kAutopilotTimeLimit = 3600;

// The parser writes through references into options, so both live in one object that has to stay
// in place from construction until parsing is over.
struct PlayCommandLine {
    CLI::App app{
        "Runs the game in a window when a display is there, else (or with --headless) on the "
        "virtual clock, until the script ends, --seconds pass or the game quits.",
        "lasso-ranch play"};
    PlayOptions options;

    PlayCommandLine() {
        app.add_flag("--headless", options.headless, "no window, even with a display");
        app.add_option("--script", options.script, "a script to drive the game, line by line");
        app.add_option("--scene", options.scene, "the scene to start in");
        app.add_option("--data-dir", options.dataDir, "the player's data folder");
        app.add_option("--assets", options.assetsDir, "the packaged assets folder");
        app.add_option("--backend", options.backend, "the back end's base address");
        app.add_option("--seed", options.seed, "the seed of the random source (default: clock)");
        app.add_option("--clock", options.clock,
                       "virtual or real (default: real in a window, virtual headless)")
            ->check(CLI::IsMember({"virtual", "real"}));
        app.add_option("--frame-cap", options.frameCap,
                       "on (default) or off: real-clock frames wait for the game's target frame "
                       "rate, or run as fast as they can (frame-time benchmarks)")
            ->check(CLI::IsMember({"on", "off"}));
        // Zero is accepted and is still a limit, unlike leaving the flag out.
        app.add_option("--seconds", options.seconds, "stop after this much unscaled time")
            ->check(CLI::NonNegativeNumber);
        options.window.AddTo(app);
        app.add_option("--level", options.level, "the level to play, from 1")
            ->check(CLI::PositiveNumber);
        app.add_option("--mode", options.mode, "level (default) or survival")
            ->check(CLI::IsMember({"level", "survival"}));
        app.add_option("--player", options.player, "the rider, from 1")->check(CLI::PositiveNumber);
        app.add_flag("--autopilot", options.autopilot, "play through input only, as a person");
        app.add_flag("--ads-report", options.adsReport,
                     "print the mediation debugger's report at exit");
        app.add_option("--levels", options.levels, "levels the autopilot plays on (default 1)")
            ->check(CLI::PositiveNumber);
    }
};

// The session as the menus leave it: the level picked on level selection (survival from the
// main menu), the rider picked on player selection.
void SetUpSession(const PlayOptions& play) {
    // Without any of these flags the session keeps its own defaults. One flag is enough to set all
    // the fields: "--level 3" also sets rider 1, and "--mode survival" also sets level 1 and rider
    // 1.
    if (!play.level && !play.player && play.mode == "level") {
        return;
    }
    using quillon::lumen::GameMode;
    using quillon::lumen::Scenes;
    auto& session = quillon::lumen::GameManager::Instance();
    const bool survival = play.mode == "survival";
    session.CurrentGameMode = survival ? GameMode::SurvivalMode : GameMode::LevelMode;
    session.CurrentLevel = play.level.value_or(1);
    session.CurrentPlayer = play.player.value_or(1);
    // A given rider decides first, so "--mode survival --player 2" starts from PlayerSelection,
    // not MainMenu.
    session.SessionStartScene = play.player ? Scenes::PlayerSelection
                                : survival  ? Scenes::MainMenu
                                            : Scenes::LevelSelection;
}

uint64_t SeedFromClock() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

engine::ProcessOptions MakeProcessOptions(const PlayOptions& play, bool windowed) {
    engine::ProcessOptions options = ProductOptions();
    options.dataDir = play.dataDir;
    options.assetsDir = play.assetsDir;
    // An explicit --clock wins over the window: "--clock virtual" keeps virtual time even in a
    // window, while no flag gives virtual time exactly when there is no window.
    options.virtualClock = play.clock.empty() ? !windowed : play.clock == "virtual";
    options.frameCap = play.frameCap == "on";
    options.seed = play.seed.value_or(SeedFromClock());
    return options;
}

std::string SceneList(const std::vector<std::string>& names) {
    return names.empty() ? "none yet" : fmt::format("{0}", fmt::join(names, ", "));
}

// A run that starts past the splash opens the session where the splash would, with what the
// splash leaves behind (the sound), and lets the fader's fade-in end at the time scale the
// splash has (a level pauses the game at its brief).
void OpenSessionAsTheSplashWould(engine::Process& process, const GameScenes& scenes) {
    // Bounds the wait below, so a fader that never stops blocking raycasts cannot hold up the
    // start for good.
    constexpr int kMostFrames = 600;
    quillon::lumen::GameManager::Instance();
    if (scenes.openSessionPastFirstScene) {
        scenes.openSessionPastFirstScene();
    }
    const auto* fader = engine::FindObjectOfType<quillon::lumen::FadeSystem>();
    // A missing fader or canvas group ends the wait at once. The condition is read again before
    // each frame, so the loop stops as soon as the fader lets input through.
    for (int frame = 0; frame < kMostFrames && fader != nullptr && fader->fadeCanvasGroup &&
                        fader->fadeCanvasGroup->blocksRaycasts;
         ++frame) {
        process.Frame();
    }
}

// Loads the scene the run starts in; the problem, if the scene is not in this build.
std::string StartScene(engine::Process& process, const PlayOptions& play, const GameScenes& scenes,
                       std::ostream& out) {
    const std::vector<std::string> names = process.Scenes().RegisteredNames();
    const std::string& first = play.scene.empty() ? scenes.firstScene : play.scene;
    if (names.empty() || first.empty()) {
        out << fmt::format("Scenes in this build: {0}\n", SceneList(names));
    }
    // Having no scene to start is not a problem: the empty answer means success, and the run goes
    // on without loading one.
    if (first.empty()) {
        return "";
    }
    if (!process.Scenes().IsRegistered(first)) {
        return fmt::format("no scene \"{0}\" in this build (scenes: {1})", first, SceneList(names));
    }
    // The fade has to run out before LoadScene() below, because the loaded scene may change the
    // time scale the fade depends on. Starting in the first scene itself skips this.
    if (first != scenes.firstScene) {
        OpenSessionAsTheSplashWould(process, scenes);
    }
    process.Scenes().LoadScene(first);
    return "";
}

// Plays the script, the autopilot or the open run to its end; the exit code.
int Drive(engine::Process& process, const PlayOptions& play, ScriptRunner& runner,
          const Script& script, std::ostream& out, std::ostream& err) {
    // The autopilot takes precedence over a script: the script has been read and checked by now,
    // but its lines are not run.
    if (play.autopilot) {
        // Started in a level it plays on there; otherwise it goes through the menus.
        const AutopilotRoute route =
            play.scene == "GamePlay" ? AutopilotRoute::InPlay : AutopilotRoute::ThroughMenus;
        Autopilot autopilot(process, play.levels, route, out);
        // The runner has been attached to the log since before the scene loaded, but no script
        // line will look at what it gathered on this path.
        runner.DropLog();
        return autopilot.Run(play.seconds.value_or(kAutopilotTimeLimit)) ? kScriptHeld
                                                                         : kScriptLineFailed;
    }
    const ScriptOutcome outcome = runner.Run(script.lines);
    if (outcome.end == ScriptOutcome::End::Failed) {
        err << outcome.failure << '\n';
        return kScriptLineFailed;
    }
    // Only a run without a script goes on after its (empty) list of lines, and only when there are
    // scenes to show. With a script, its last line ends the run.
    const bool runOn = play.script.empty() && !process.Scenes().RegisteredNames().empty();
    if (outcome.end == ScriptOutcome::End::Finished && runOn) {
        runner.RunOn();
    }
    return kScriptHeld;
}

int Play(const PlayOptions& play, const Script& script, const GameScenes& scenes,
         const OpenPlayWindow& openWindow, std::ostream& out, std::ostream& err) {
    // The display is asked for only when a window can be opened and --headless was not given.
    const bool windowed = openWindow && !play.headless && DisplayAvailable();
    // The declaration order matters: the runner refers to the process, and the window is made from
    // it, so both must be destroyed before it. Locals go in reverse order, the window first.
    engine::Process process(MakeProcessOptions(play, windowed));
    ScriptRunner runner(process, out);  // from here on, every log line is seen by the script
    std::unique_ptr<PlayWindow> window;
    if (windowed) {
        std::string problem;
        window = openWindow(process, play.window.Request(), problem);
        if (window == nullptr) {
            err << fmt::format("{0}: no window: {1}\n", kPrefix, problem);
            return kScriptUnusable;
        }
        runner.SetWindow(window.get());
    }
    // Logged after the runner is attached, so a script sees it too. Passing the number back with
    // --seed repeats the same random source.
    process.GetLog().Info(fmt::format("Random seed: {0}", process.Options().seed));
    if (!play.backend.empty()) {
        quillon::lumen::LUMSettings::Instance().BackendURL = play.backend;
    }
    // Registration comes before StartScene(), which looks the starting scene up among the
    // registered names and refuses one that is not there.
    if (scenes.registerScenes) {
        scenes.registerScenes(process.Scenes());
    }
    // The picks must be in the session before the starting scene loads, since a level started
    // directly has no menu before it to make them.
    SetUpSession(play);
    if (const std::string problem = StartScene(process, play, scenes, out); !problem.empty()) {
        err << fmt::format("{0}: {1}\n", kPrefix, problem);
        return kScriptUnusable;
    }
    // This limit governs the runner only. The autopilot gets the same seconds from Drive(), or its
    // own fallback limit when none are given.
    if (play.seconds) {
        runner.SetTimeLimit(*play.seconds);
    }
    const int code = Drive(process, play, runner, script, out, err);
    // Written whatever the exit code is, so a failed run still reports, and while the process is
    // still alive.
    if (play.adsReport) {
        out << quillon::adweave::MediationReportText();
    }
    return code;
}

// The script named on the command line (none: an empty one), or why it cannot run.
std::optional<Script> LoadScript(const std::string& path, std::ostream& err) {
    // An empty script is a valid result, distinct from nullopt, which means the reason has already
    // been written to err.
    if (path.empty()) {
        return Script{};
    }
    std::string problem;
    const std::optional<std::string> text = ReadInputFile(path, problem);
    if (!text) {
        err << fmt::format("{0}: {1}\n", kPrefix, problem);
        return std::nullopt;
    }
    Script script = ReadScript(*text);
    if (script.error) {
        err << fmt::format("{0}: script line {1}: {2}\n", kPrefix, script.error->line,
                           script.error->reason);
        return std::nullopt;
    }
    return script;
}

}  // namespace

int RunPlayCommand(std::span<const std::string> args, const GameScenes& scenes, std::ostream& out,
                   std::ostream& err, const OpenPlayWindow& openWindow) {
    PlayCommandLine line;
    // A value here means the command line has already settled the outcome, and it becomes the exit
    // code without anything being run.
    if (const std::optional<int> status = ParseCommandLine(line.app, args, kPrefix, out, err)) {
        return *status;
    }
    const std::optional<Script> script = LoadScript(line.options.script, err);
    if (!script) {
        return kScriptUnusable;
    }
    try {  // the process throws when it cannot be made
        return Play(line.options, *script, scenes, openWindow, out, err);
    } catch (const std::exception& e) {
        // Exceptions from the run itself also end here, after the window, runner and process have
        // been destroyed by unwinding.
        err << fmt::format("{0}: {1}\n", kPrefix, e.what());
        return kScriptUnusable;
    }
}

}  // namespace lasso::play
