#pragma once

#include <string>

#include "framework/level/LevelTypes.h"
#include "game/ContentRecords.h"

namespace engine {
class GameObject;
}

namespace lasso {

// Builds a level's objects under `parent` from its record and returns the level as the
// controller plays it:
//   <name>/Ground, Obstacles/<Kind><n> (box collider, model), AnimalSpawns/<kind><n>,
//   Animals/<ObjectName> (one per spawn, of `kinds`), ObjectiveMarkers/Objective<n>,
//   PlayerSpawns/PrimarySpawn, PlayerSpawns/SecondarySpawn<n>.
// The level is built hidden.
quillon::lumen::LevelData BuildLevel(engine::GameObject& parent, const std::string& name,
                                     const LevelRecord& record, const AnimalKindList& kinds);

}  // namespace lasso
