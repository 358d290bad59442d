/*
 * Checks how object names map to animal kinds, when a set of catch counters counts as met, and how
 * time left turns into a reward. The functions are called directly on plain values, with no scene
 * or shared state between tests. Literal tables drive the name and reward tests, while the counter
 * test walks kCatchRules itself, so a rule added to that table is covered there without a change.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/level/CatchRules.h"
#include "framework/level/RewardRules.h"

using quillon::lumen::AllTargetsMet;
using quillon::lumen::AnimalKind;
using quillon::lumen::CatchTargets;
using quillon::lumen::MatchCatch;
using quillon::lumen::RewardForPercent;
using quillon::lumen::RewardInfo;
using quillon::lumen::TimeLeftPercent;

namespace {

TEST(CatchRulesTest, NameRulesAreCaseSensitiveAndTestedInOrder) {
    struct Case {
        std::string name;
        std::optional<AnimalKind> kind;
    };
    // The expected letter case differs by kind: bull, horse and deer match in small letters here,
    // the others in capitals.
    const Case cases[] = {
        {"bull (2)", AnimalKind::bull},
        {"Bull", std::nullopt},
        {"horse", AnimalKind::horse},
        {"deer_01", AnimalKind::deer},
        {"GOAT", AnimalKind::goat},
        {"goat", std::nullopt},
        {"BlackCOW", AnimalKind::cow},
        {"cow", std::nullopt},
        {"SHEEP", AnimalKind::sheep},
        {"ZEBRA 3", AnimalKind::zebra},
        {"zebra", std::nullopt},
        {"PIGLET", AnimalKind::pig},
        {"STAG", AnimalKind::stag},
        {"stag", std::nullopt},
        {"horse with bull", AnimalKind::bull},  // bull's rule is tested first
        {"COWSHEEP", AnimalKind::cow},
        {"", std::nullopt},
        {"Fence", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto rule = MatchCatch(c.name);
        // The assertion ends the test on a mismatch, so an empty c.kind is not dereferenced below.
        ASSERT_EQ(rule.has_value(), c.kind.has_value()) << c.name;
        if (rule) {
            EXPECT_EQ(rule->kind, *c.kind) << c.name;
        }
    }
}

TEST(CatchRulesTest, TargetsAreMetOnlyWhenEveryCounterIsZero) {
    CatchTargets targets;
    EXPECT_TRUE(AllTargetsMet(targets));
    for (const auto& rule : quillon::lumen::kCatchRules) {
        CatchTargets one;
        // The rule's target is a pointer to a member, so this raises one counter and leaves the
        // others met.
        one.*rule.target = 1;
        EXPECT_FALSE(AllTargetsMet(one)) << rule.kindName;
    }
}

TEST(RewardRulesTest, TimeLeftIsAShareOfTheLevelsTime) {
    EXPECT_FLOAT_EQ(TimeLeftPercent(30, 120), 25.0f);
    EXPECT_FLOAT_EQ(TimeLeftPercent(120, 120), 100.0f);
    // A level without time must give 0, not the NaN of a plain 0/0.
    EXPECT_FLOAT_EQ(TimeLeftPercent(0, 0), 0.0f);
    EXPECT_NEAR(TimeLeftPercent(119, 120), 99.1667f, 1e-3);
}

TEST(RewardRulesTest, TheLastBandHoldingTheWholePercentPaysAndNoBandPaysNothing) {
    // The bands overlap on purpose: 25 lies in 0-33 and in 20-30, and the later band pays 15.
    // Fractions are dropped first, so 33.9 counts as 33 and pays 10 instead of falling between two
    // bands.
    const std::vector<RewardInfo> bands{
        {{0, 33}, 10}, {{34, 66}, 20}, {{67, 100}, 40}, {{20, 30}, 15}};
    struct Case {
        float percent;
        int32_t amount;
    };
    for (const Case& c : {Case{25, 15}, Case{33.9f, 10}, Case{34, 20}, Case{100, 40},
                          Case{99.9f, 40}, Case{101, 0}, Case{-1, 0}}) {
        EXPECT_EQ(RewardForPercent(bands, c.percent), c.amount) << c.percent;
    }
    EXPECT_EQ(RewardForPercent({{{50, 60}, 5}}, 25), 0);
    EXPECT_EQ(RewardForPercent({}, 25), 0);
}

}  // namespace
