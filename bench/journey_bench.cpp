// The journey on the virtual clock: boot to an interactive main menu (the CPU time the frames
// take; the splash's wait is frames here, not seconds), a ten-level autopilot session through the
// menus (game time per real time), and the peak resident memory of a headless level-10 run of
// the game's own executable, for one level and for 1,000.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/play/Autopilot.h"
#include "framework/scenes/FadeSystem.h"
#include "game/GameScenes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TemporaryFolder.h"
#include "platform/ui/Canvas.h"
#include "support/ProgramRun.h"

namespace {

bool MainMenuTakesClicks(engine::Process& process) {
    if (process.Scenes().ActiveScene().Name() != "MainMenu") {
        return false;
    }
    const auto* fader = engine::FindObjectOfType<quillon::lumen::FadeSystem>();
    return fader == nullptr || !fader->fadeCanvasGroup || !fader->fadeCanvasGroup->blocksRaycasts;
}

void BM_BootToInteractiveMainMenu(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        engine::TemporaryFolder folder{"journey-bench"};
        engine::ProcessOptions options = engine::ProcessOptions::Quiet(folder.Path());
        engine::Process process(options);
        lasso::RegisterGameScenes();
        process.Scenes().LoadScene(lasso::kFirstScene);
        frames = 0;
        while (!MainMenuTakesClicks(process) && frames < 10000) {
            process.Frame();
            ++frames;
        }
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["frames"] = frames;
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_BootToInteractiveMainMenu)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Ten levels from the splash, each taken from the menus, offline (the fetch fails and retries).
void BM_JourneyAutopilotTenLevels(benchmark::State& state) {
    double gameSeconds = 0;
    double realSeconds = 0;
    bool allWon = true;
    for (auto _ : state) {
        engine::TemporaryFolder folder{"journey-bench"};
        engine::ProcessOptions options = engine::ProcessOptions::Quiet(folder.Path());
        options.seed = 1;
        engine::Process process(options);
        lasso::RegisterGameScenes();
        process.Scenes().LoadScene(lasso::kFirstScene);
        std::ostringstream lines;
        lasso::play::Autopilot autopilot(process, 10, lasso::play::AutopilotRoute::ThroughMenus,
                                         lines);
        const auto start = std::chrono::steady_clock::now();
        allWon = autopilot.Run(1e9) && allWon;
        realSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += process.TimeNow().unscaledTime;
    }
    state.counters["game_s_per_real_s"] = gameSeconds / realSeconds;
    state.counters["game_s_per_session"] = gameSeconds / static_cast<double>(state.iterations());
    if (!allWon) {
        state.SkipWithError("the autopilot lost a level or did not quit");
    }
}
BENCHMARK(BM_JourneyAutopilotTenLevels)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

struct ChildRun {
    int status = -1;
    double peakRssMiB = 0;
    std::string out;
};

// `lasso-ranch ARGS...` to its end, with its stdout kept.
ChildRun RunGame(const std::vector<std::string>& args, const engine::TemporaryFolder& folder) {
    const auto out = folder.Path() / "stdout.txt";
    const testing_support::ProgramRun run =
        testing_support::RunToEnd(LASSO_RANCH_EXE, args, out, folder.Path() / "stderr.txt");
    return {run.status, static_cast<double>(run.peakResidentKiB) / 1024.0,
            engine::ReadWholeFile(out).value_or("")};
}

// The resident memory the autopilot reports every hundred levels, in MiB.
std::vector<double> SampledRssMiB(const std::string& out) {
    const std::regex sample(R"(after \d+ levels: .*RSS (\d+) KiB)");
    std::vector<double> samples;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), sample);
         it != std::sregex_iterator(); ++it) {
        samples.push_back(std::stod((*it)[1]) / 1024.0);
    }
    return samples;
}

size_t CountLost(const std::string& out) {
    size_t lost = 0;
    for (size_t at = out.find(" lost, "); at != std::string::npos;
         at = out.find(" lost, ", at + 1)) {
        ++lost;
    }
    return lost;
}

// A headless run started in level 10 that plays it `levels` times over.
void BM_HeadlessLevel10Run(benchmark::State& state) {
    const std::string levels = std::to_string(state.range(0));
    for (auto _ : state) {
        engine::TemporaryFolder folder{"journey-bench"};
        const ChildRun run =
            RunGame({"play", "--headless", "--scene", "GamePlay", "--level", "10", "--autopilot",
                     "--levels", levels, "--seconds", "1e9", "--seed", "1", "--data-dir",
                     (folder.Path() / "data").string()},
                    folder);
        if (run.status != 0 && run.status != 1) {  // 1: a level was lost, which memory allows
            state.SkipWithError("the run did not play to its end");
            return;
        }
        state.counters["peak_rss_MiB"] = run.peakRssMiB;
        state.counters["levels_lost"] = static_cast<double>(CountLost(run.out));
        if (const std::vector<double> samples = SampledRssMiB(run.out); !samples.empty()) {
            state.counters["rss_after_100_MiB"] = samples.front();
            state.counters["rss_at_end_MiB"] = samples.back();
        }
    }
}
BENCHMARK(BM_HeadlessLevel10Run)
    ->Arg(1)
    ->Arg(1000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
