/*
 * Turns one level record into a hidden tree of objects and the LevelData that the controller
 * plays. BuildLevel creates the root, copies the scenery data onto it, adds the ground, obstacles
 * and animals, and then fills the LevelData with plain settings and references to the marker
 * objects it creates on the way. The helpers attach their objects to the tree, and nearly all of
 * them share AddMarker for placing a named child. Data that cannot be matched, such as an unknown
 * animal kind, is logged and does not stop the build.
 */
#include "game/LevelBuilder.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "game/AnimalBuilder.h"
#include "game/LevelScenery.h"
#include "game/SceneryModel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"

namespace lasso {

namespace {

// Position and yaw are local to the parent. Yaw is in degrees and turns about the vertical axis.
engine::GameObject& AddMarker(engine::GameObject& parent, const std::string& name,
                              const glm::vec3& position, float yaw) {
    engine::GameObject& marker = parent.CreateChild(name);
    marker.GetTransform().SetLocalPosition(position);
    marker.GetTransform().SetLocalRotation(
        glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
    return marker;
}

// Joins the record's player index with a new marker object, so the spawn point is read from the
// scene and not from the record.
quillon::lumen::PlayerSpawn AddPlayerSpawn(engine::GameObject& holder, const std::string& name,
                                           const SpawnRecord& spawn) {
    return {spawn.PlayerIndex, AddMarker(holder, name, spawn.Position, spawn.Yaw)};
}

// Scenery models fill a unit box standing on its base; the object's scale gives their size.
void AddObstacles(engine::GameObject& root, const std::vector<ObstacleRecord>& records) {
    engine::GameObject& obstacles = root.CreateChild("Obstacles");
    for (size_t i = 0; i < records.size(); ++i) {
        const ObstacleRecord& record = records[i];
        // The number is the place in the whole list, not a count per kind: kinds A, B, A become
        // "A1", "B2", "A3". This keeps the names unique when a kind repeats.
        engine::GameObject& obstacle =
            AddMarker(obstacles, record.Kind + std::to_string(i + 1), record.Position, record.Yaw);
        obstacle.GetTransform().SetLocalScale(record.Size);
        // The unit box stands on its base, so its middle lies at y 0.5. With a height of 4 the
        // scale moves that centre to 2, and the collider covers 0 to 4 like the model does.
        obstacle.AddComponent<engine::BoxCollider>().SetCenter({0, 0.5f, 0});
        AddModel(obstacle, "Models/" + record.Kind);
    }
}

// The first match wins if a kind is listed twice, and null means there is none. The pointer refers
// into the list, so it is valid only as long as the list is alive and unchanged.
const AnimalKindRecord* FindKind(const AnimalKindList& kinds, const std::string& kind) {
    for (const AnimalKindRecord& record : kinds.Kinds) {
        if (record.Kind == kind) {
            return &record;
        }
    }
    return nullptr;
}

void AddAnimals(engine::GameObject& root, const LevelRecord& record, const AnimalKindList& kinds) {
    engine::GameObject& animals = root.CreateChild("Animals");
    for (const AnimalSpawnRecord& spawn : record.Animals) {
        if (const AnimalKindRecord* kind = FindKind(kinds, spawn.Kind)) {
            BuildAnimal(animals, *kind, spawn);
        } else {
            engine::LogError(
                fmt::format("{0}: no animal kind \"{1}\"", record.LevelName, spawn.Kind));
        }
    }
}

}  // namespace

quillon::lumen::LevelData BuildLevel(engine::GameObject& parent, const std::string& name,
                                     const LevelRecord& record, const AnimalKindList& kinds) {
    engine::GameObject& root = parent.CreateChild(name);
    root.SetActive(false);  // shown, with its navigation mesh, when it is played
    // The root is already inactive here, so the ground and obstacles are filled in before
    // LevelScenery::OnEnable builds a navigation mesh from them.
    auto& scenery = root.AddComponent<LevelScenery>();
    scenery.Ground = record.Ground;
    scenery.Obstacles = record.Obstacles;
    scenery.Animals = record.Animals;
    scenery.Tutorial = record.Tutorial;
    engine::GameObject& ground = root.CreateChild("Ground");
    ground.GetTransform().SetLocalScale(record.Ground);
    AddModel(ground, "Models/Ground");
    AddObstacles(root, record.Obstacles);
    AddAnimals(root, record, kinds);
    engine::GameObject& animals = root.CreateChild("AnimalSpawns");
    // Each spawn gets a marker, including one whose kind is unknown and which therefore has no
    // animal.
    for (size_t i = 0; i < record.Animals.size(); ++i) {
        const AnimalSpawnRecord& animal = record.Animals[i];
        AddMarker(animals, animal.Kind + std::to_string(i + 1), animal.Position, animal.Yaw);
    }

    quillon::lumen::LevelData level;
    // LevelData derives from CatchTargets. Assigning through the base reference copies all the
    // targets at once and leaves the other fields to be set below.
    static_cast<quillon::lumen::CatchTargets&>(level) = record.Targets;
    level.LevelName = record.LevelName;
    level.LevelObject = root;
    level.LevelBrief = record.LevelBrief;
    level.EnableTimer = record.EnableTimer;
    level.Minutes = record.Minutes;
    level.Seconds = record.Seconds;
    level.EnableRewards = record.EnableRewards;
    level.LevelRewards = record.LevelRewards;

    engine::GameObject& markers = root.CreateChild("ObjectiveMarkers");
    for (size_t i = 0; i < record.Objectives.size(); ++i) {
        const ObjectiveRecord& objective = record.Objectives[i];
        quillon::lumen::ObjectivesInfo info{objective.Instruction, {}, {}};
        // An objective without a marker keeps an empty reference but still uses up its number: if
        // only the third has one, the object is "Objective3".
        if (objective.Marker) {
            info.ObjectiveMarker =
                AddMarker(markers, "Objective" + std::to_string(i + 1), *objective.Marker, 0);
        }
        level.Objectives.push_back(std::move(info));
    }

    engine::GameObject& spawns = root.CreateChild("PlayerSpawns");
    level.PrimaryPlayer = AddPlayerSpawn(spawns, "PrimarySpawn", record.PrimaryPlayer);
    level.EnableSecondaryPlayers = record.EnableSecondaryPlayers;
    // These spawns are built even if secondary players are disabled; the flag is handed on
    // separately.
    for (size_t i = 0; i < record.SecondaryPlayers.size(); ++i) {
        level.SecondaryPlayers.push_back(AddPlayerSpawn(
            spawns, "SecondarySpawn" + std::to_string(i + 1), record.SecondaryPlayers[i]));
    }
    return level;
}

}  // namespace lasso
