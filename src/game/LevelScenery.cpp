/*
 * Turns a level's ground and obstacles into navigation geometry and builds the navigation mesh
 * from it whenever the level is enabled.
 */
#include "game/LevelScenery.h"

#include "platform/engine/Transform.h"
#include "platform/nav/Navigation.h"

namespace lasso {

engine::NavGeometry LevelScenery::Geometry() const {
    engine::NavGeometry geometry;
    const engine::Transform& root = GetTransform();
    geometry.AddPlane(root.Position(), {Ground.x, Ground.z});
    for (const ObstacleRecord& obstacle : Obstacles) {
        const glm::vec3 base = root.TransformPoint(obstacle.Position);
        // The recorded position is the obstacle's base, so the centre is raised by half the
        // height: 4 high means 2 up.
        geometry.AddBox(base + glm::vec3(0, obstacle.Size.y / 2, 0), obstacle.Size, obstacle.Yaw,
                        engine::NavSurface::Obstacle);
    }
    return geometry;
}

void LevelScenery::OnEnable() {
    engine::Navigation::Build(Geometry());
}

}  // namespace lasso
