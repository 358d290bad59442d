/*
 * Mirrors each enabled collider as a Bullet object and turns overlaps into trigger contacts. In
 * the fixed step, Sync copies changed transforms, shapes and filters into Bullet and refreshes the
 * overlapping pairs; FindTouching then tests the shapes of those pairs, and the contact list
 * compares the result with the step before and sends the calls. Add only records a collider; it
 * reaches Bullet at the next Sync, so that must run before Bullet's world is read.
 */
#include "platform/physics/CollisionWorld.h"

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/physics/BulletMath.h"

namespace engine {

namespace {

// Answers whether anything touches; contactPairTest reports only points at or below distance 0.
struct TouchTest : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        touching = true;
        return 0;
    }
};

bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

}  // namespace

btDefaultCollisionConstructionInfo CollisionWorld::PoolSizes() {
    constexpr int kPoolSize = 32;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
    return info;
}

CollisionWorld::CollisionWorld() {
    collidesWith_.fill(kAllLayers);
    filter_.owner = this;
    // The pair cache asks this filter before it keeps a pair, so two solid colliders cost no shape
    // test in the step.
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    // Sync moves the bounds of the objects that changed; the rest stay where they were.
    world_.setForceUpdateAllAabbs(false);
    hook_ =
        Process::Current().Stages().Add(FrameStage::FixedStep, 0, "Collision", [this] { Step(); });
}

CollisionWorld::~CollisionWorld() {
    Process::Current().Stages().Remove(hook_);
    // bodies_ is declared after world_ and so is destroyed first; objects left in Bullet would be
    // freed while its world still lists them.
    for (auto& [id, body] : bodies_) {
        if (body->inBullet) {
            world_.removeCollisionObject(&body->object);
        }
        body->collider->inWorld_ = false;
    }
}

CollisionWorld& CollisionWorld::Current() {
    return Process::Current().State<CollisionWorld>();
}

// Works only for objects made in Add, which sets the user pointer; the probe of an overlap query
// has none.
CollisionWorld::Body& CollisionWorld::BodyOf(const btCollisionObject& object) {
    return *static_cast<Body*>(object.getUserPointer());
}

CollisionWorld::Body& CollisionWorld::BodyOf(const btBroadphaseProxy& proxy) {
    return BodyOf(*static_cast<const btCollisionObject*>(proxy.m_clientObject));
}

Collider& CollisionWorld::ColliderOf(const btCollisionObject& object) {
    return *BodyOf(object).collider;
}

void CollisionWorld::Add(Collider& collider) {
    // An id survives disabling and enabling, which keeps the entry order stable. 0 means none
    // given yet, so nextId_ starts at 1.
    if (collider.id_ == 0) {
        collider.id_ = nextId_++;
    }
    auto body = std::make_unique<Body>();
    body->collider = &collider;
    body->object.setUserPointer(body.get());
    bodies_[collider.id_] = std::move(body);
    collider.inWorld_ = true;
}

void CollisionWorld::Remove(Collider& collider) {
    auto found = bodies_.find(collider.id_);
    if (found == bodies_.end()) {
        return;
    }
    if (found->second->inBullet) {
        world_.removeCollisionObject(&found->second->object);
    }
    bodies_.erase(found);
    collider.inWorld_ = false;
    // Comes last because it can run exit handlers, which may add or remove colliders; the map and
    // the flag must be settled by then.
    contacts_.EndAll(collider.id_);
}

void CollisionWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        LogWarning(fmt::format("Layer collision {0}-{1} ignored: layers run from 0 to 31", a, b));
        return;
    }
    // Both masks are written so that the order of the layers does not matter: ignoring 1 and 3
    // clears bit 3 in the mask of 1 and bit 1 in the mask of 3.
    auto set = [ignore](uint32_t& mask, int layer) {
        mask = ignore ? mask & ~(1u << layer) : mask | (1u << layer);
    };
    set(collidesWith_[a], b);
    set(collidesWith_[b], a);
    // Pairs already cached would outlive the new rule, so the next Sync re-enters the bodies that
    // are in Bullet.
    refilterAll_ = true;
}

