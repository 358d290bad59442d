/*
 * Builds, moves, activates and searches the tree of scene objects. An object is owned by one
 * vector, its parent's children or its scene's roots, while parent_ and scene_ point back without
 * owning. A move detaches the object and hands its unique_ptr to the new owner, so references to
 * it stay valid. Changes of activity run down through RefreshSubtree, which lets components react.
 * Destroy only queues with the World, so the tree walks here skip objects already marked as
 * destroying.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Process.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace engine {

namespace {

std::unique_ptr<GameObject> TakeFrom(std::vector<std::unique_ptr<GameObject>>& owners,
                                     const GameObject& object) {
    // From the back: scene teardown takes the last root first, so emptying a scene is linear.
    auto found = std::find_if(owners.rbegin(), owners.rend(),
                              [&](const auto& owned) { return owned.get() == &object; });
    if (found == owners.rend()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> taken = std::move(*found);
    // base() of a reverse iterator lies one past its element, so std::next brings it back onto the
    // match: for the last of three, found.base() is index 3 and index 2 is erased.
    owners.erase(std::next(found).base());
    return taken;
}

// Depth first, a node before its children. An inactive or dying node cuts off its whole subtree.
GameObject* FindTagged(GameObject& node, std::string_view tag) {
    if (!node.ActiveSelf() || node.IsDestroying()) {
        return nullptr;
    }
    if (node.CompareTag(tag)) {
        return &node;
    }
    for (const auto& child : node.Children()) {
        if (GameObject* hit = FindTagged(*child, tag); hit != nullptr) {
            return hit;
        }
    }
    return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    Scene& scene = Process::Current().Scenes().ActiveScene();
    // The constructor is private, so std::make_unique cannot call it.
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject& ref = *object;
    scene.roots_.push_back(std::move(object));
    return ref;
}

GameObject& GameObject::CreateChild(std::string name) {
    // The child joins its parent's scene, which need not be the active one.
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), *scene_));
    object->parent_ = this;
    GameObject& ref = *object;
    children_.push_back(std::move(object));
    return ref;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* node = this; node != nullptr; node = node->parent_) {
        if (!node->activeSelf_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Set before the walk, so ActiveInHierarchy already gives the new answer while components
    // refresh.
    activeSelf_ = active;
    RefreshSubtree();
}

void GameObject::RefreshSubtree() {
    // Copies: lifecycle steps may add components or children.
    std::vector<Component*> components;
    for (const auto& component : components_) {
        components.push_back(component.get());
    }
    for (Component* component : components) {
        component->RefreshState();
    }
    // Listed only now, so children added by the component steps above are visited too.
    std::vector<GameObject*> children;
    for (const auto& child : children_) {
        children.push_back(child.get());
    }
    for (GameObject* child : children) {
        child->RefreshSubtree();
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return parent_ != nullptr ? parent_->children_ : scene_->roots_;
}

size_t GameObject::SiblingIndex() const {
    const auto& siblings = Siblings();
    auto found = std::find_if(siblings.begin(), siblings.end(),
                              [&](const auto& owned) { return owned.get() == this; });
    return static_cast<size_t>(found - siblings.begin());
}

void GameObject::SetSiblingIndex(size_t index) {
    auto& siblings = Siblings();
    const size_t from = SiblingIndex();
    // The list holds at least this object, so size() - 1 cannot wrap.
    const size_t to = std::min(index, siblings.size() - 1);
    auto first = siblings.begin();
    // Rotating only the span between both places keeps the others in order. In A B C D, moving A
    // to 2 gives B C A D; moving D to 1 gives A D B C.
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else if (to < from) {
        std::rotate(first + to, first + from, first + from + 1);
    }
}

std::unique_ptr<GameObject> GameObject::Detach() {
    // Siblings() depends on parent_, so this comes before the reset. The caller must keep the
    // result: dropping it deletes this object and its subtree.
    auto detached = TakeFrom(Siblings(), *this);
    parent_ = nullptr;
    transform_.Invalidate();
    return detached;
}

void GameObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (const auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) {
        return;
    }
    for (GameObject* node = parent; node != nullptr; node = node->parent_) {
        if (node == this) {
            return;  // would make a cycle
        }
    }
    // Pose and activity are read under the old parent, since Detach cuts that link.
    glm::vec3 position = transform_.Position();
    glm::quat rotation = transform_.Rotation();
    bool wasActive = ActiveInHierarchy();
    std::unique_ptr<GameObject> self = Detach();
    if (parent != nullptr) {
        parent_ = parent;
        // Only after Detach, because a root finds its owning list through scene_.
        SetSceneRecursive(*parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        // Without a parent the object becomes a root of the scene it was already in.
        scene_->roots_.push_back(std::move(self));
    }
    transform_.Invalidate();
    if (worldPositionStays) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
    }
    // Moving an active object under an inactive parent turns true into false and refreshes; if the
    // result is the same, components are left alone.
    if (wasActive != ActiveInHierarchy()) {
        RefreshSubtree();
    }
}

GameObject& GameObject::Root() {
    GameObject* node = this;
    while (node->parent_ != nullptr) {
        node = node->parent_;
    }
    return *node;
}

GameObject* GameObject::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        // Names may repeat: if the first "Canvas" has no "PlayButton", the next "Canvas" is tried.
        // Inactive children are found as well.
        if (child->name_ != head || child->destroying_) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return child.get();
        }
        if (GameObject* found = child->Find(path.substr(slash + 1)); found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

std::string GameObject::Path() const {
    return parent_ == nullptr ? name_ : parent_->Path() + "/" + name_;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // The back pointer and destroying flag are set before Register and RefreshState, so both see a
    // component that knows its owner.
    ref.gameObject_ = this;
    ref.destroying_ = destroying_;
    components_.push_back(std::move(component));
    Process::Current().GetWorld().Register(ref);
    ref.RefreshState();
    return ref;
}

void Destroy(GameObject& object) {
    Process::Current().GetWorld().QueueDestroy(object);
}

void Destroy(Component& component) {
    Process::Current().GetWorld().QueueDestroy(component);
}

void DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.Root();
    Scene& persistent = Process::Current().Scenes().PersistentScene();
    if (root.scene_ == &persistent) {
        return;
    }
    // A root has no parent, so its activity and world pose stay the same and no refresh is needed.
    std::unique_ptr<GameObject> moved = root.Detach();
    root.SetSceneRecursive(persistent);
    persistent.roots_.push_back(std::move(moved));
}

GameObject* FindWithTag(std::string_view tag) {
    SceneManager& scenes = Process::Current().Scenes();
    for (Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()}) {
        for (const auto& root : scene->Roots()) {
            if (GameObject* hit = FindTagged(*root, tag); hit != nullptr) {
                return hit;
            }
        }
    }
    return nullptr;
}

GameObject* FindObject(std::string_view path) {
    SceneManager& scenes = Process::Current().Scenes();
    // If both scenes hold the path, the active scene wins.
    if (GameObject* found = scenes.ActiveScene().Find(path); found != nullptr) {
        return found;
    }
    return scenes.PersistentScene().Find(path);
}

}  // namespace engine
