/*
 * Helpers for tests that drive a single ad adapter. One part turns the adapter's callbacks into
 * lists that a test can compare afterwards, and the other fills the shared mediation settings with
 * readable unit names, which then turn up in the recorded messages.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mediation/AWSettings.h"
#include "mediation/AdCallbacks.h"
#include "mediation/AdEventType.h"

namespace networks_test {

using quillon::adweave::AdEventType;
using quillon::adweave::AdMessage;

// What one adapter call answered.
struct Answers {
    std::vector<std::pair<bool, std::string>> loads;
    std::vector<std::pair<AdEventType, std::string>> events;

    // The callback holds a pointer to this object, so the object must stay in place for as long as
    // the adapter may answer. An answer without a message is stored as empty text.
    quillon::adweave::AdLoadCallback Load() {
        return [this](bool ok, const AdMessage& m) { loads.emplace_back(ok, m.value_or("")); };
    }
    quillon::adweave::AdInteractionCallback Events() {
        return
            [this](AdEventType e, const AdMessage& m) { events.emplace_back(e, m.value_or("")); };
    }
    bool Has(AdEventType type, const std::string& text) const {
        for (const auto& [e, m] : events) {
            if (e == type && m == text) {
                return true;
            }
        }
        return false;
    }
};

// Identifiers of every unit on the Google slot of the mediation settings.
inline void SetSandboxIds(bool secondaryUnits = true) {
    using namespace quillon::adweave;
    AWSettings& settings = *AWSettings::Instance();
    AdMobIDs adMob("admob-app");
    adMob.AdUnits = {"am-banner",  "am-inter",    "am-rewarded", "am-mrec",
                     "am-appopen", "am-rewinter", "am-native"};
    settings.SetAdmobIDs_Google(adMob);
    LevelPlayIDs levelPlay("lp-key");
    // The order differs from the AdMob list above: here the mrec unit comes second, not fourth.
    levelPlay.AdUnits_Primary = {"lp-banner", "lp-mrec", "lp-inter", "lp-rewarded"};
    if (secondaryUnits) {
        levelPlay.AdUnits_Secondary = {"lp2-banner", "lp2-mrec", "lp2-inter", "lp2-rewarded"};
    }
    settings.SetLevelPlayAdUnits_Google(levelPlay);
}

}  // namespace networks_test
