#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/FrameStages.h"
#include "platform/physics/Collider.h"
#include "platform/physics/TriggerContacts.h"

namespace engine {

// The process's collision world on Bullet (dbvt broadphase, pair cache, narrowphase tests). Each
// fixed step it writes the transforms that changed, finds the touching trigger pairs and delivers
// their calls. Colliders enter while active and enabled; one that leaves ends its contacts at once.
class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    // The current process's world, made on first use.
    static CollisionWorld& Current();

    void Add(Collider& collider);
    void Remove(Collider& collider);

    void Step();
    // Writes changed transforms, shapes and filters into Bullet; queries call it first.
    void Sync();

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return (collidesWith_[a] >> b & 1u) != 0; }

    btCollisionWorld& Bullet() { return world_; }
    // The collider of one of this world's Bullet objects.
    static Collider& ColliderOf(const btCollisionObject& object);
    // Colliders in the order they first entered a world.
    static uint64_t EntryOrder(const Collider& collider) { return collider.id_; }
    size_t ColliderCount() const { return bodies_.size(); }
    size_t ContactCount() const { return contacts_.Count(); }

private:
    struct Body {
        Collider* collider;
        btCollisionObject object;
        std::unique_ptr<btCollisionShape> shape;
        glm::mat4 world{0.0f};
        glm::vec3 scale{0.0f};
        uint32_t shapeVersion = 0;
        uint32_t filterVersion = 0;
        bool inBullet = false;
    };
    struct PairFilter : btOverlapFilterCallback {
        const CollisionWorld* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    static Body& BodyOf(const btCollisionObject& object);
    static Body& BodyOf(const btBroadphaseProxy& proxy);
    void SyncBody(Body& body);
    bool CanTouch(const Collider& a, const Collider& b) const;
    bool Touching(Body& a, Body& b);
    std::vector<TouchingPair> FindTouching();

    // Pools for the narrowphase's algorithms and contact manifolds; each touch test takes one of
    // each and returns them, and Bullet allocates beyond a pool, so small ones do (Bullet's
    // default of 4,096 each holds about 4 MB).
    static btDefaultCollisionConstructionInfo PoolSizes();

    btDefaultCollisionConfiguration configuration_{PoolSizes()};
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
    PairFilter filter_;
    std::unordered_map<uint64_t, std::unique_ptr<Body>> bodies_;
    TriggerContacts contacts_;
    std::array<uint32_t, kLayerCount> collidesWith_;
    bool refilterAll_ = false;
    uint64_t nextId_ = 1;
    StageHookId hook_;
};

}  // namespace engine
