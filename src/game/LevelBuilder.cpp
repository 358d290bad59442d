#include "game/LevelBuilder.h"

#include <glm/gtc/quaternion.hpp>

#include "game/LevelScenery.h"
#include "platform/engine/GameObject.h"

namespace lasso {

namespace {

engine::GameObject& AddMarker(engine::GameObject& parent, const std::string& name,
                              const Vec3& position, float yaw) {
    engine::GameObject& marker = parent.CreateChild(name);
    marker.GetTransform().SetLocalPosition(position.ToGlm());
    marker.GetTransform().SetLocalRotation(
        glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
    return marker;
}

quillon::lumen::PlayerSpawn AddPlayerSpawn(engine::GameObject& holder, const std::string& name,
                                           const SpawnRecord& spawn) {
    return {spawn.PlayerIndex, AddMarker(holder, name, spawn.Position, spawn.Yaw)};
}

}  // namespace

quillon::lumen::LevelData BuildLevel(engine::GameObject& parent, const std::string& name,
                                     const LevelRecord& record) {
    engine::GameObject& root = parent.CreateChild(name);
    auto& scenery = root.AddComponent<LevelScenery>();
    scenery.Ground = record.Ground;
    scenery.Obstacles = record.Obstacles;
    scenery.Animals = record.Animals;
    scenery.Tutorial = record.Tutorial;
    root.CreateChild("Ground").GetTransform().SetLocalScale(record.Ground.ToGlm());

    engine::GameObject& obstacles = root.CreateChild("Obstacles");
    for (size_t i = 0; i < record.Obstacles.size(); ++i) {
        const ObstacleRecord& obstacle = record.Obstacles[i];
        AddMarker(obstacles, obstacle.Kind + std::to_string(i + 1), obstacle.Position, obstacle.Yaw)
            .GetTransform()
            .SetLocalScale(obstacle.Size.ToGlm());
    }
    engine::GameObject& animals = root.CreateChild("AnimalSpawns");
    for (size_t i = 0; i < record.Animals.size(); ++i) {
        const AnimalSpawnRecord& animal = record.Animals[i];
        AddMarker(animals, animal.Kind + std::to_string(i + 1), animal.Position, animal.Yaw);
    }

    quillon::lumen::LevelData level;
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
        if (objective.Marker) {
            info.ObjectiveMarker =
                AddMarker(markers, "Objective" + std::to_string(i + 1), *objective.Marker, 0);
        }
        level.Objectives.push_back(std::move(info));
    }

    engine::GameObject& spawns = root.CreateChild("PlayerSpawns");
    level.PrimaryPlayer = AddPlayerSpawn(spawns, "PrimarySpawn", record.PrimaryPlayer);
    level.EnableSecondaryPlayers = record.EnableSecondaryPlayers;
    for (size_t i = 0; i < record.SecondaryPlayers.size(); ++i) {
        level.SecondaryPlayers.push_back(AddPlayerSpawn(
            spawns, "SecondarySpawn" + std::to_string(i + 1), record.SecondaryPlayers[i]));
    }
    return level;
}

}  // namespace lasso
