#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "game/ContentRecords.h"
#include "platform/engine/Component.h"
#include "platform/nav/NavGeometry.h"

namespace lasso {

// On a level's root: what its ground and obstacles are, for colliders, meshes and the navigation
// mesh to be built from; each obstacle also stands as a child object of "Obstacles". When the
// level is shown its navigation mesh is built.
class LevelScenery : public engine::Component {
public:
    glm::vec3 Ground{0.0f};
    std::vector<ObstacleRecord> Obstacles;
    std::vector<AnimalSpawnRecord> Animals;
    bool Tutorial = false;

    // The ground's top face at y 0 and each obstacle standing on it, as the level's root places
    // them.
    engine::NavGeometry Geometry() const;

protected:
    void OnEnable() override;
};

}  // namespace lasso
