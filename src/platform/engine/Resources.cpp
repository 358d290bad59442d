/*
 * Keeps factories by path in the current process's registry and builds objects by calling them.
 * The placing overload builds through the plain one, then parents and positions the result.
 */
#include "platform/engine/Resources.h"

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
TemplateRegistry& Registry() {
    return Process::Current().State<TemplateRegistry>();
}
}  // namespace

void Resources::RegisterTemplate(const std::string& path, Template factory) {
    // Registering a path again replaces its earlier factory.
    Registry().templates[path] = std::move(factory);
}

bool Resources::HasTemplate(const std::string& path) {
    return Registry().templates.contains(path);
}

GameObject* Resources::Instantiate(const std::string& path) {
    auto found = Registry().templates.find(path);
    if (found == Registry().templates.end()) {
        LogError(fmt::format("No template registered at \"{0}\"", path));
        return nullptr;
    }
    return &found->second();
}

GameObject* Resources::Instantiate(const std::string& path, const glm::vec3& position,
                                   const glm::quat& rotation, GameObject* parent) {
    GameObject* object = Instantiate(path);
    if (object == nullptr) {
        return nullptr;
    }
    // The parent comes first because the world setters convert through it. Under an unrotated,
    // unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as local (2, 0, 0).
    if (parent != nullptr) {
        object->SetParent(parent);
    }
    Transform& transform = object->GetTransform();
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    return object;
}

}  // namespace engine
