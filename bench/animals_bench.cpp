// A frame of wandering animals: each a crowd agent with a capsule trigger and a component that
// picks a new point when it gets there. Measured against what the same agents cost in a bare
// DetourCrowd update plus a bare Bullet overlap pass, in the same run, at the same density.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <btBulletCollisionCommon.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Random.h"
#include "platform/io/TemporaryFolder.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/CapsuleCollider.h"

namespace {

// Two herds of equal size are stepped in turn inside one benchmark loop, and each step is timed by
// its own clock reads. EngineHerd leaves the work to components that process.Frame() drives.
// BareHerd does its steps by hand: it retargets agents that have arrived, updates the crowd, then
// runs overlap passes at a fixed step. Both take their field, mesh settings, start spots, body
// size and speed from the shared helpers and constants here, so a change made in only one herd
// makes the ratio meaningless.
constexpr float kSquareMetresPerAnimal = 64.0f;
constexpr float kWanderRadius = 15.0f;
constexpr float kSpeed = 2.0f;
constexpr float kRadius = 0.5f;
constexpr float kHeight = 1.5f;
// These two drive BareHerd only; EngineHerd takes its timing from the Process.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kFixedStep = 1.0 / 50.0;
constexpr int kWarmUpFrames = 120;

// The area grows with the herd to hold the density: 100 animals give sqrt(6400) = 80 m, 10,000
// give 800 m. Below 25 animals the 40 m floor takes over, so 10 animals have 160 square metres
// each instead of 64.
float FieldSide(int animals) {
    return std::max(40.0f, std::sqrt(kSquareMetresPerAnimal * static_cast<float>(animals)));
}

engine::NavGeometry Field(int animals) {
    engine::NavGeometry geometry;
    float side = FieldSide(animals);
    geometry.AddPlane(glm::vec3(0.0f), glm::vec2(side, side));
    return geometry;
}

engine::NavBuildSettings FieldSettings() {
    engine::NavBuildSettings settings;
    settings.cellSize = 1.0f;  // a flat field needs no finer cells
    settings.agentRadius = kRadius;
    return settings;
}

// Stays within 45% of the side on each axis: with 100 animals, x and z fall between -36 and 36.
glm::vec3 RandomSpot(int animals) {
    float half = FieldSide(animals) * 0.45f;
    return {engine::Random::Range(-half, half), 0.0f, engine::Random::Range(-half, half)};
}

// Needs a NavMeshAgent on the same object by the time Start runs, since Update uses the pointer
// unchecked.
class Wanderer : public engine::Component {
protected:
    void Start() override { agent_ = GetComponent<engine::NavMeshAgent>(); }
    void Update() override {
        // A pending path counts as travelling, so a request is not replaced before it is answered.
        // Within 1 m of the goal, or with no path at all, a new point is drawn; if none is found,
        // the next Update tries again.
        if (agent_->PathPending() || (agent_->HasPath() && agent_->RemainingDistance() > 1.0f)) {
            return;
        }
        if (auto point =
                engine::Navigation::RandomPointInRadius(GetTransform().Position(), kWanderRadius)) {
            agent_->SetDestination(*point);
        }
    }

private:
    engine::NavMeshAgent* agent_ = nullptr;
};

// The game's way: objects with components, run by the engine's frame.
struct EngineHerd {
    // Declared before the process, which is given its path, and so removed only after the process
    // is destroyed.
    engine::TemporaryFolder folder{"animals-bench"};
    engine::Process process{engine::ProcessOptions::Quiet(folder.Path())};

    explicit EngineHerd(int animals) {
        // The same limits as crowd->init in BareHerd: one slot per animal and a largest agent
        // radius of 1 m.
        engine::Navigation::SetCrowdSettings({animals, 1.0f});
        engine::Navigation::Build(Field(animals), FieldSettings());
        for (int i = 0; i < animals; ++i) {
            auto& animal = engine::GameObject::Create("Animal" + std::to_string(i));
            animal.GetTransform().SetPosition(RandomSpot(animals));
            auto& agent = animal.AddComponent<engine::NavMeshAgent>();
            agent.speed = kSpeed;
            agent.radius = kRadius;
            agent.height = kHeight;
            // BareHerd matches this by leaving the obstacle avoidance flag out of its updateFlags.
            agent.avoidance = engine::NavAvoidance::None;
            auto& trigger = animal.AddComponent<engine::CapsuleCollider>(kRadius, kHeight);
            trigger.SetTrigger(true);
            animal.AddComponent<Wanderer>();
        }
    }

    void Frame() { process.Frame(); }
};

// The same agents written straight against Detour and Bullet.
struct BareHerd {
    // Declared ahead of the query and the crowd, which both keep using the mesh, so that it
    // outlives them.
    engine::NavMeshPtr mesh;
    engine::NavMeshQueryPtr query{dtAllocNavMeshQuery()};
    engine::CrowdPtr crowd{dtAllocCrowd()};
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    // Bullet's capsule height leaves out the two round caps: 1.5 - 2 * 0.5 = 0.5 m of cylinder,
    // 1.5 m overall.
    btCapsuleShape shape{kRadius, kHeight - 2 * kRadius};
    std::vector<std::unique_ptr<btCollisionObject>> bodies;
    dtQueryFilter filter;
    double accumulator = 0;
    int animals;

