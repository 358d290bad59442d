#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framework/level/LevelTypes.h"
#include "framework/session/GameTypes.h"
#include "platform/engine/Log.h"

namespace quillon::lumen {

// Where the level's set-up reports a problem, in its order, and what set-up does then.
enum class SetupStep {
    Levels,            // stops before any level is hidden
    ChosenLevel,       // stops
    Players,           // stops
    ChosenPlayer,      // goes on without placing any player
    SecondaryPlayers,  // goes on without the secondary players at fault
    LevelContents,     // goes on
};

// A fault in the scene's configuration, with the line set-up logs for it.
struct SetupProblem {
    SetupStep step;
    engine::LogLine line;
};

// The configuration set-up checks: the scene's levels and players, and what the session chose.
struct LevelSetup {
    std::span<const LevelData> levels;
    const LevelData& survivalLevel;
    std::span<const controllers::PlayerAttributes> players;
    int32_t level = 1;   // from 1
    int32_t player = 1;  // from 1; read only when the level exists
    GameMode mode = GameMode::LevelMode;

    // The chosen level; none when it is not defined.
    const LevelData* ChosenLevel() const;
};

// Every problem set-up reports, in its order; the list ends where set-up stops.
std::vector<SetupProblem> FindSetupProblems(const LevelSetup& setup);
// What keeps a secondary player of `level` from being placed; none when it can be.
std::optional<SetupProblem> CheckSecondaryPlayer(const PlayerSpawn& secondary,
                                                 const LevelData& level, size_t playerCount);

}  // namespace quillon::lumen
