// The frame loop's own cost: components updated, routines resumed, events raised, records read.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/save/SaveData.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/io/Record.h"
#include "platform/io/TemporaryFolder.h"

namespace {

// Each benchmark fills its scene or record before the timed loop, then repeats one operation: a
// process frame, an event raise or a record read. Spinner and Waiter are the loads for the frame
// benchmarks, one doing a tiny Update and the other holding suspended routines. Reported items are
// iterations times the argument, so the rates are per component, routine or handler and can be
// compared across sizes.
class Spinner : public engine::Component {
public:
    float angle = 0;

protected:
    void Update() override { angle += static_cast<float>(engine::Time::deltaTime()); }
};

class Waiter : public engine::Component {
public:
    int resumed = 0;
    // Never finishes: each call makes a separate coroutine that suspends until the next frame, and
    // all those started on one Waiter add to the same counter.
    engine::Routine EveryFrame() {
        for (;;) {
            co_await engine::NextFrame{};
            ++resumed;
        }
    }
};

// A headless process on a scratch folder, logging nowhere.
struct BenchProcess {
    // Must come before the process, which takes its path; destruction in reverse order ends the
    // process while the folder still exists.
    engine::TemporaryFolder folder{"engine-bench"};
    engine::Process process{engine::ProcessOptions::Quiet(folder.Path())};
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    BenchProcess bench;
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject::Create("Spinner" + std::to_string(i)).AddComponent<Spinner>();
    }
    for (auto _ : state) {
        bench.process.Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    BenchProcess bench;
    // One component carries all the routines, so raising the argument adds resumptions without
    // adding objects.
    auto& waiter = engine::GameObject::Create("Waiter").AddComponent<Waiter>();
    for (int i = 0; i < state.range(0); ++i) {
        waiter.StartRoutine(waiter.EveryFrame());
    }
    for (auto _ : state) {
        bench.process.Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(100)->Arg(1000);

void BM_EventRaise(benchmark::State& state) {
    BenchProcess bench;
    // Declared after bench, so the event is destroyed before the process.
    engine::Event<int> event;
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto& owner = engine::GameObject::Create("Owner").AddComponent<engine::Component>();
        // Each handler adds the raised 1 to the shared sum, so one raise with 100 subscribers adds
        // 100.
        event.Subscribe(&owner, [&sum](int value) { sum += value; });
    }
    for (auto _ : state) {
        event.Raise(1);
    }
    // Makes the sum count as used, so the handlers' additions cannot be dropped as dead code.
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(10)->Arg(100);

void BM_ReadSaveRecord(benchmark::State& state) {
    quillon::lumen::SaveData record(
        24, 15230, 310,
        std::vector<quillon::lumen::PlayerData>(12, quillon::lumen::PlayerData(true)), 3, 1);
    const std::string text = engine::WriteRecordText(record);
    for (auto _ : state) {
        // A fresh record for each read, so its construction is part of the measured time.
        quillon::lumen::SaveData read;
        benchmark::DoNotOptimize(engine::ReadRecordText(text, read));
    }
    // Gives throughput in bytes of record text, which is written once before the loop.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadSaveRecord);

}  // namespace

BENCHMARK_MAIN();
