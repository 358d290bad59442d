/*
 * Keeps a list of raw component pointers and takes them through start, per-frame steps, trigger
 * calls and deferred destruction. Unregister leaves a null hole instead of erasing, so loops that
 * index the list stay valid while callbacks add or remove components; Compact closes the holes
 * once FlushDestroys has emptied its queues. QueueDestroy marks its target as destroying at once,
 * which makes the loops skip it, while the removal itself happens later through DestroyNow. The
 * queues hold Ref handles that are checked for null before use, since the target may be gone by
 * then.
 */
#include "platform/engine/World.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace engine {

namespace {

// Takes a snapshot of an owning list, so that callbacks may add or remove items while the caller
// walks the copy.
template <class T>
std::vector<Ref<T>> RefsOf(const std::vector<std::unique_ptr<T>>& owned) {
    std::vector<Ref<T>> refs;
    refs.reserve(owned.size());
    for (const auto& item : owned) {
        refs.emplace_back(item.get());
    }
    return refs;
}

}  // namespace

bool World::VisitTree(const GameObject& root, bool includeInactive, const Visitor& visit) {
    if (root.IsDestroying() || (!includeInactive && !root.ActiveInHierarchy())) {
        // Skipping a subtree is not a stop: true lets the walk go on with the siblings.
        return true;
    }
    for (const auto& component : root.Components()) {
        if (!component->IsDestroying() && !visit(*component)) {
            return false;
        }
    }
    for (const auto& child : root.Children()) {
        if (!VisitTree(*child, includeInactive, visit)) {
            return false;
        }
    }
    return true;
}

bool World::VisitAll(bool includeInactive, const Visitor& visit) {
    SceneManager& scenes = Process::Current().Scenes();
    for (Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()}) {
        for (const auto& root : scene->Roots()) {
            if (!VisitTree(*root, includeInactive, visit)) {
                return false;
            }
        }
    }
    return true;
}

void World::Register(Component& component) {
    // The slot is the component's index in the list, which lets Unregister find it without a
    // search.
    component.worldSlot_ = components_.size();
    components_.push_back(&component);
}

void World::Unregister(Component& component) {
    // The slot is trusted only if it still points at this component, so a second call changes
    // nothing and holes_ is not counted twice.
    if (component.worldSlot_ < components_.size() &&
        components_[component.worldSlot_] == &component) {
        components_[component.worldSlot_] = nullptr;
        ++holes_;
    }
}

void World::QueueStart(Component& component) {
    startQueue_.emplace_back(component);
}

void World::RunStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapping empties the queue before any Start runs. Components queued by a Start land in
        // the fresh queue and are started by the next pass of the outer loop, within the same
        // call.
        batch.swap(startQueue_);
        for (const auto& ref : batch) {
            Component* component = ref.Get();
            if (component == nullptr) {
                continue;
            }
            // Cleared even when Start is then skipped, for example because the component was
            // disabled while it waited; started_ stays false in that case.
            component->startQueued_ = false;
            if (component->enabledState_ && !component->started_ && !component->destroying_) {
                // Set before the call, so a duplicate queue entry for this component cannot start
                // it twice.
                component->started_ = true;
                component->Guarded("Start", [component] { component->Start(); });
            }
        }
    }
}

template <class Step>
void World::RunStep(Step step) {
    // Components added during the step wait for the next frame; entries are never erased here.
    const size_t count = components_.size();
    // Indexing survives a reallocation of the vector when a callback registers a component; an
    // iterator would not.
    for (size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component != nullptr && component->enabledState_ && component->started_ &&
            !component->destroying_) {
            step(*component);
        }
    }
}

void World::RunUpdates() {
    RunStep([](Component& c) { c.Guarded("Update", [&c] { c.Update(); }); });
}

void World::RunLateUpdates() {
    RunStep([](Component& c) { c.Guarded("LateUpdate", [&c] { c.LateUpdate(); }); });
}

void World::BroadcastApplicationPause(bool paused) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        // Unlike RunStep, this does not ask for started_, so a component still waiting for its
        // Start is told too.
        if (component != nullptr && component->enabledState_ && !component->destroying_) {
            component->Guarded("OnApplicationPause",
                               [component, paused] { component->OnApplicationPause(paused); });
        }
    }
}