void CollisionWorld::Step() {
    Sync();
    contacts_.Step(FindTouching());
}

void CollisionWorld::Sync() {
    for (auto& [id, body] : bodies_) {
        SyncBody(*body);
    }
    refilterAll_ = false;
    world_.computeOverlappingPairs();
}

void CollisionWorld::SyncBody(Body& body) {
    const Collider& collider = *body.collider;
    const Transform& transform = collider.GetTransform();
    const glm::mat4& world = transform.LocalToWorld();
    // A body not yet in Bullet counts as moved and reshaped, so its first sync fills in the
    // transform, scale and shape.
    bool moved = !body.inBullet || world != body.world;
    bool reshaped = !body.inBullet || body.shapeVersion != collider.shapeVersion_;
    bool refiltered =
        body.inBullet && (refilterAll_ || body.filterVersion != collider.filterVersion_);
    if (!moved && !reshaped && !refiltered) {
        return;
    }
    if (moved) {
        body.world = world;
        glm::vec3 scale = transform.LossyScale();
        // The transform given to Bullet holds only rotation and position. Scale is built into the
        // shape, so a new scale needs a new shape.
        reshaped = reshaped || scale != body.scale;
        body.scale = scale;
    }
    if (reshaped) {
        std::unique_ptr<btCollisionShape> shape = collider.MakeShape(body.scale);
        // Bullet keeps a raw pointer, so it is given the new shape before the assignment below
        // frees the old one.
        body.object.setCollisionShape(shape.get());
        body.shape = std::move(shape);
        body.shapeVersion = collider.shapeVersion_;
    }
    // The full matrix scales and turns the offset: a centre of (1, 0, 0) at scale 2 without
    // rotation lies 2 units from the origin. SetCenter raises the shape version, so a new centre
    // alone also gets here.
    glm::vec3 center = glm::vec3(world * glm::vec4(collider.Center(), 1.0f));
    body.object.setWorldTransform(btTransform(ToBullet(transform.Rotation()), ToBullet(center)));
    body.filterVersion = collider.filterVersion_;
    if (refiltered) {
        // The pair cache filters pairs as they appear: re-entering applies the new filter.
        world_.removeCollisionObject(&body.object);
        body.inBullet = false;
    }
    if (body.inBullet) {
        world_.updateSingleAabb(&body.object);
    } else {
        world_.addCollisionObject(&body.object);
        body.inBullet = true;
    }
}

// Besides the trigger and layer rules, two colliders on the same object are kept apart.
bool CollisionWorld::CanTouch(const Collider& a, const Collider& b) const {
    return (a.IsTrigger() || b.IsTrigger()) && LayersCollide(a.Layer(), b.Layer()) &&
           &a.GetGameObject() != &b.GetGameObject();
}

bool CollisionWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                         btBroadphaseProxy* b) const {
    return owner->CanTouch(*BodyOf(*a).collider, *BodyOf(*b).collider);
}

bool CollisionWorld::Touching(Body& a, Body& b) {
    TouchTest test;
    world_.contactPairTest(&a.object, &b.object, test);
    return test.touching;
}

std::vector<TouchingPair> CollisionWorld::FindTouching() {
    std::vector<TouchingPair> touching;
    btBroadphasePairArray& pairs = world_.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        Body* a = &BodyOf(*pairs[i].m_pProxy0);
        Body* b = &BodyOf(*pairs[i].m_pProxy1);
        if (!Touching(*a, *b)) {
            continue;
        }
        // The lower id goes first because contacts are matched between steps by their ordered ids:
        // 7 and 3 become (3, 7) whichever way the broadphase holds them.
        if (a->collider->id_ > b->collider->id_) {
            std::swap(a, b);
        }
        touching.push_back({a->collider->id_, b->collider->id_, &a->collider->GetGameObject(),
                            &b->collider->GetGameObject()});
    }
    return touching;
}

}  // namespace engine