    explicit BareHerd(int count) : animals(count) {
        mesh = engine::BuildNavMesh(Field(count), FieldSettings()).mesh;
        query->init(mesh.get(), 2048);
        crowd->init(count, 1.0f, mesh.get());
        for (int i = 0; i < count; ++i) {
            glm::vec3 spot = RandomSpot(count);
            dtCrowdAgentParams params{};
            params.radius = kRadius;
            params.height = kHeight;
            params.maxAcceleration = 8.0f;
            params.maxSpeed = kSpeed;
            params.collisionQueryRange = kRadius * 3.0f;
            params.pathOptimizationRange = kRadius * 30.0f;
            params.separationWeight = 2.0f;
            params.updateFlags =
                DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
            // A new crowd fills its slots in order, so agent i and bodies[i] are the same animal;
            // Frame relies on this. The body gets no position here and sits at the origin until
            // the first fixed step.
            crowd->addAgent(&spot.x, &params);
            auto body = std::make_unique<btCollisionObject>();
            body->setCollisionShape(&shape);
            body->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(body.get());
            bodies.push_back(std::move(body));
        }
    }

    // The counterpart of Wanderer::Update, run for each agent before the crowd update.
    void Wander(int index, const dtCrowdAgent& agent) {
        const float* at = agent.npos;
        // A target without corners yet is still being planned and counts as walking. Otherwise the
        // distance is taken to the last steering corner: with 3 corners its coordinates start at
        // index 6.
        bool walking = agent.targetState != DT_CROWDAGENT_TARGET_NONE &&
                       agent.targetState != DT_CROWDAGENT_TARGET_FAILED &&
                       (agent.ncorners == 0 ||
                        dtVdist2D(at, &agent.cornerVerts[(agent.ncorners - 1) * 3]) > 1.0f);
        if (walking) {
            return;
        }
        dtPolyRef start = 0;
        const float extents[3] = {2, 4, 2};
        float nearest[3];
        query->findNearestPoly(at, extents, &filter, &start, nearest);
        dtPolyRef target = 0;
        float point[3];
        // A start of 0 means no polygon lies within the search extents. Then, or when no random
        // point is found, the agent keeps its state and is tried again next frame.
        if (start != 0 && dtStatusSucceed(query->findRandomPointAroundCircle(
                              start, nearest, kWanderRadius, &filter,
                              [] { return engine::Random::Value(); }, &target, point))) {
            crowd->requestMoveTarget(index, target, point);
        }
    }

    void Frame() {
        for (int i = 0; i < animals; ++i) {
            Wander(i, *crowd->getAgent(i));
        }
        crowd->update(static_cast<float>(kFrame), nullptr);
        accumulator += kFrame;
        // Six frames of 1/60 s make five steps of 1/50 s: the first frame runs none and the next
        // five run one each. The 1e-9 keeps rounding from delaying the step that falls due exactly
        // on the sixth frame.
        while (accumulator + 1e-9 >= kFixedStep) {
            accumulator -= kFixedStep;
            for (int i = 0; i < animals; ++i) {
                const float* p = crowd->getAgent(i)->npos;
                btTransform pose;
                pose.setIdentity();
                // The agent's position is at its feet while the capsule's origin is its centre,
                // hence the 0.75 m lift.
                pose.setOrigin(btVector3(p[0], p[1] + kHeight * 0.5f, p[2]));
                bodies[i]->setWorldTransform(pose);
                world.updateSingleAabb(bodies[i].get());
            }
            world.performDiscreteCollisionDetection();
        }
    }
};

// The herds share no base class; any type with a Frame() method fits.
template <class Herd>
double Microseconds(Herd& herd) {
    auto start = std::chrono::steady_clock::now();
    herd.Frame();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_AnimalsFrame(benchmark::State& state) {
    const int animals = static_cast<int>(state.range(0));
    EngineHerd engineHerd(animals);
    BareHerd bareHerd(animals);
    // Keeps the first burst of path requests, when no agent has a target, out of the measurement.
    // For BareHerd, 120 frames are 2 s, or 100 overlap passes.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engineHerd.Frame();
        bareHerd.Frame();
    }
    double engineTotal = 0;
    double bareTotal = 0;
    for (auto _ : state) {
        // Alternating the herds exposes both to the same machine conditions. The benchmark's own
        // time column covers the pair together; only the counters tell them apart.
        engineTotal += Microseconds(engineHerd);
        bareTotal += Microseconds(bareHerd);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["engine_us_per_agent"] = engineTotal / frames / animals;
    state.counters["bare_us_per_agent"] = bareTotal / frames / animals;
    // Above 1, the engine's frame costs more than the bare one.
    state.counters["ratio"] = engineTotal / bareTotal;
}
BENCHMARK(BM_AnimalsFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
