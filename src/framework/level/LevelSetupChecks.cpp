/*
 * Checks a chosen level, player and mode before anything in the scene is changed.
 * FindSetupProblems works from the basics to the details and returns problems tagged with the
 * set-up step they belong to; it logs nothing, so the caller decides when each is reported and
 * whether to go on. A missing level list, chosen level or player list ends the search at once,
 * because the later checks rely on them. Secondary players and level contents can add several
 * problems to one result.
 */
#include "framework/level/LevelSetupChecks.h"

#include <string>
#include <utility>

#include <fmt/format.h>

namespace quillon::lumen {

namespace {

SetupProblem Error(SetupStep step, std::string text) {
    return {step, {engine::LogLevel::Error, std::move(text)}};
}

SetupProblem Warning(SetupStep step, std::string text) {
    return {step, {engine::LogLevel::Warning, std::move(text)}};
}

bool HasPlayer(const LevelSetup& setup) {
    // Player numbers count from 1: with three players, 1 to 3 are valid.
    return setup.player >= 1 && setup.player <= static_cast<int32_t>(setup.players.size());
}

// The chosen level must exist, as it is dereferenced outside survival mode. FindSetupProblems has
// made sure of that before the call.
void CheckSecondaryPlayers(const LevelSetup& setup, std::vector<SetupProblem>& problems) {
    const LevelData& played =
        setup.mode == GameMode::SurvivalMode ? setup.survivalLevel : *setup.ChosenLevel();
    if (!played.EnableSecondaryPlayers) {
        return;
    }
    for (const PlayerSpawn& secondary : played.SecondaryPlayers) {
        if (std::optional<SetupProblem> problem =
                CheckSecondaryPlayer(secondary, played, setup.players.size())) {
            problems.push_back(std::move(*problem));
        }
    }
    // Secondary players that are enabled but not listed are worth only a warning; the level plays
    // without them.
    if (played.SecondaryPlayers.empty()) {
        problems.push_back(
            Warning(SetupStep::SecondaryPlayers,
                    fmt::format("You have not specified any secondary players for Level->{0}",
                                setup.level)));
    }
}

void CheckLevelContents(const LevelData& level, int32_t number,
                        std::vector<SetupProblem>& problems) {
    if (level.Objectives.empty()) {
        problems.push_back(
            Error(SetupStep::LevelContents, "No Objectives have been defined in the inspector !"));
    }
    for (size_t i = 0; i < level.Objectives.size(); ++i) {
        if (level.Objectives[i].Instruction.empty()) {
            problems.push_back(Warning(
                SetupStep::LevelContents,
                fmt::format(
                    "Please write insctruction for Level->{0} Objective->{1} in the inspector !",
                    number, i + 1)));
        }
    }
    if (level.EnableRewards && level.LevelRewards.empty()) {
        problems.push_back(
            Error(SetupStep::LevelContents, "No Rewards have been defined in the inspector !"));
    }
}

}  // namespace

// Level 1 is levels[0]; 0 or a number past the end gives null. The pointer refers into the setup's
// own levels, so it must not outlive them.
const LevelData* LevelSetup::ChosenLevel() const {
    if (level < 1 || level > static_cast<int32_t>(levels.size())) {
        return nullptr;
    }
    return &levels[static_cast<size_t>(level - 1)];
}

std::vector<SetupProblem> FindSetupProblems(const LevelSetup& setup) {
    if (setup.levels.empty()) {
        return {Error(SetupStep::Levels, "You have not defined any levels in the editor!")};
    }
    // Required in survival mode as well, although the survival level is the one played then.
    const LevelData* chosen = setup.ChosenLevel();
    if (chosen == nullptr) {
        return {Error(SetupStep::ChosenLevel,
                      fmt::format("Level->{0} has not been defined in the editor !", setup.level))};
    }
    if (setup.players.empty()) {
        return {Error(SetupStep::Players, "No Players have been assigned in the inspector !")};
    }
    std::vector<SetupProblem> problems;
    // Without a valid player only that error is added, and secondary players are not looked at;
    // set-up does not place them in that case either.
    if (HasPlayer(setup)) {
        CheckSecondaryPlayers(setup, problems);
    } else {
        problems.push_back(Error(
            SetupStep::ChosenPlayer,
            fmt::format("Player->{0} has not been assigned in the inspector !", setup.player)));
    }
    // The contents checked are those of the chosen level, which survival mode does not play.
    if (setup.mode != GameMode::SurvivalMode) {
        CheckLevelContents(*chosen, setup.level, problems);
    }
    return problems;
}

std::optional<SetupProblem> CheckSecondaryPlayer(const PlayerSpawn& secondary,
                                                 const LevelData& level, size_t playerCount) {
    // Both indices count from 0. This comparison comes first, so an index equal to the primary one
    // is reported as a duplicate even if it is out of range.
    if (secondary.PlayerIndex == level.PrimaryPlayer.PlayerIndex) {
        return Error(SetupStep::SecondaryPlayers,
                     fmt::format("Secondary player at Index->{0} already specified as primary !",
                                 secondary.PlayerIndex));
    }
    if (secondary.PlayerIndex < 0 || secondary.PlayerIndex >= static_cast<int32_t>(playerCount)) {
        return Error(SetupStep::SecondaryPlayers,
                     fmt::format("Player at Index->{0} has not been assigned in the inspector !",
                                 secondary.PlayerIndex));
    }
    return std::nullopt;
}

}  // namespace quillon::lumen
