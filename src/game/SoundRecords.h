/*
 * Describes the game's sounds as loadable records: a clip is a name and a length, and SoundsRecord
 * gathers the clips with a fade time and two volumes. Fields() gives each member the name it is
 * read by, and ToClip() turns a clip record into the audio platform's own type. A default
 * SoundsRecord, the fallback for a failed load, has levels but no clips.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/audio/AudioClip.h"
#include "platform/io/Record.h"

namespace lasso {

// A sound file under the resources (its path without the extension) and its length in seconds.
struct ClipRecord {
    std::string Name;
    double Length = 0;

    // The clip, or none without a name.
    std::optional<engine::AudioClip> ToClip() const {
        // Only Name decides: a named record whose Length is still 0 gives a clip of length 0. The
        // second arm is wrapped in std::optional so that both arms have a common type, to which
        // nullopt converts.
        return Name.empty() ? std::nullopt : std::optional(engine::AudioClip{Name, Length});
    }
    static constexpr auto Fields() {
        return std::make_tuple(engine::Field("Name", &ClipRecord::Name),
                               engine::Field("Length", &ClipRecord::Length));
    }
};

// The sound controller's clips and levels ("Audio/Sounds").
struct SoundsRecord {
    float SoundFadeDuration = 0.5f;
    float MenusMusicVolume = 1.0f;
    float GamePlayVolume = 1.0f;
    ClipRecord SplashScreen;
    ClipRecord MenusMusic;
    ClipRecord GamePlayMusic;
    ClipRecord LevelComplete;
    ClipRecord LevelFailed;
    ClipRecord CountDown;
    ClipRecord ButtonPress;
    ClipRecord VirtualItemPurchase;

    static constexpr auto Fields() {
        using T = SoundsRecord;
        // A clip added to the struct must be listed here too, and copied in SetClips to reach the
        // controller.
        return std::make_tuple(engine::Field("SoundFadeDuration", &T::SoundFadeDuration),
                               engine::Field("MenusMusicVolume", &T::MenusMusicVolume),
                               engine::Field("GamePlayVolume", &T::GamePlayVolume),
                               engine::Field("SplashScreen", &T::SplashScreen),
                               engine::Field("MenusMusic", &T::MenusMusic),
                               engine::Field("GamePlayMusic", &T::GamePlayMusic),
                               engine::Field("LevelComplete", &T::LevelComplete),
                               engine::Field("LevelFailed", &T::LevelFailed),
                               engine::Field("CountDown", &T::CountDown),
                               engine::Field("ButtonPress", &T::ButtonPress),
                               engine::Field("VirtualItemPurchase", &T::VirtualItemPurchase));
    }
};

inline constexpr std::string_view kSoundsPath = "Audio/Sounds";

}  // namespace lasso
