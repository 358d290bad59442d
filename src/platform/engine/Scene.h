#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
void DontDestroyOnLoad(GameObject& object);

// A loaded scene: a name and the root objects it owns.
class Scene {
public:
    Scene(std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    // An object by its whole path, first segment naming a root.
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend void DontDestroyOnLoad(GameObject& object);

    std::string name_;
    int handle_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
