#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Component;
class Scene;

// A node of the scene tree: name, tag, activation, children, transform and components.
class GameObject : public Object {
public:
    // A new root object in the active scene.
    static GameObject& Create(std::string name);
    GameObject& CreateChild(std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroying() const { return destroying_; }

    GameObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    // Moves this object under a new parent (nullptr: a root of its scene), keeping its world
    // position and rotation, or its local ones.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    // Place among the siblings (the parent's children or the scene's roots): the order views are
    // drawn and hit in, the last on top.
    size_t SiblingIndex() const;
    // Moves this object to that place among its siblings; past the end it goes last.
    void SetSiblingIndex(size_t index);
    GameObject& Root();
    Scene& GetScene() const { return *scene_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // A descendant by relative path ("Canvas/PlayButton").
    GameObject* Find(std::string_view path) const;
    // Names from the root down, joined by '/'.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    friend class World;
    friend void DontDestroyOnLoad(GameObject& object);

    GameObject(std::string name, Scene& scene);
    Component& Attach(std::unique_ptr<Component> component);
    void RefreshSubtree();
    void SetSceneRecursive(Scene& scene);
    std::unique_ptr<GameObject> Detach();
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroying_ = false;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

// Destruction takes effect at the end of the frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Moves the object's root to the persistent set that survives scene changes.
void DontDestroyOnLoad(GameObject& object);

// Searches the active scene, then the persistent set.
GameObject* FindWithTag(std::string_view tag);
// A whole path from a root ("MainMenu/Canvas/PlayButton").
GameObject* FindObject(std::string_view path);
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace engine {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    World::VisitTree(*this, includeInactive, [&](Component& component) {
        if (auto* typed = dynamic_cast<T*>(&component); typed != nullptr) {
            found.push_back(typed);
        }
        return true;
    });
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    World::VisitTree(*this, includeInactive, [&](Component& component) {
        found = dynamic_cast<T*>(&component);
        return found == nullptr;
    });
    return found;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::VisitAll(includeInactive, [&](Component& component) {
        found = dynamic_cast<T*>(&component);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    World::VisitAll(includeInactive, [&](Component& component) {
        if (auto* typed = dynamic_cast<T*>(&component); typed != nullptr) {
            found.push_back(typed);
        }
        return true;
    });
    return found;
}

}  // namespace engine
