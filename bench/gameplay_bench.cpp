// A frame of level 10 as it is played: its animals wandering, fleeing and charging the rider,
// then the same level with extra animals of its kinds spread over its field.

#include <benchmark/benchmark.h>

#include <string>

#include "framework/session/GameManager.h"
#include "game/AnimalBuilder.h"
#include "game/ContentRecords.h"
#include "game/GamePlayScene.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Random.h"
#include "platform/io/TemporaryFolder.h"
#include "platform/ui/UiDriver.h"

namespace {

// A real scene is loaded and started through its interface, then its frames are timed. PlayedLevel
// does all the preparation in its constructor, and the order matters: session values are set
// before the scene loads, a frame runs before the button is clicked, and extra animals join before
// the warm-up. The timed loop then calls only Frame().
constexpr int kLevel = 10;
constexpr int kWarmUpFrames = 60;

struct PlayedLevel {
    engine::TemporaryFolder folder{"gameplay-bench"};
    engine::Process process{engine::ProcessOptions::Quiet(folder.Path())};

    explicit PlayedLevel(int extraAnimals) {
        lasso::RegisterGamePlayScene();
        auto& session = quillon::lumen::GameManager::Instance();
        session.CurrentLevel = kLevel;
        session.SessionStartScene = quillon::lumen::Scenes::LevelSelection;
        process.Scenes().LoadScene("GamePlay");
        process.RunFrames(1);
        engine::UiDriver::Click("GamePlay/Canvas/LevelBrief/PlayButton");
        AddAnimals(extraAnimals);
        process.RunFrames(kWarmUpFrames);
    }

    // Copies of the level's animals, each at a random spot of its field.
    static void AddAnimals(int count) {
        // This path and the record path below spell out level 10 and do not follow kLevel, so
        // change them together.
        engine::GameObject* animals = engine::FindObject("GamePlay/Levels/Level10/Animals");
        const auto level = lasso::LoadContent<lasso::LevelRecord>("Levels/Level10");
        const auto kinds = lasso::LoadContent<lasso::AnimalKindList>(lasso::kAnimalKindsPath);
        // Without the parent object, either record or any spawn to copy, nothing is added. The
        // empty check also protects the modulo below from a zero divisor.
        if (animals == nullptr || !level || !kinds || level->Animals.empty()) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            // Cycles through the level's spawns: with 3 of them, five extras use 0, 1, 2, 0, 1. It
            // is a copy, so the new position leaves the loaded record unchanged.
            lasso::AnimalSpawnRecord spawn = level->Animals[i % level->Animals.size()];
            const float halfX = level->Ground.x * 0.45f;
            const float halfZ = level->Ground.z * 0.45f;
            spawn.Position = {engine::Random::Range(-halfX, halfX), 0,
                              engine::Random::Range(-halfZ, halfZ)};
            for (const lasso::AnimalKindRecord& kind : kinds->Kinds) {
                // Pairs the spawn with its kind's record; a kind that is not listed builds
                // nothing.
                if (kind.Kind == spawn.Kind) {
                    lasso::BuildAnimal(*animals, kind, spawn);
                }
            }
        }
    }
};

void BM_LevelTenFrame(benchmark::State& state) {
    // Built outside the timed loop, so loading and warm-up are not counted.
    PlayedLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        level.process.Frame();
    }
    state.counters["extra animals"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LevelTenFrame)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
