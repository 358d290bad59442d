/*
 * Plain data records that carry network keys and ad unit ids between the settings and the code
 * that uses them. Each record describes itself through a static Fields(), which pairs a text name
 * with a pointer to the member, so generic code can walk a record without knowing its type. The id
 * records also compare by value, and the larger ones nest the unit sets, so comparing or walking
 * an outer record reaches the inner one.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/io/Record.h"

// Network identifiers of one store platform; an absent value is stored as empty text.
namespace quillon::adweave {

struct LevelPlayAdUnits {
    std::string BannerId;
    std::string MrecId;
    std::string InterstitialId;
    std::string RewardedId;

    // Compares the members one by one as exact text, so a difference in letter case makes two sets
    // unequal.
    bool operator==(const LevelPlayAdUnits&) const = default;
    // A new member is compared by the defaulted operator at once, but it appears here only when a
    // line is added for it.
    static constexpr auto Fields() {
        using T = LevelPlayAdUnits;
        // The text names are separate from the C++ names: renaming a member leaves the name that
        // readers of the tuple see unchanged.
        return std::make_tuple(engine::Field("BannerId", &T::BannerId),
                               engine::Field("MrecId", &T::MrecId),
                               engine::Field("InterstitialId", &T::InterstitialId),
                               engine::Field("RewardedId", &T::RewardedId));
    }
};

// LevelPlay's application key and the unit sets of its two instances.
struct LevelPlayIDs {
    std::string AppKey;
    LevelPlayAdUnits AdUnits_Primary;
    LevelPlayAdUnits AdUnits_Secondary;

    // Has to be declared because the constructor below would otherwise suppress it.
    LevelPlayIDs() = default;
    // Explicit, so a bare string does not silently become a full record. The text is taken by
    // value and moved in; both unit sets start empty.
    explicit LevelPlayIDs(std::string appId) : AppKey(std::move(appId)) {}

    bool operator==(const LevelPlayIDs&) const = default;
    static constexpr auto Fields() {
        using T = LevelPlayIDs;
        return std::make_tuple(engine::Field("AppKey", &T::AppKey),
                               engine::Field("AdUnits_Primary", &T::AdUnits_Primary),
                               engine::Field("AdUnits_Secondary", &T::AdUnits_Secondary));
    }
};

// The member order differs from LevelPlayAdUnits: MrecId is fourth here and second there. Lists
// that fill this type by position depend on it.
struct AdMobAdUnits {
    std::string BannerId;
    std::string InterstitialId;
    std::string RewardedId;
    std::string MrecId;
    std::string AppOpenId;
    std::string RewardedInterstitialId;
    std::string NativeOverlayId;

    bool operator==(const AdMobAdUnits&) const = default;
    static constexpr auto Fields() {
        using T = AdMobAdUnits;
        return std::make_tuple(engine::Field("BannerId", &T::BannerId),
                               engine::Field("InterstitialId", &T::InterstitialId),
                               engine::Field("RewardedId", &T::RewardedId),
                               engine::Field("MrecId", &T::MrecId),
                               engine::Field("AppOpenId", &T::AppOpenId),
                               engine::Field("RewardedInterstitialId", &T::RewardedInterstitialId),
                               engine::Field("NativeOverlayId", &T::NativeOverlayId));
    }
};

struct AdMobIDs {
    std::string AppId;
    AdMobAdUnits AdUnits;

    AdMobIDs() = default;
    explicit AdMobIDs(std::string appId) : AppId(std::move(appId)) {}

    bool operator==(const AdMobIDs&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("AppId", &AdMobIDs::AppId),
                               engine::Field("AdUnits", &AdMobIDs::AdUnits));
    }
};

struct GameAnalyticsIDs {
    std::string GameKey;
    std::string SecretKey;  // a secret: never logged

    GameAnalyticsIDs() = default;
    GameAnalyticsIDs(std::string gameKey, std::string secretKey)
        : GameKey(std::move(gameKey)), SecretKey(std::move(secretKey)) {}

    bool operator==(const GameAnalyticsIDs&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("GameKey", &GameAnalyticsIDs::GameKey),
                               engine::Field("SecretKey", &GameAnalyticsIDs::SecretKey));
    }
};

// Authoring-side record: a build define symbol and the folder it belongs to.
struct SdkDefine {
    // Optional, so an absent value stays distinct from empty text, unlike in the id records above.
    std::optional<std::string> DirectoryPath;
    std::optional<std::string> DefineSymbol;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("DirectoryPath", &SdkDefine::DirectoryPath),
                               engine::Field("DefineSymbol", &SdkDefine::DefineSymbol));
    }
};

}  // namespace quillon::adweave
