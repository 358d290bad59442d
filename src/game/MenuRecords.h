/*
 * Holds the settings of the menu scenes and the store's offers as plain structs, whose initial
 * values are also the fallback when a record cannot be loaded. A scene builder loads MenusRecord
 * or StoreOffers by the paths at the end and takes the part it needs. Each struct pairs its
 * members with names through a static Fields(), so a reader can walk them without knowing the
 * struct. With the initial values the scenes run from the splash through the main menu, level
 * selection and player selection to GamePlay.
 */
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/session/GameTypes.h"
#include "framework/store/StoreTypes.h"
#include "platform/io/Record.h"

namespace lasso {

struct SplashRecord {
    float WaitTime = 3;
    quillon::lumen::Scenes NextScene = quillon::lumen::Scenes::MainMenu;

    // The tuple holds pointers to members, not values, so one constexpr result serves all
    // SplashRecord objects. A member left out of it is invisible to code that goes through
    // Fields().
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("WaitTime", &SplashRecord::WaitTime),
                               engine::Field("NextScene", &SplashRecord::NextScene));
    }
};

struct MainMenuRecord {
    quillon::lumen::Scenes NextScene = quillon::lumen::Scenes::LevelSelection;
    bool EnableLoadingScreen = false;
    // A second way out of the menu: its initial value goes straight to GamePlay, past the level
    // and player selection that NextScene leads into.
    quillon::lumen::Scenes SurvivalModeScene = quillon::lumen::Scenes::GamePlay;

    static constexpr auto Fields() {
        using T = MainMenuRecord;
        return std::make_tuple(engine::Field("NextScene", &T::NextScene),
                               engine::Field("EnableLoadingScreen", &T::EnableLoadingScreen),
                               engine::Field("SurvivalModeScene", &T::SurvivalModeScene));
    }
};

struct LevelSelectionRecord {
    quillon::lumen::Scenes PreviousScene = quillon::lumen::Scenes::MainMenu;
    quillon::lumen::Scenes NextScene = quillon::lumen::Scenes::PlayerSelection;
    bool EnableLoadingScreen = false;
    float HighlightOffset = 8;
    bool EnableDynamicLabels = true;
    bool EnableLevelInfo = true;
    // Starts empty although EnableLevelInfo starts on, so the switch can be set with no text to go
    // with it.
    std::vector<std::string> LevelInfo;

    static constexpr auto Fields() {
        using T = LevelSelectionRecord;
        return std::make_tuple(engine::Field("PreviousScene", &T::PreviousScene),
                               engine::Field("NextScene", &T::NextScene),
                               engine::Field("EnableLoadingScreen", &T::EnableLoadingScreen),
                               engine::Field("HighlightOffset", &T::HighlightOffset),
                               engine::Field("EnableDynamicLabels", &T::EnableDynamicLabels),
                               engine::Field("EnableLevelInfo", &T::EnableLevelInfo),
                               engine::Field("LevelInfo", &T::LevelInfo));
    }
};

struct PlayerSelectionRecord {
    quillon::lumen::Scenes PreviousScene = quillon::lumen::Scenes::LevelSelection;
    quillon::lumen::Scenes NextScene = quillon::lumen::Scenes::GamePlay;
    // Starts on, unlike the same switch in the main menu and level selection records.
    bool EnableLoadingScreen = true;

    static constexpr auto Fields() {
        using T = PlayerSelectionRecord;
        return std::make_tuple(engine::Field("PreviousScene", &T::PreviousScene),
                               engine::Field("NextScene", &T::NextScene),
                               engine::Field("EnableLoadingScreen", &T::EnableLoadingScreen));
    }
};

// The menu scenes' settings ("Menus/Menus").
struct MenusRecord {
    SplashRecord SplashScreen;
    MainMenuRecord MainMenu;
    LevelSelectionRecord LevelSelection;
    PlayerSelectionRecord PlayerSelection;

    // Each entry is itself a record with Fields(), so names nest: the splash's wait is
    // SplashScreen, then WaitTime.
    static constexpr auto Fields() {
        using T = MenusRecord;
        return std::make_tuple(engine::Field("SplashScreen", &T::SplashScreen),
                               engine::Field("MainMenu", &T::MainMenu),
                               engine::Field("LevelSelection", &T::LevelSelection),
                               engine::Field("PlayerSelection", &T::PlayerSelection));
    }
};

// The store's offers ("Store/Offers").
struct StoreOffers {
    std::vector<quillon::lumen::VirtualItem> VirtualItems;

    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("VirtualItems", &StoreOffers::VirtualItems));
    }
};

inline constexpr std::string_view kMenusPath = "Menus/Menus";
inline constexpr std::string_view kStoreOffersPath = "Store/Offers";

}  // namespace lasso
