// Boot of the whole game to an interactive main menu on the virtual clock: the CPU time the frames
// take (the splash's wait is frames here, not seconds), and the peak resident memory of the run.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "framework/FadeSystem.h"
#include "game/GameScenes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/io/TemporaryFolder.h"
#include "platform/ui/Canvas.h"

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

}  // namespace

BENCHMARK_MAIN();
