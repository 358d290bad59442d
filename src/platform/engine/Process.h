#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/FrameStages.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {

class Preferences;
class ResourceFolder;

struct ProcessOptions {
    std::filesystem::path dataDir;       // empty: DefaultDataFolder(appFolderName)
    std::filesystem::path assetsDir;     // empty: PackagedAssetsFolder()
    std::filesystem::path resourcesDir;  // empty: "resources" in the assets folder
    std::string productName;
    std::string appFolderName;  // names the default data folder
    bool virtualClock = true;
    double virtualStep = 1.0 / 60.0;
    bool frameCap = true;  // the real clock waits out the target frame rate; false: it never waits
    bool consoleLog = true;
    bool fileLog = true;
    std::string version = LASSO_VERSION;
    uint64_t seed = 1;  // of the process's random source

    // A process on `dataDir` that writes its log nowhere (tools, tests, benchmarks).
    static ProcessOptions Quiet(std::filesystem::path dataDir) {
        ProcessOptions options;
        options.dataDir = std::move(dataDir);
        options.consoleLog = false;
        options.fileLog = false;
        return options;
    }
};

// One run of the application: clock, log, data folder, preferences, scenes, objects, routines and
// the state of every process-wide service, kept in typed slots created on first use.
class Process {
public:
    explicit Process(ProcessOptions options = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    static Process& Current();
    static bool Exists();

    // The process-wide instance of T, default-constructed on first use, destroyed with the process
    // in reverse order of creation.
    template <class T>
    T& State();

    void Frame();
    void RunFrames(int count);
    // Frames until Application::Quit.
    void Run();
    // Hooks of the frame's stages; see FrameStages.
    FrameStages& Stages() { return stages_; }

    // While any hold is on, the game stands still as an app does under a phone's full-screen
    // ad: a frame reads input (platform answers included), renders and makes destroys take
    // effect, nothing else. Game time stops; real time goes on.
    void SuspendGame() { ++gameHolds_; }
    void ResumeGame();
    bool GameSuspended() const { return gameHolds_ > 0; }

    Clock& GetClock() { return *clock_; }
    TimeState& TimeNow() { return time_; }
    Log& GetLog() { return log_; }
    World& GetWorld() { return world_; }
    SceneManager& Scenes() { return *scenes_; }
    RoutineScheduler& Routines() { return routines_; }
    ApplicationState& App() { return app_; }
    Preferences& Prefs() { return *prefs_; }
    const ResourceFolder& Resources() const { return *resources_; }
    const std::filesystem::path& DataFolder() const { return dataDir_; }
    // The packaged assets: "resources" and "ProjectSettings" lie in it.
    const std::filesystem::path& AssetsFolder() const { return assetsDir_; }
    const ProcessOptions& Options() const { return options_; }

    void OnTargetFrameRateChanged();
    // True while Frame() runs; work started between frames belongs to the next one.
    bool InFrame() const { return inFrame_; }
    // The frame that work asked for now belongs to: the running one, or between frames the one
    // before the next, so waits for "a later frame" end in the next one either way.
    int64_t FrameOfWork() const { return inFrame_ ? time_.frameCount : time_.frameCount - 1; }

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot : SlotBase {
        T value;
    };

    void RunFixedSteps();
    void AdvanceClock();
    template <class Step>
    void RunUnlessSuspended(Step step) {
        if (!GameSuspended()) {
            step();
        }
    }

    ProcessOptions options_;
    std::filesystem::path dataDir_;
    std::filesystem::path assetsDir_;
    Log log_;
    ApplicationState app_;
    std::unique_ptr<Clock> clock_;
    TimeState time_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<ResourceFolder> resources_;
    RoutineScheduler routines_;
    World world_;
    std::unique_ptr<SceneManager> scenes_;
    FrameStages stages_;
    std::vector<std::unique_ptr<SlotBase>> slots_;
    std::unordered_map<std::type_index, SlotBase*> slotIndex_;
    bool inFrame_ = false;
    int gameHolds_ = 0;
    uint64_t serial_;  // unique to this process among all processes; 0 while its slots go
};

template <class T>
T& Process::State() {
    // The last slot found for T, remembered with the serial of its process: lookups on hot paths
    // skip the map, and a later process at the same address never reads a stale slot.
    static uint64_t cachedSerial = 0;
    static Slot<T>* cached = nullptr;
    if (cachedSerial == serial_ && serial_ != 0) {
        return cached->value;
    }
    auto found = slotIndex_.find(std::type_index(typeid(T)));
    Slot<T>* raw = nullptr;
    if (found != slotIndex_.end()) {
        raw = static_cast<Slot<T>*>(found->second);
    } else {
        auto slot = std::make_unique<Slot<T>>();  // T's constructor may create other slots
        raw = slot.get();
        slots_.push_back(std::move(slot));
        slotIndex_[std::type_index(typeid(T))] = raw;
    }
    cachedSerial = serial_;
    cached = raw;
    return raw->value;
}

}  // namespace engine
