#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref<T> can point at. The life token expires when the object is deleted.
class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<const void> LifeToken() const { return token_; }

private:
    std::shared_ptr<const void> token_ = std::make_shared<char>(0);
};

}  // namespace engine
