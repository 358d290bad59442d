#pragma once

#include <glm/vec3.hpp>

#include "platform/nav/NavGeometry.h"

namespace nav_test {

// A 30 × 30 m field with a wall across the middle: 1 m thick, 2 m high, 16 m long along z.
inline constexpr glm::vec3 kWallCenter{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kWallSize{1.0f, 2.0f, 16.0f};
inline constexpr glm::vec3 kWest{-10.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kEast{10.0f, 0.0f, 0.0f};

inline engine::NavGeometry SmallLevel() {
    engine::NavGeometry level;
    level.AddPlane(glm::vec3(0.0f), {30.0f, 30.0f});
    level.AddBox(kWallCenter, kWallSize, 0.0f, engine::NavSurface::Obstacle);
    return level;
}

// Inside the wall's footprint.
inline bool InWall(const glm::vec3& p) {
    return std::abs(p.x - kWallCenter.x) < kWallSize.x / 2 &&
           std::abs(p.z - kWallCenter.z) < kWallSize.z / 2;
}

}  // namespace nav_test
