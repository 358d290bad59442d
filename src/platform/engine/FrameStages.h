#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The stages of a frame, in the order they run. The process does its own work for a stage first
// (Start calls, Update, routines, …), then the hooks that modules registered into it.
enum class FrameStage {
    Input,            // input devices and on-screen buttons are read
    SceneActivation,  // a pending scene replaces the active one
    Start,            // Start of new components
    FixedStep,        // zero or more fixed steps of game time (collision, triggers)
    Update,           // Update of every component
    Routines,         // routines whose wait is over
    Navigation,       // the crowd moves its agents and writes their transforms
    Animation,        // animators advance and fire their events
    LateUpdate,       // LateUpdate of every component
    Render,           // the window draws (nothing headless)
    EndOfFrame,       // end-of-frame routines
    Destroy,          // deferred destroys take effect
};
inline constexpr int kFrameStageCount = static_cast<int>(FrameStage::Destroy) + 1;

std::string_view ToString(FrameStage stage);

struct StageHookId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Hooks of every stage. Within a stage hooks run by ascending `order`, equal orders in the order
// they were added. A hook may add or remove hooks while a stage runs: an added hook waits for the
// stage's next run, a removed one is not called again.
class FrameStages {
public:
    StageHookId Add(FrameStage stage, int order, std::string name, std::function<void()> hook);
    void Remove(StageHookId id);
    void Run(FrameStage stage);
    // The names of a stage's hooks in the order they run.
    std::vector<std::string> Names(FrameStage stage) const;

private:
    struct Hook {
        uint64_t id;
        int order;
        std::string name;
        std::function<void()> call;
    };
    std::vector<Hook> stages_[kFrameStageCount];
    uint64_t nextId_ = 1;
};

}  // namespace engine
