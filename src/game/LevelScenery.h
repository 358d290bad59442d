#pragma once

#include <vector>

#include "game/ContentRecords.h"
#include "platform/engine/Component.h"

namespace lasso {

// On a level's root: what its ground and obstacles are, for colliders, meshes and the navigation
// mesh to be built from; each obstacle also stands as a child object of "Obstacles".
class LevelScenery : public engine::Component {
public:
    Vec3 Ground;
    std::vector<ObstacleRecord> Obstacles;
    std::vector<AnimalSpawnRecord> Animals;
    bool Tutorial = false;
};

}  // namespace lasso
