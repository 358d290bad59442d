/*
 * Looks up objects by slash-separated path: the first segment picks a root that is not being
 * destroyed, and the rest goes to that root's own Find.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

// Defined here because destroying the owned roots needs the complete GameObject type.
Scene::~Scene() = default;

GameObject* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != rootName || root->IsDestroying()) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root.get();
        }
        // Roots may share a name, so a miss under one moves on to the next.
        if (GameObject* found = root->Find(path.substr(slash + 1)); found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace engine
