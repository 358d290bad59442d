#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Event.h"

namespace quillon::lumen {

// Entry point of the rating dialog: creates it from its template on first use.
class RateSystem {
public:
    static constexpr std::string_view chars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr std::size_t kUserIdLength = 32;
    // {0}: the game orientation's name.
    static constexpr const char* kTemplatePath = "Prefabs/Rate-Dialog ({0})";

    static engine::Event<>& OnGoodRating();
    static engine::Event<>& OnFeedbackSubmitted();

    static void ShowRatePopup();
    static void ShowFeedbackPopup();
    static void ShowNativeRatePopup();
    // A new id of kUserIdLength characters of `chars` from the cryptographic random source;
    // empty when the source fails.
    static std::string GenerateRandomUserId();

    // The template path for the current orientation.
    static std::string TemplatePath();
};

}  // namespace quillon::lumen
