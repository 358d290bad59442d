/*
 * Loads the packaged level, animal and rider records and checks them against each other and
 * against the catch rule table, so that a content edit which leaves a level short of animals fails
 * here. Each test loads its records anew through LoadContent and asserts the load before it reads
 * a field. The rule table ties the records together: a rule carries a kind name and a pointer to
 * the matching member of a level's Targets, so one loop can compare supply with demand for all
 * kinds.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "framework/level/CatchRules.h"
#include "game/ContentRecords.h"
#include "support/TestProcess.h"

using lasso::LevelRecord;
using lasso::LoadContent;

namespace {

class LevelContentTest : public testing_support::TestProcess {};

TEST_F(LevelContentTest, EveryLevelHoldsTheAnimalsItAsksForWithObjectivesTimeAndRewards) {
    const auto catalogue = LoadContent<lasso::LevelCatalogue>(lasso::kLevelCataloguePath);
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->Levels.size(), 10u);
    std::vector<std::string> paths = catalogue->Levels;
    // The survival level is held apart from the list of ten, so it is appended here to go through
    // the same checks, eleven paths in all.
    paths.push_back(catalogue->SurvivalLevel);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto level = LoadContent<LevelRecord>(path);
        ASSERT_TRUE(level);
        EXPECT_FALSE(level->Objectives.empty());
        for (const auto& objective : level->Objectives) {
            EXPECT_FALSE(objective.Instruction.empty());
        }
        // The two fields are checked as one sum, so a level of 0 minutes 45 seconds passes while
        // 0:00 fails.
        EXPECT_GT(level->Minutes * 60 + level->Seconds, 0);
        EXPECT_FALSE(level->LevelRewards.empty());
        for (const auto& obstacle : level->Obstacles) {
            EXPECT_TRUE(std::set<std::string>({"Fence", "Rock", "Tree"}).count(obstacle.Kind))
                << obstacle.Kind;
        }
        std::map<std::string, int> animals;
        for (const auto& animal : level->Animals) {
            ++animals[animal.Kind];
        }
        for (const auto& rule : quillon::lumen::kCatchRules) {
            // Indexing the map adds a missing kind with a count of 0, so a kind with a target of 0
            // passes even when the level has no such animal. The check below relies on these added
            // entries.
            EXPECT_GE(animals[std::string(rule.kindName)], level->Targets.*rule.target)
                << rule.kindName;
        }
        // By now the map has an entry for each rule's kind, so the lambda counts all the rules.
        // The sizes differ only when a record brought in a kind that no rule names: one stray kind
        // makes the map one larger than the count.
        EXPECT_EQ(animals.size(), [&] {
            size_t known = 0;
            for (const auto& rule : quillon::lumen::kCatchRules) {
                known += animals.count(std::string(rule.kindName));
            }
            return known;
        }()) << "an animal of an unknown kind";
    }
}

TEST_F(LevelContentTest, TheFirstLevelTeachesAndTheLastAsksForOneOfEachKind) {
    const auto first = LoadContent<LevelRecord>("Levels/Level1");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Tutorial);
    EXPECT_EQ(first->Objectives.size(), 2u);  // the tutorial, then the catch
    const auto last = LoadContent<LevelRecord>("Levels/Level10");
    ASSERT_TRUE(last);
    for (const auto& rule : quillon::lumen::kCatchRules) {
        EXPECT_EQ(last->Targets.*rule.target, 1) << rule.kindName;
    }
}

TEST_F(LevelContentTest, AnimalObjectNamesAreCountedAsTheirOwnKind) {
    const auto kinds = LoadContent<lasso::AnimalKindList>(lasso::kAnimalKindsPath);
    ASSERT_TRUE(kinds);
    ASSERT_EQ(kinds->Kinds.size(), quillon::lumen::kCatchRules.size());
    for (const auto& kind : kinds->Kinds) {
        // The object name has to lead back to the record's own kind through the matcher. The
        // assertion comes before the dereference because a name can match no rule.
        const auto rule = quillon::lumen::MatchCatch(kind.ObjectName);
        ASSERT_TRUE(rule) << kind.ObjectName;
        EXPECT_EQ(rule->kindName, kind.Kind);
        EXPECT_GT(kind.runSpeed, kind.walkSpeed) << kind.Kind;
        EXPECT_GT(kind.playerDetectDistance, kind.attackDistance) << kind.Kind;
    }
}

TEST_F(LevelContentTest, ThreeRidersOneFreeOneByLevelOneByCoins) {
    const auto riders = LoadContent<lasso::RiderList>(lasso::kRidersPath);
    ASSERT_TRUE(riders);
    ASSERT_EQ(riders->Riders.size(), 3u);
    // The riders are checked by position, so reordering the records breaks this test even when
    // their contents are unchanged.
    EXPECT_EQ(riders->Riders[0].PurchaseType, 0);
    EXPECT_EQ(riders->Riders[1].PurchaseType, 1);
    EXPECT_GT(riders->Riders[1].LevelRequired, 1);
    EXPECT_EQ(riders->Riders[2].PurchaseType, 2);
    EXPECT_GT(riders->Riders[2].VirtualItemPrice, 0);
}

}  // namespace
