/*
 * Supplies the consent, tracking, analytics and cross-promotion services that the layer expects,
 * without any platform behind them. Consent and tracking answer inside Initialize, so they add no
 * frames of waiting to a start. Analytics and cross-promotion turn calls into short strings and
 * append them to a vector owned by the test, where order and arguments can be compared.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "mediation/AdWeaveServices.h"

namespace mediation_test {

using quillon::adweave::AdMessage;

// Succeeds or fails as told and counts the requests to show the form; the remaining answers are
// fixed.
class FakeConsent : public quillon::adweave::IPrivacyConsent {
public:
    // Read when Initialize runs, so a change made afterwards has no effect on the answer already
    // given.
    bool succeeds = true;
    int shown = 0;

    void Initialize(std::function<void(bool, const AdMessage&)> onComplete) override {
        onComplete(succeeds, succeeds ? "Consent given." : "Consent platform unreachable.");
    }
    void ShowConsent() override { ++shown; }
    bool IsConsentRequired() const override { return true; }
    std::optional<std::string> GetTCFString() const override { return "TCF"; }
    bool GetConsentState() const override { return true; }
};

class FakeTracking : public quillon::adweave::IAppTracking {
public:
    void Initialize(std::function<void(int32_t, const AdMessage&)> onComplete) override {
        // The value and the text both reappear in the layer's "AppTracking Initialized with value:
        // -1" line, which the start-up test matches word for word.
        onComplete(-1, "AppTracking behavior is not needed for Android platform.");
    }
};

// Every analytics call as "operation:name[:index]".
class FakeAnalytics : public quillon::adweave::IGameAnalytics {
public:
    // Keeps a reference and not a copy: the vector must outlive this object, and the record
    // remains readable after the layer has destroyed it.
    explicit FakeAnalytics(std::vector<std::string>& sent) : sent_(sent) {}
    void Initialize() override { sent_.push_back("Initialize"); }
    void GenericDesignEvent(const std::string& name) override { sent_.push_back("design:" + name); }
    void GenericProgressionStart(const std::string& name) override {
        // Shares the prefix "start:" with ProgressionStart. The missing index tells them apart:
        // "start:Tutorial" here, "start:Level:3" there.
        sent_.push_back("start:" + name);
    }
    void GenericProgressionComplete(const std::string& name) override {
        sent_.push_back("complete:" + name);
    }
    void GenericProgressionFail(const std::string& name) override {
        sent_.push_back("fail:" + name);
    }
    void ProgressionStart(const std::string& name, int32_t index) override {
        // The index goes last, so name "Level" with index 3 becomes "start:Level:3".
        sent_.push_back("start:" + name + ":" + std::to_string(index));
    }
    void ProgressionComplete(const std::string& name, int32_t index) override {
        sent_.push_back("complete:" + name + ":" + std::to_string(index));
    }
    void ProgressionFail(const std::string& name, int32_t index) override {
        sent_.push_back("fail:" + name + ":" + std::to_string(index));
    }
    void ResourceAddedEvent(const std::string& currency, float amount, const std::string& type,
                            const std::string& item) override {
        // Currency, amount, type and item in that order: 2.5 "Coins" of type "Reward" for "Chest"
        // is recorded as "source:Coins:2.5:Reward:Chest". Spending has the same layout under
        // "sink".
        sent_.push_back(fmt::format("source:{0}:{1}:{2}:{3}", currency, amount, type, item));
    }
    void ResourceSpentEvent(const std::string& currency, float amount, const std::string& type,
                            const std::string& item) override {
        sent_.push_back(fmt::format("sink:{0}:{1}:{2}:{3}", currency, amount, type, item));
    }
    void BannerEvent(const std::string& eventType, const std::string& placement) override {
        // Ad events put the format first, then the event, then the placement, so one vector can be
        // filtered by format.
        sent_.push_back("banner:" + eventType + ":" + placement);
    }
    void AppOpenEvent(const std::string& eventType, const std::string& placement) override {
        sent_.push_back("appopen:" + eventType + ":" + placement);
    }
    void MRECEvent(const std::string& eventType, const std::string& placement) override {
        sent_.push_back("mrec:" + eventType + ":" + placement);
    }
    void InterstitialEvent(const std::string& eventType, const std::string& placement) override {
        sent_.push_back("interstitial:" + eventType + ":" + placement);
    }
    void RewardedVideoEvent(const std::string& eventType, const std::string& placement) override {
        sent_.push_back("rewardedvideo:" + eventType + ":" + placement);
    }
    // Carries the name alone, without a format or placement, unlike the ad events above.
    void QuillonAdDisplayed(const std::string& name) override { sent_.push_back("shown:" + name); }
    void QuillonAdClicked(const std::string& name) override { sent_.push_back("clicked:" + name); }

private:
    std::vector<std::string>& sent_;
};

class FakeCrossPromotion : public quillon::adweave::ICrossPromotion {
public:
    // Holds the caller's vector by reference under the same lifetime rule as FakeAnalytics.
    explicit FakeCrossPromotion(std::vector<std::string>& calls) : calls_(calls) {}
    // Set by the test; requesting or showing an ad does not change it.
    bool ready = false;
    void Initialize() override { calls_.push_back("Initialize"); }
    bool IsSpotlightReady() const override { return ready; }
    void ShowAd() override { calls_.push_back("ShowAd"); }
    void HideAd() override { calls_.push_back("HideAd"); }
    void RequestAd(double delaySeconds) override {
        // The cast drops the fraction, so a delay of 2.9 seconds is recorded as "RequestAd:2" and
        // tests can compare whole numbers.
        calls_.push_back("RequestAd:" + std::to_string(static_cast<int>(delaySeconds)));
    }

private:
    std::vector<std::string>& calls_;
};

}  // namespace mediation_test