void World::SendTrigger(TriggerPhase phase, GameObject& receiver, GameObject& other) {
    // A handler may destroy either side of the contact, so both handles are tested again before
    // each call; once the other object is gone, the remaining components are skipped.
    Ref<GameObject> otherRef(other);
    auto targets = RefsOf(receiver.Components());
    for (const auto& ref : targets) {
        Component* component = ref.Get();
        if (component == nullptr || !component->enabledState_ || component->destroying_ ||
            !otherRef) {
            continue;
        }
        switch (phase) {
            case TriggerPhase::Enter:
                component->Guarded("OnTriggerEnter", [&] { component->OnTriggerEnter(other); });
                break;
            case TriggerPhase::Stay:
                component->Guarded("OnTriggerStay", [&] { component->OnTriggerStay(other); });
                break;
            case TriggerPhase::Exit:
                component->Guarded("OnTriggerExit", [&] { component->OnTriggerExit(other); });
                break;
        }
    }
}

void World::QueueDestroy(GameObject& object) {
    if (object.destroying_) {
        return;
    }
    // The whole subtree is marked now, so a later QueueDestroy for a child or one of its
    // components returns early and only the root is queued.
    MarkDestroying(object);
    objectsToDestroy_.emplace_back(object);
}

void World::MarkDestroying(GameObject& object) {
    object.destroying_ = true;
    for (const auto& component : object.components_) {
        component->destroying_ = true;
    }
    for (const auto& child : object.children_) {
        MarkDestroying(*child);
    }
}

void World::QueueDestroy(Component& component) {
    if (component.destroying_) {
        return;
    }
    component.destroying_ = true;
    componentsToDestroy_.emplace_back(component);
}

void World::FlushDestroys() {
    // Teardown can queue further destroys, so this repeats until both queues are empty. Components
    // go before objects, and a handle whose target went with an earlier one yields null.
    while (!objectsToDestroy_.empty() || !componentsToDestroy_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentsToDestroy_);
        for (const auto& ref : components) {
            if (Component* component = ref.Get(); component != nullptr) {
                DestroyNow(*component);
            }
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(objectsToDestroy_);
        for (const auto& ref : objects) {
            if (GameObject* object = ref.Get(); object != nullptr) {
                DestroyNow(*object);
            }
        }
    }
    // This moves entries, so a flush must not run from inside RunStep or
    // BroadcastApplicationPause, which count on fixed indices.
    Compact();
}

// Retires an object's own components before those of its children. It sets the flag itself because
// DestroyNow can be called without QueueDestroy.
void World::RetireTree(GameObject& object) {
    object.destroying_ = true;
    auto components = RefsOf(object.components_);
    for (const auto& ref : components) {
        if (Component* component = ref.Get(); component != nullptr) {
            component->Retire();
        }
    }
    auto children = RefsOf(object.children_);
    for (const auto& ref : children) {
        if (GameObject* child = ref.Get(); child != nullptr) {
            RetireTree(*child);
        }
    }
}

void World::DestroyNow(GameObject& object) {
    Ref<GameObject> ref(object);
    RetireTree(object);
    // Retiring may already have removed the object; otherwise Detach hands over ownership and the
    // object is deleted at the end of this block.
    if (ref) {
        std::unique_ptr<GameObject> owned = object.Detach();
    }
}

void World::DestroyNow(Component& component) {
    Ref<Component> ref(component);
    component.Retire();
    if (!ref) {
        return;
    }
    auto& owned = component.gameObject_->components_;
    // Erasing the owning pointer deletes the component, so the reference must not be used after
    // this line.
    std::erase_if(owned, [&](const auto& c) { return c.get() == &component; });
}

void World::Compact() {
    if (holes_ == 0) {
        return;
    }
    // Slots must be renumbered after this. With [A, null, C], C moves from slot 2 to 1; if it kept
    // 2, Unregister would find the slot out of range and leave a dangling pointer in the list.
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) {
        components_[i]->worldSlot_ = i;
    }
    holes_ = 0;
}

}  // namespace engine
