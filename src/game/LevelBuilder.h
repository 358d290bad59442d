#pragma once

#include <string>

#include "framework/LevelTypes.h"
#include "game/ContentRecords.h"

namespace engine {
class GameObject;
}

namespace lasso {

// Builds a level's objects under `parent` from its record and returns the level as the
// controller plays it:
//   <name>/Ground, Obstacles/<Kind><n>, AnimalSpawns/<kind><n>, ObjectiveMarkers/Objective<n>,
//   PlayerSpawns/PrimarySpawn, PlayerSpawns/SecondarySpawn<n>.
quillon::lumen::LevelData BuildLevel(engine::GameObject& parent, const std::string& name,
                                     const LevelRecord& record);

}  // namespace lasso
