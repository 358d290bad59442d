/*
 * Sets up, runs and tears down the single engine process that the rest of the engine reaches
 * through Process::Current(). Frame drives input, scene activation, starts, fixed steps, updates,
 * routines, rendering and destroys in a fixed order, then advances the clock, so the time measured
 * at the end of one frame is what the next one sees. The destructor unloads scenes and stops
 * routines before saving preferences and releasing the typed slots.
 */
#include "platform/engine/Process.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/io/AssetsFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/ResourceFolder.h"

namespace engine {

namespace {

Process* current = nullptr;
// Raised for each constructed process and never reset, so the slot cache in State() can tell
// processes apart.
uint64_t lastSerial = 0;

constexpr const char* kPreferencesFile = "preferences.json";
constexpr const char* kLogFile = "player.log";

std::unique_ptr<Clock> MakeClock(const ProcessOptions& options, int targetFrameRate) {
    if (options.virtualClock) {
        return std::make_unique<VirtualClock>(options.virtualStep);
    }
    return std::make_unique<RealClock>(options.frameCap ? targetFrameRate : 0);
}

}  // namespace

Process::Process(ProcessOptions options) : options_(std::move(options)), serial_(++lastSerial) {
    if (current != nullptr) {
        throw std::logic_error("only one engine::Process may exist at a time");
    }
    if (options_.dataDir.empty() && options_.appFolderName.empty()) {
        throw std::invalid_argument("a process needs a data folder or an app folder name");
    }
    // Set before the members are built, so code they run can already call Current().
    current = this;
    dataDir_ =
        options_.dataDir.empty() ? DefaultDataFolder(options_.appFolderName) : options_.dataDir;
    assetsDir_ = options_.assetsDir.empty() ? PackagedAssetsFolder() : options_.assetsDir;
    std::string folderError;
    bool haveFolder = EnsureFolder(dataDir_, &folderError);
    if (options_.consoleLog) {
        log_.AddSink<ConsoleSink>();
    }
    if (options_.fileLog && haveFolder) {
        log_.AddSink<FileSink>((dataDir_ / kLogFile).string());
    }
    // Reported only after the sinks are added, or the message would reach none of them.
    if (!haveFolder) {
        log_.Error("Data folder unavailable: " + folderError);
    }
    app_.version = options_.version;
    app_.productName = options_.productName;
    app_.dataPath = dataDir_.string();
    clock_ = MakeClock(options_, app_.targetFrameRate);
    prefs_ = std::make_unique<Preferences>(dataDir_ / kPreferencesFile);
    if (!prefs_->LastError().empty()) {
        log_.Error(fmt::format("Preferences: {0}", prefs_->LastError()));
    }
    resources_ = std::make_unique<ResourceFolder>(
        options_.resourcesDir.empty() ? assetsDir_ / "resources" : options_.resourcesDir);
    scenes_ = std::make_unique<SceneManager>();
}

Process::~Process() {
    app_.quitting = true;
    scenes_->UnloadEverything();
    routines_.StopEverything();
    // Saved after scenes and routines have ended, so preferences changed during their teardown are
    // included.
    if (!prefs_->Save()) {
        log_.Error(fmt::format("Preferences could not be saved: {0}", prefs_->LastError()));
    }
    serial_ = 0;  // slots go one by one: every lookup from here on goes through the index
    while (!slots_.empty()) {
        std::unique_ptr<SlotBase> last = std::move(slots_.back());
        slots_.pop_back();
        // The local pointer keeps the slot alive until its index entry is gone; its destructor
        // then runs at the end of this pass and can still look up older slots.
        std::erase_if(slotIndex_, [&](const auto& entry) { return entry.second == last.get(); });
    }
    // Cleared after the slots, whose destructors may call Current().
    current = nullptr;
}

Process& Process::Current() {
    if (current == nullptr) {
        throw std::logic_error("no engine::Process is running");
    }
    return *current;
}

bool Process::Exists() {
    return current != nullptr;
}

void Process::Frame() {
    struct FrameScope {
        bool& inFrame;
        explicit FrameScope(bool& flag) : inFrame(flag) { inFrame = true; }
        // Runs on exceptions too, so InFrame() doesn't stay true after a step throws.
        ~FrameScope() { inFrame = false; }
    };
    {
        FrameScope scope(inFrame_);
        stages_.Run(FrameStage::Input);
        // The hold is tested anew for each step, so a SuspendGame() call in one step already skips
        // the later ones in the same frame.
        RunUnlessSuspended([this] {
            scenes_->ActivatePending();
            stages_.Run(FrameStage::SceneActivation);
        });
        RunUnlessSuspended([this] {
            world_.RunStarts();
            stages_.Run(FrameStage::Start);
        });
        RunUnlessSuspended([this] { RunFixedSteps(); });
        RunUnlessSuspended([this] {
            world_.RunUpdates();
            stages_.Run(FrameStage::Update);
        });
        RunUnlessSuspended([this] {
            routines_.Step(RoutineScheduler::Phase::Normal);
            stages_.Run(FrameStage::Routines);
        });
        RunUnlessSuspended([this] {
            stages_.Run(FrameStage::Navigation);
            stages_.Run(FrameStage::Animation);
        });
        RunUnlessSuspended([this] {
            world_.RunLateUpdates();
            stages_.Run(FrameStage::LateUpdate);
        });
        stages_.Run(FrameStage::Render);
        RunUnlessSuspended([this] {
            routines_.Step(RoutineScheduler::Phase::EndOfFrame);
            stages_.Run(FrameStage::EndOfFrame);
        });
        // Outside the hold check: queued destroys take effect even while the game is suspended.
        world_.FlushDestroys();
        stages_.Run(FrameStage::Destroy);
    }
    AdvanceClock();
}

void Process::RunFixedSteps() {
    // Game time since the last frame is paid out in whole fixed steps; a long frame runs at most
    // maxFixedSteps of them and drops the rest, so a stall never snowballs.
    time_.fixedAccumulator += time_.deltaTime;
    int steps = 0;
    // The tolerance lets a step run when rounding leaves the sum a hair short. With a fixed step
    // of 0.02, a delta of 0.05 runs two steps and carries 0.01 over.
    while (time_.fixedAccumulator + kTimeTolerance >= time_.fixedDeltaTime &&
           steps < time_.maxFixedSteps) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        ++steps;
        time_.inFixedStep = true;
        stages_.Run(FrameStage::FixedStep);
        time_.inFixedStep = false;
    }
    // With a limit of 5 and steps of 0.02, a delta of 1.0 pays out 0.1 and drops the other 0.9. A
    // remainder below one step is kept.
    if (steps == time_.maxFixedSteps && time_.fixedAccumulator >= time_.fixedDeltaTime) {
        time_.fixedAccumulator = 0;
    }
}

void Process::ResumeGame() {
    // Holds are counted, so the game resumes when the last one ends; an extra call does nothing.
    if (gameHolds_ > 0) {
        --gameHolds_;
    }
}

void Process::AdvanceClock() {
    double delta = clock_->EndFrame();
    time_.unscaledDeltaTime = delta;
    // At a timeScale of 0.5, a delta of 0.02 gives 0.01 of game time; under a hold it gives 0,
    // while unscaledTime still grows.
    time_.deltaTime = GameSuspended() ? 0 : delta * time_.timeScale;
    time_.unscaledTime += delta;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
}

void Process::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

void Process::Run() {
    // Tested between frames, so a quit requested inside a frame lets that frame finish.
    while (!app_.quitting) {
        Frame();
    }
}

void Process::OnTargetFrameRateChanged() {
    // A virtual clock, or a real one without the frame cap, ignores the new rate.
    if (auto* real = dynamic_cast<RealClock*>(clock_.get()); real != nullptr && options_.frameCap) {
        real->SetTargetFrameRate(app_.targetFrameRate);
    }
}

}  // namespace engine
