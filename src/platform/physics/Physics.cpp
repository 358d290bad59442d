/*
 * Answers ray and overlap queries on the current world and passes layer rules on to it. Each query
 * syncs the world first, so it sees transforms changed since the last fixed step. Bullet then
 * offers candidates by their bounds, and QueryFilter drops those with the wrong layer or trigger
 * flag before their shapes are tested. The layer collision matrix plays no part in queries; only
 * the caller's mask and trigger choice do.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/physics/BulletMath.h"
#include "platform/physics/CollisionWorld.h"

namespace engine {

namespace {

// Which colliders a query sees.
struct QueryFilter {
    uint32_t layerMask;
    QueryTriggers triggers;

    bool Accepts(const btBroadphaseProxy* proxy) const {
        const Collider& collider = CollisionWorld::ColliderOf(
            *static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // The shift binds before the &: for layer 3 and mask 8, 8 >> 3 is 1, so the collider
        // passes.
        return (layerMask >> collider.Layer() & 1u) != 0 &&
               (triggers == QueryTriggers::Collide || !collider.IsTrigger());
    }
};

struct NearestRayHit : btCollisionWorld::ClosestRayResultCallback {
    QueryFilter filter;
    NearestRayHit(const btVector3& from, const btVector3& to, QueryFilter queryFilter)
        : ClosestRayResultCallback(from, to), filter(queryFilter) {}
    // Replaces Bullet's own test of collision groups and masks.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
    OverlapCollector(QueryFilter queryFilter, const btCollisionObject* probeObject)
        : filter(queryFilter), probe(probeObject) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // The probe can be on either side of a result. It has no body behind it, so the other
        // object must be picked before ColliderOf is called.
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        // A collider may be reported once for each contact point; Overlap removes the repeats.
        found.push_back(&CollisionWorld::ColliderOf(*other));
        return 0;
    }
};

// The length of a ray past which nothing lies: Bullet needs a finite end point, and a shorter ray
// keeps its hit fraction precise.
float ReachWithin(const btCollisionWorld& world, const glm::vec3& origin, float maxDistance) {
    btVector3 low, high;
    world.getBroadphase()->getBroadphaseAabb(low, high);
    glm::vec3 middle = ToGlm(0.5f * (low + high));
    // No point of the bounds is farther away than their middle plus half their diagonal, and the
    // extra 1 carries the ray past the last surface. With the middle 10 away and a diagonal of 6,
    // the reach is 10 + 3 + 1 = 14.
    float reach = glm::distance(origin, middle) + 0.5f * (high - low).length() + 1.0f;
    return std::min(maxDistance, reach);
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    float length = glm::length(direction);
    // The negated comparisons also turn away NaN. On each false return `hit` is left as it was.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
        return false;
    }
    CollisionWorld& collision = CollisionWorld::Current();
    collision.Sync();
    btCollisionWorld& world = collision.Bullet();
    glm::vec3 unit = direction / length;
    float reach = ReachWithin(world, origin, maxDistance);
    btVector3 from = ToBullet(origin);
    btVector3 to = ToBullet(origin + unit * reach);
    NearestRayHit nearest(from, to, {layerMask, triggers});
    world.rayTest(from, to, nearest);
    if (!nearest.hasHit()) {
        return false;
    }
    hit.collider = &CollisionWorld::ColliderOf(*nearest.m_collisionObject);
    hit.point = ToGlm(nearest.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(nearest.m_hitNormalWorld));
    // The fraction is measured along the shortened ray, so it is multiplied by reach and not by
    // maxDistance, which may be infinite: 0.25 of a reach of 14 is 3.5.
    hit.distance = nearest.m_closestHitFraction * reach;
    return true;
}

namespace {

std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& placement,
                               uint32_t layerMask, QueryTriggers triggers) {
    CollisionWorld& collision = CollisionWorld::Current();
    collision.Sync();
    // The probe is not added to the world, so it cannot find itself or form trigger pairs.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(placement);
    OverlapCollector collector({layerMask, triggers}, &probe);
    collision.Bullet().contactTest(&probe, collector);
    std::vector<Collider*>& found = collector.found;
    // Sorting by entry order puts repeats side by side, as std::unique needs, and frees the result
    // from the order in which Bullet reports contacts.
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) {
        return CollisionWorld::EntryOrder(*a) < CollisionWorld::EntryOrder(*b);
    });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              uint32_t layerMask, QueryTriggers triggers) {
    btSphereShape sphere(radius);
    return Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBullet(center)), layerMask,
                   triggers);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, uint32_t layerMask,
                                           QueryTriggers triggers) {
    btBoxShape box(ToBullet(halfExtents));
    return Overlap(box, btTransform(ToBullet(rotation), ToBullet(center)), layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    CollisionWorld::Current().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // The range is checked first because LayersCollide indexes and shifts unchecked. A layer out
    // of range gives false, as a colliding pair does.
    return a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount &&
           !CollisionWorld::Current().LayersCollide(a, b);
}

}  // namespace engine
