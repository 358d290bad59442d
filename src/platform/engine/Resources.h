#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Process.h"
#include "platform/io/ResourceFolder.h"

namespace engine {

class GameObject;

// Packaged resources of the current process: records by path and templates (factories that
// build an object tree) registered by path.
class Resources {
public:
    using Template = std::function<GameObject&()>;

    static std::optional<nlohmann::ordered_json> LoadJson(std::string_view path) {
        return Process::Current().Resources().LoadJson(path);
    }
    template <class T>
    static std::optional<T> Load(std::string_view path) {
        return Process::Current().Resources().LoadRecord<T>(path);
    }

    static void RegisterTemplate(const std::string& path, Template factory);
    static bool HasTemplate(const std::string& path);
    // Builds the template in the active scene; nullptr, with an error line, when none is
    // registered.
    static GameObject* Instantiate(const std::string& path);
    // The same, placed under `parent` (nullptr: a root) at a world position and rotation.
    static GameObject* Instantiate(const std::string& path, const glm::vec3& position,
                                   const glm::quat& rotation, GameObject* parent = nullptr);
};

// Per-process template registry behind Resources.
struct TemplateRegistry {
    std::map<std::string, Resources::Template, std::less<>> templates;
};

}  // namespace engine
