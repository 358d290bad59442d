/*
 * Describes the game's content as plain records: levels, animal kinds, riders and tutorial cards.
 * LoadContent reads one from the packaged resources by path, using the Fields() list that pairs
 * stored names with members. The level catalogue is the entry point for levels, as it holds the
 * paths of the single level files. A member's initial value is what a record built in code starts
 * with, and a member missing from Fields() takes no part in loading.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/level/LevelTypes.h"
#include "framework/session/GameTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/io/Record.h"
#include "platform/io/ResourceFolder.h"
#include "platform/ui/GlmValues.h"

namespace lasso {

// A fence, rock or tree: where it stands, its size in metres and its turn about the vertical.
struct ObstacleRecord {
    std::string Kind;
    glm::vec3 Position{0.0f};
    glm::vec3 Size{1.0f};
    float Yaw = 0;  // degrees

    static constexpr auto Fields() {
        using T = ObstacleRecord;
        // A tuple, because pointers to members of different types cannot share one array. The
        // strings are the names used in the content, so changing one means changing the content
        // files as well.
        return std::make_tuple(engine::Field("Kind", &T::Kind),
                               engine::Field("Position", &T::Position),
                               engine::Field("Size", &T::Size), engine::Field("Yaw", &T::Yaw));
    }
};

// Where one rider starts and which rider it is.
struct SpawnRecord {
    int32_t PlayerIndex = 0;  // into the riders, from 0
    glm::vec3 Position{0.0f};
    float Yaw = 0;

    static constexpr auto Fields() {
        using T = SpawnRecord;
        return std::make_tuple(engine::Field("PlayerIndex", &T::PlayerIndex),
                               engine::Field("Position", &T::Position),
                               engine::Field("Yaw", &T::Yaw));
    }
};

// One animal to place. BuildAnimal takes only the position and yaw from here; looks and behaviour
// come from the AnimalKindRecord passed beside it.
struct AnimalSpawnRecord {
    std::string Kind;  // a counter's name: "bull", "goat", ...
    // Relative to the parent object the animal is built under.
    glm::vec3 Position{0.0f};
    // Degrees about the vertical axis; BuildAnimal converts it to radians.
    float Yaw = 0;

    static constexpr auto Fields() {
        using T = AnimalSpawnRecord;
        return std::make_tuple(engine::Field("Kind", &T::Kind),
                               engine::Field("Position", &T::Position),
                               engine::Field("Yaw", &T::Yaw));
    }
};

// One step of a level, as the text to show and an optional place to point at.
struct ObjectiveRecord {
    std::string Instruction;
    // Optional, so an objective without a marker differs from one whose marker stands at the
    // origin.
    std::optional<glm::vec3> Marker;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Instruction", &ObjectiveRecord::Instruction),
                               engine::Field("Marker", &ObjectiveRecord::Marker));
    }
};

// One level file ("Levels/Level1"): scenery, spawns, objectives, catch targets, time, rewards.
struct LevelRecord {
    std::string LevelName;
    std::string LevelBrief;
    bool Tutorial = false;
    glm::vec3 Ground{100, 1, 100};  // width, thickness, depth
    std::vector<ObstacleRecord> Obstacles;
    SpawnRecord PrimaryPlayer;
    // Separate from the list below, so a level can keep its secondary spawns written down while
    // they are switched off.
    bool EnableSecondaryPlayers = false;
    std::vector<SpawnRecord> SecondaryPlayers;
    std::vector<AnimalSpawnRecord> Animals;
    std::vector<ObjectiveRecord> Objectives;
    quillon::lumen::CatchTargets Targets;
    // A fresh record has the timer on with zero minutes and seconds, so a timed level has to
    // supply its own time.
    bool EnableTimer = true;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
    bool EnableRewards = true;
    std::vector<quillon::lumen::RewardData> LevelRewards;

    static constexpr auto Fields() {
        using T = LevelRecord;
        return std::make_tuple(
            engine::Field("LevelName", &T::LevelName), engine::Field("LevelBrief", &T::LevelBrief),
            engine::Field("Tutorial", &T::Tutorial), engine::Field("Ground", &T::Ground),
            engine::Field("Obstacles", &T::Obstacles),
            engine::Field("PrimaryPlayer", &T::PrimaryPlayer),
            engine::Field("EnableSecondaryPlayers", &T::EnableSecondaryPlayers),
            engine::Field("SecondaryPlayers", &T::SecondaryPlayers),
            engine::Field("Animals", &T::Animals), engine::Field("Objectives", &T::Objectives),
            engine::Field("Targets", &T::Targets), engine::Field("EnableTimer", &T::EnableTimer),
            engine::Field("Minutes", &T::Minutes), engine::Field("Seconds", &T::Seconds),
            engine::Field("EnableRewards", &T::EnableRewards),
            engine::Field("LevelRewards", &T::LevelRewards));
    }
};

// The gameplay scene's settings and the level files it plays ("Levels/Levels").
struct LevelCatalogue {
    // Level 3, for example, is Levels[2]. Inserting a path in the middle renumbers every level
    // after it, and an empty list has no valid level number.
    std::vector<std::string> Levels;  // resource paths, level n at n - 1
    // Held outside Levels, so it takes up no level number.
    std::string SurvivalLevel;
    quillon::lumen::Scenes PreviousScene = quillon::lumen::Scenes::MainMenu;
    quillon::lumen::Scenes NextScene = quillon::lumen::Scenes::GamePlay;
    bool EnableLoadingScreen = true;
    bool EnableBriefing = true;
    bool EnableSurvivalBriefing = true;
    bool EnableReason = true;
    std::vector<quillon::lumen::GameOverReason> Reasons;
    float GameWinDelay = 2;
    // The spelling is part of the stored format, since Fields() uses the same string; renaming it
    // means editing the content too.
    float GameLooseDelay = 2;
    int32_t RateCounter = 3;

    static constexpr auto Fields() {
        using T = LevelCatalogue;
        return std::make_tuple(
            engine::Field("Levels", &T::Levels), engine::Field("SurvivalLevel", &T::SurvivalLevel),
            engine::Field("PreviousScene", &T::PreviousScene),
            engine::Field("NextScene", &T::NextScene),
            engine::Field("EnableLoadingScreen", &T::EnableLoadingScreen),
            engine::Field("EnableBriefing", &T::EnableBriefing),
            engine::Field("EnableSurvivalBriefing", &T::EnableSurvivalBriefing),
            engine::Field("EnableReason", &T::EnableReason), engine::Field("Reasons", &T::Reasons),
            engine::Field("GameWinDelay", &T::GameWinDelay),
            engine::Field("GameLooseDelay", &T::GameLooseDelay),
            engine::Field("RateCounter", &T::RateCounter));
    }
};

// How an animal kind behaves ("Animals/AnimalKinds"); ObjectName is what its objects are called,
// so the catch counters recognise them.
struct AnimalKindRecord {
    std::string Kind;
    // Kept apart from Kind because the built object takes this name, while Kind names the entry
    // itself.
    std::string ObjectName;
    std::string Model;  // "Models/Cow"
    // This value and those below reach the animal through AddController, which copies them
    // unchanged.
    float wanderRadius = 10;
    float wanderTimer = 5;
    // Used twice: the navigation agent starts at this speed and the controller receives it as
    // well.
    float walkSpeed = 1.5f;
    float runSpeed = 5;
    // Independent of CanFlee, so a kind may have both, either or neither. The defaults describe an
    // animal that flees and does not attack.
    bool CanAttack = false;
    bool CanFlee = true;
    float playerDetectDistance = 10;
    // The default of 2 lies well inside the default detection distance of 10; nothing here
    // enforces that order, so content that changes one should be checked against the other.
    float attackDistance = 2;
    float NextAttackWait = 2;

    static constexpr auto Fields() {
        using T = AnimalKindRecord;
        return std::make_tuple(
            engine::Field("Kind", &T::Kind), engine::Field("ObjectName", &T::ObjectName),
            engine::Field("Model", &T::Model), engine::Field("wanderRadius", &T::wanderRadius),
            engine::Field("wanderTimer", &T::wanderTimer),
            engine::Field("walkSpeed", &T::walkSpeed), engine::Field("runSpeed", &T::runSpeed),
            engine::Field("CanAttack", &T::CanAttack), engine::Field("CanFlee", &T::CanFlee),
            engine::Field("playerDetectDistance", &T::playerDetectDistance),
            engine::Field("attackDistance", &T::attackDistance),
            engine::Field("NextAttackWait", &T::NextAttackWait));
    }
};

// Wraps the list because LoadContent reads a record with Fields(), which a bare vector does not
// have.
struct AnimalKindList {
    std::vector<AnimalKindRecord> Kinds;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Kinds", &AnimalKindList::Kinds));
    }
};

// A selectable rider ("Players/Riders") and how it is unlocked: PurchaseType 0 free,
// 1 by reaching LevelRequired, 2 for VirtualItemPrice coins.
struct RiderRecord {
    std::string PlayerName;
    std::string PlayerInfo;
    // Bare numbers without names, so their order in the content is all that tells them apart.
    std::vector<int32_t> Attributes;
    // The default of 0 makes a rider free, whatever price or level stands below.
    int32_t PurchaseType = 0;
    int32_t VirtualItemPrice = 0;
    int32_t LevelRequired = 0;

    static constexpr auto Fields() {
        using T = RiderRecord;
        return std::make_tuple(engine::Field("PlayerName", &T::PlayerName),
                               engine::Field("PlayerInfo", &T::PlayerInfo),
                               engine::Field("Attributes", &T::Attributes),
                               engine::Field("PurchaseType", &T::PurchaseType),
                               engine::Field("VirtualItemPrice", &T::VirtualItemPrice),
                               engine::Field("LevelRequired", &T::LevelRequired));
    }
};

// The order of the riders matters wherever one is chosen by index, so adding at the end is less
// disruptive than inserting.
struct RiderList {
    std::vector<RiderRecord> Riders;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Riders", &RiderList::Riders));
    }
};

// One instruction card of a tutorial level and the control it points at (a path under the
// gameplay canvas, "ThrowButton").
struct TutorialCardRecord {
    std::string Instruction;
    // BuildTutorialCards does not use this path; it builds the card from the instruction and the
    // button label alone.
    std::string Target;
    std::string ButtonLabel = "OK";

    static constexpr auto Fields() {
        using T = TutorialCardRecord;
        return std::make_tuple(engine::Field("Instruction", &T::Instruction),
                               engine::Field("Target", &T::Target),
                               engine::Field("ButtonLabel", &T::ButtonLabel));
    }
};

// The cards of the tutorial levels ("Tutorials/Tutorial"); no time scale: the kit's default.
struct TutorialRecord {
    float InstructionDelay = 1;
    // Optional, so that 0, which stops scaled time, stays different from giving no scale at all.
    std::optional<float> TimeScale;
    std::vector<TutorialCardRecord> Cards;

    static constexpr auto Fields() {
        using T = TutorialRecord;
        return std::make_tuple(engine::Field("InstructionDelay", &T::InstructionDelay),
                               engine::Field("TimeScale", &T::TimeScale),
                               engine::Field("Cards", &T::Cards));
    }
};

// Fixed resource paths to pass to LoadContent. Single level files have no constant here because
// the catalogue lists them.
inline constexpr std::string_view kLevelCataloguePath = "Levels/Levels";
inline constexpr std::string_view kAnimalKindsPath = "Animals/AnimalKinds";
inline constexpr std::string_view kRidersPath = "Players/Riders";
inline constexpr std::string_view kTutorialPath = "Tutorials/Tutorial";

// A packaged content record; none, with an error line naming it, when it cannot be read.
template <engine::IsRecord T>
std::optional<T> LoadContent(std::string_view path) {
    std::string error;
    // T cannot be deduced from the path, so callers name it, as in
    // LoadContent<LevelRecord>("Levels/Level1").
    std::optional<T> record = engine::Process::Current().Resources().LoadRecord<T>(path, &error);
    // A failure is logged but does not stop anything; the caller receives an empty optional and
    // must test it before use.
    if (!record) {
        engine::LogError(error);
    }
    return record;
}

}  // namespace lasso
