/*
 * Keeps a sorted list of hooks for each frame stage and runs one list on request. Remove only
 * empties a hook's callable, so it shifts no entries under a running stage; the entry itself is
 * erased when that stage next runs. Run walks a list of ids taken at its start and looks each one
 * up again just before the call.
 */
#include "platform/engine/FrameStages.h"

#include <algorithm>

namespace engine {

std::string_view ToString(FrameStage stage) {
    // Must keep the order of FrameStage, whose value is the index.
    static constexpr std::string_view kNames[kFrameStageCount] = {
        "Input",      "SceneActivation", "Start",      "FixedStep", "Update",     "Routines",
        "Navigation", "Animation",       "LateUpdate", "Render",    "EndOfFrame", "Destroy"};
    return kNames[static_cast<int>(stage)];
}

StageHookId FrameStages::Add(FrameStage stage, int order, std::string name,
                             std::function<void()> hook) {
    auto& hooks = stages_[static_cast<int>(stage)];
    // Finds the first hook with a larger order, so equals keep their order of adding: a new 0
    // among -1, 0, 5 goes before the 5.
    auto at = std::upper_bound(hooks.begin(), hooks.end(), order,
                               [](int value, const Hook& h) { return value < h.order; });
    uint64_t id = nextId_++;
    hooks.insert(at, Hook{id, order, std::move(name), std::move(hook)});
    return StageHookId{id};
}

void FrameStages::Remove(StageHookId id) {
    // An id does not tell its stage, so all are searched; the empty id 0 matches none, as ids
    // start at 1.
    for (auto& hooks : stages_) {
        for (auto& hook : hooks) {
            if (hook.id == id.id) {
                hook.call = nullptr;  // erased by the stage's next run, never called again
            }
        }
    }
}

void FrameStages::Run(FrameStage stage) {
    auto& hooks = stages_[static_cast<int>(stage)];
    std::erase_if(hooks, [](const Hook& h) { return !h.call; });
    // Ids, not positions: a hook may add or remove hooks of this stage.
    std::vector<uint64_t> ids;
    ids.reserve(hooks.size());
    for (const auto& hook : hooks) {
        ids.push_back(hook.id);
    }
    for (uint64_t id : ids) {
        auto found =
            std::find_if(hooks.begin(), hooks.end(), [id](const Hook& h) { return h.id == id; });
        if (found != hooks.end() && found->call) {
            auto call = found->call;  // the hook may remove itself
            call();
        }
    }
}

std::vector<std::string> FrameStages::Names(FrameStage stage) const {
    std::vector<std::string> names;
    for (const auto& hook : stages_[static_cast<int>(stage)]) {
        if (hook.call) {
            names.push_back(hook.name);
        }
    }
    return names;
}

}  // namespace engine
