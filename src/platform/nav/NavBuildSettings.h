#pragma once

namespace engine {

// How a navigation mesh is voxelised and who walks on it. Lengths in metres, angles in degrees.
// The whole level becomes one tile: at 0.3 m cells a 200 × 200 m level builds well under a second.
struct NavBuildSettings {
    float cellSize = 0.3f;    // horizontal voxel size
    float cellHeight = 0.2f;  // vertical voxel size
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;   // highest step walked up or down
    float agentMaxSlope = 45.0f;  // steepest ground walked on
};

}  // namespace engine
