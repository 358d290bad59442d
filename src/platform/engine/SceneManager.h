#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Scene.h"

namespace engine {

// A background scene load: progress runs to 0.9 and holds there until activation is allowed.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool IsDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& SceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    double loadSeconds_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

// Scenes by name. A load replaces the active scene at the next frame's activation step;
// persistent objects survive.
class SceneManager {
public:
    using Builder = std::function<void()>;
    // How long a background load of a scene takes, in real seconds, unless registered otherwise.
    static constexpr double kDefaultLoadSeconds = 0.5;

    SceneManager();
    ~SceneManager();

    void Register(const std::string& name, Builder builder,
                  double loadSeconds = kDefaultLoadSeconds);
    bool IsRegistered(const std::string& name) const;
    // The registered names, in alphabetical order.
    std::vector<std::string> RegisteredNames() const;

    // False, with an error line, for a name no builder is registered under.
    bool LoadScene(const std::string& name);
    // Empty, with an error line, for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }

    Event<const std::string&> sceneLoaded;
    Event<const std::string&, const std::string&> activeSceneChanged;  // previous, next

    // Frame step: advances background loads and activates a pending scene.
    void ActivatePending();
    // Destroys every object, scene and persistent, with their OnDisable and OnDestroy.
    void UnloadEverything();

private:
    struct Entry {
        Builder builder;
        double loadSeconds;
    };
    void AdvanceLoads();
    void Activate(const std::string& name);
    void DestroyRoots(Scene& scene);

    std::map<std::string, Entry> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::string pending_;
    std::vector<std::shared_ptr<AsyncOperation>> loads_;
    int nextHandle_ = 1;
};

}  // namespace engine
