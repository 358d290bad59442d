/*
 * Compares the list from FindSetupProblems with a table of expected problems, where each case
 * spoils a valid scene in its own way. Scene holds the levels, the players, the chosen numbers and
 * the mode, and hands them to the function when Problems() is called. The loop applies a case's
 * change to a new Scene and compares the step, log level and text of each entry in order. Both the
 * order and the end of the list matter, since some faults end the checks and others only add an
 * entry. The chosen level and player count from one, while the player indexes stored in a level
 * count from zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/level/LevelSetupChecks.h"

using engine::LogLevel;
using quillon::lumen::FindSetupProblems;
using quillon::lumen::GameMode;
using quillon::lumen::LevelData;
using quillon::lumen::SetupProblem;
using quillon::lumen::SetupStep;

namespace {

// A scene that passes every check: two levels, two players; the second level is chosen, its
// primary player is the first and the second rides beside it.
struct Scene {
    std::vector<LevelData> levels{Level(), Level()};
    // Kept apart from the levels table so that a case can spoil the survival level and the chosen
    // level independently.
    LevelData survivalLevel = Level();
    std::vector<quillon::lumen::controllers::PlayerAttributes> players{{"Rider", {}, {}},
                                                                       {"Partner", {}, {}}};
    int32_t level = 2;
    // Player 1 is the same entry as PlayerIndex 0 in Level(), so the secondary at index 1 is a
    // different player.
    int32_t player = 1;
    GameMode mode = GameMode::LevelMode;

    static LevelData Level() {
        LevelData level;
        level.PrimaryPlayer.PlayerIndex = 0;
        level.EnableSecondaryPlayers = true;
        level.SecondaryPlayers = {{1, {}}};
        // Two objectives let the table check that warnings number each objective, starting at 1.
        level.Objectives = {{"Catch a cow", {}, {}}, {"Catch a pig", {}, {}}};
        // One default reward is enough, because the check asks only that the list is not empty.
        level.LevelRewards = {{}};
        return level;
    }
    // Fixed to the second entry whatever the level member says, so a case that empties levels must
    // not call it.
    LevelData& Chosen() { return levels[1]; }
    std::vector<SetupProblem> Problems() const {
        return FindSetupProblems({levels, survivalLevel, players, level, player, mode});
    }
};

// A flat form of SetupProblem, which keeps its log level and text inside its line member.
struct Expected {
    SetupStep step;
    LogLevel level;
    std::string text;
};

Expected Error(SetupStep step, std::string text) {
    return {step, LogLevel::Error, std::move(text)};
}

Expected Warning(SetupStep step, std::string text) {
    return {step, LogLevel::Warning, std::move(text)};
}

TEST(LevelSetupChecksTest, ListsWhatSetUpReportsInItsOrderAndEndsWhereSetUpStops) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        std::vector<Expected> problems;
    };
    // Serves both as a case's change and as a helper inside another case, whose lambda captures it
    // by reference. It therefore has to be declared before the table.
    const auto noInstructions = [](Scene& scene) {
        for (auto& objective : scene.Chosen().Objectives) {
            objective.Instruction.clear();
        }
    };
    const Case cases[] = {
        {"a good configuration", [](Scene&) {}, {}},
        {"no levels",
         [](Scene& scene) { scene.levels.clear(); },
         {Error(SetupStep::Levels, "You have not defined any levels in the editor!")}},
        {"level before the first",
         [](Scene& scene) { scene.level = 0; },
         {Error(SetupStep::ChosenLevel, "Level->0 has not been defined in the editor !")}},
        {"level past the last",
         [](Scene& scene) { scene.level = 3; },
         {Error(SetupStep::ChosenLevel, "Level->3 has not been defined in the editor !")}},
        {"no players, and the level is not read",
         [&](Scene& scene) {
             // The instructions are cleared too, so a check that went on past the missing players
             // would add two warnings to the one expected error.
             scene.players.clear();
             noInstructions(scene);
         },
         {Error(SetupStep::Players, "No Players have been assigned in the inspector !")}},
        {"player past the last: no secondary is read, the level is",
         [](Scene& scene) {
             // With two players, 3 is one past the last. The secondary at index 0 would be
             // reported if it were read, while the missing rewards are reported, so this fault
             // skips one step without ending the list.
             scene.player = 3;
             scene.Chosen().SecondaryPlayers = {{0, {}}};
             scene.Chosen().LevelRewards.clear();
         },
         {Error(SetupStep::ChosenPlayer, "Player->3 has not been assigned in the inspector !"),
          Error(SetupStep::LevelContents, "No Rewards have been defined in the inspector !")}},
        {"player before the first",
         [](Scene& scene) { scene.player = 0; },
         {Error(SetupStep::ChosenPlayer, "Player->0 has not been assigned in the inspector !")}},
        {"secondary players that are the primary or no player, in their order",
         [](Scene& scene) {
             // With two players and the primary at 0, only index 1 is valid and adds no entry. The
             // other three are reported in the order they are listed, not sorted by index or kind.
             scene.Chosen().SecondaryPlayers = {{2, {}}, {1, {}}, {0, {}}, {-1, {}}};
         },
         {Error(SetupStep::SecondaryPlayers,
                "Player at Index->2 has not been assigned in the inspector !"),
          Error(SetupStep::SecondaryPlayers,
                "Secondary player at Index->0 already specified as primary !"),
          Error(SetupStep::SecondaryPlayers,
                "Player at Index->-1 has not been assigned in the inspector !")}},
        {"no secondary players",
         [](Scene& scene) { scene.Chosen().SecondaryPlayers.clear(); },
         {Warning(SetupStep::SecondaryPlayers,
                  "You have not specified any secondary players for Level->2")}},
        {"secondary players switched off are not read",
         [](Scene& scene) {
             // Index 0 is the primary and would be an error, so an empty result proves that the
             // list is skipped.
             scene.Chosen().EnableSecondaryPlayers = false;
             scene.Chosen().SecondaryPlayers = {{0, {}}};
         },
         {}},
        {"no objectives",
         [](Scene& scene) { scene.Chosen().Objectives.clear(); },
         {Error(SetupStep::LevelContents, "No Objectives have been defined in the inspector !")}},
        {"objectives without instruction",
         noInstructions,
         {Warning(SetupStep::LevelContents,
                  "Please write insctruction for Level->2 Objective->1 in the inspector !"),
          Warning(SetupStep::LevelContents,
                  "Please write insctruction for Level->2 Objective->2 in the inspector !")}},
        {"rewards switched on but none defined",
         [](Scene& scene) { scene.Chosen().LevelRewards.clear(); },
         {Error(SetupStep::LevelContents, "No Rewards have been defined in the inspector !")}},
        {"rewards switched off and none defined",
         [](Scene& scene) {
             // The flag must go off together with the rewards: the case above shows that an empty
             // list alone is an error.
             scene.Chosen().EnableRewards = false;
             scene.Chosen().LevelRewards.clear();
         },
         {}},
        {"every step at fault",
         [](Scene& scene) {
             // All three entries are errors, yet none of them ends the list, unlike missing levels
             // or players.
             scene.Chosen().SecondaryPlayers = {{0, {}}};
             scene.Chosen().Objectives.clear();
             scene.Chosen().LevelRewards.clear();
         },
         {Error(SetupStep::SecondaryPlayers,
                "Secondary player at Index->0 already specified as primary !"),
          Error(SetupStep::LevelContents, "No Objectives have been defined in the inspector !"),
          Error(SetupStep::LevelContents, "No Rewards have been defined in the inspector !")}},
        {"survival: the survival level's secondaries are read, the chosen level is not",
         [](Scene& scene) {
             // The chosen level has two faults of its own, which must stay out of the result. The
             // warning still says Level->2 because its number comes from the chosen level, even
             // though the survival level is the one read.
             scene.mode = GameMode::SurvivalMode;
             scene.survivalLevel.SecondaryPlayers.clear();
             scene.Chosen().Objectives.clear();
             scene.Chosen().SecondaryPlayers = {{0, {}}};
         },
         {Warning(SetupStep::SecondaryPlayers,
                  "You have not specified any secondary players for Level->2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps one change from leaking into the next.
        Scene scene;
        c.change(scene);
        const std::vector<SetupProblem> problems = scene.Problems();
        // Stops the test before the loop below can index past the shorter list. Cases later in the
        // table are then not run.
        ASSERT_EQ(problems.size(), c.problems.size());
        for (size_t i = 0; i < problems.size(); ++i) {
            EXPECT_EQ(problems[i].step, c.problems[i].step) << i;
            EXPECT_EQ(problems[i].line.level, c.problems[i].level) << i;
            EXPECT_EQ(problems[i].line.text, c.problems[i].text) << i;
        }
    }
}

}  // namespace
