/*
 * Swaps scenes by name. LoadScene only notes a name and LoadSceneAsync queues an operation with
 * timed progress; the frame step ActivatePending carries out both through Activate. That empties
 * the active scene, puts a new one in its place, runs the builder and raises the events.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

constexpr float kHeldProgress = 0.9f;

void ReportUnknownScene(const std::string& name) {
    LogError(fmt::format(
        "Scene '{0}' couldn't be loaded because it has not been added to the build", name));
}

}  // namespace

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>("", 0)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder, double loadSeconds) {
    builders_[name] = Entry{std::move(builder), loadSeconds};
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return builders_.contains(name);
}

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : builders_) {
        names.push_back(name);
    }
    return names;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        ReportUnknownScene(name);
        return false;
    }
    // A second call before the next step replaces the first, so only the last name is loaded.
    pending_ = name;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto found = builders_.find(name);
    if (found == builders_.end()) {
        ReportUnknownScene(name);
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    operation->scene_ = name;
    // The duration is fixed now, while the builder is looked up at activation.
    operation->loadSeconds_ = found->second.loadSeconds;
    loads_.push_back(operation);
    return operation;
}

void SceneManager::ActivatePending() {
    if (!pending_.empty()) {
        std::string name;
        // Emptied before activating, so a LoadScene call made by the builder or an event handler
        // is kept for the next step.
        name.swap(pending_);
        Activate(name);
    }
    // A background load that is ready activates in this same step and replaces the scene just
    // built.
    AdvanceLoads();
}

void SceneManager::AdvanceLoads() {
    for (const auto& load : loads_) {
        if (load->progress_ < kHeldProgress) {
            double step = load->loadSeconds_ <= 0
                              ? kHeldProgress
                              : Time::unscaledDeltaTime() / load->loadSeconds_ * kHeldProgress;
            // The cap gives exactly the held value, so the comparison below needs no tolerance.
            // With a 0.5 s load and 0.2 s frames, progress goes 0.36, 0.72, 0.9.
            load->progress_ = std::min(kHeldProgress, load->progress_ + static_cast<float>(step));
        }
    }
    // The first finished load that may activate replaces the active scene.
    auto ready = std::find_if(loads_.begin(), loads_.end(), [](const auto& load) {
        return load->progress_ >= kHeldProgress && load->allowSceneActivation;
    });
    if (ready == loads_.end()) {
        return;
    }
    // Holds the operation after the erase, which comes first because a builder may queue loads and
    // invalidate the iterator.
    std::shared_ptr<AsyncOperation> load = *ready;
    loads_.erase(ready);
    Activate(load->scene_);
    // Marked done only after Activate, so whoever waits on it finds the scene built and the events
    // raised.
    load->progress_ = 1.0f;
    load->done_ = true;
}

void SceneManager::DestroyRoots(Scene& scene) {
    // Last root first, and repeats: an OnDestroy may create objects in the scene being emptied.
    World& world = Process::Current().GetWorld();
    while (!scene.roots_.empty()) {
        world.DestroyNow(*scene.roots_.back());
    }
}

void SceneManager::Activate(const std::string& name) {
    // A copy, since the scene that owns the name is replaced before the last event needs it.
    std::string previous = active_->Name();
    DestroyRoots(*active_);
    // In place before the builder runs, so ActiveScene() already gives the new scene there.
    active_ = std::make_unique<Scene>(name, nextHandle_++);
    builders_.at(name).builder();
    sceneLoaded.Raise(name);
    activeSceneChanged.Raise(previous, name);
}

void SceneManager::UnloadEverything() {
    DestroyRoots(*active_);
    DestroyRoots(*persistent_);
    // Cleared after the roots, so loads requested while objects are being destroyed are dropped
    // too.
    loads_.clear();
    pending_.clear();
}

}  // namespace engine
