#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

class Component;
class GameObject;

enum class TriggerPhase { Enter, Stay, Exit };

// The process's live components: start queue, per-frame steps, deferred destruction.
class World {
public:
    using Visitor = std::function<bool(Component&)>;  // false stops the walk

    // Components of an object and its descendants, depth first; returns false if stopped.
    static bool VisitTree(const GameObject& root, bool includeInactive, const Visitor& visit);
    // Every component of the active scene, then of the persistent set.
    static bool VisitAll(bool includeInactive, const Visitor& visit);

    void Register(Component& component);
    void Unregister(Component& component);
    void QueueStart(Component& component);

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void BroadcastApplicationPause(bool paused);
    // Trigger contact: OnTriggerEnter/Stay/Exit on every enabled component of the receiver.
    void SendTrigger(TriggerPhase phase, GameObject& receiver, GameObject& other);

    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void FlushDestroys();
    // Immediate teardown, for scene unloads and the frame's destroy step.
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);

    size_t LiveCount() const { return components_.size() - holes_; }

private:
    template <class Step>
    void RunStep(Step step);
    void RetireTree(GameObject& object);
    static void MarkDestroying(GameObject& object);
    void Compact();

    std::vector<Component*> components_;
    size_t holes_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<GameObject>> objectsToDestroy_;
    std::vector<Ref<Component>> componentsToDestroy_;
};

}  // namespace engine
