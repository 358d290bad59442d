#pragma once

#include <cstdint>
#include <string>

#include "mediation/AdWeaveServices.h"
#include "platform/sdk/LevelPlaySdk.h"

namespace quillon::adweave {

// The answer of a remote-config fetch.
struct FirebaseFetchTask {
    bool isCompleted = false;
};

// Firebase Analytics: present in the package but not wired in this game. Every operation does
// nothing, and the mediation object never calls it.
class AW_Firebase : public IGameAnalytics {
public:
    bool isInitialized = false;

    void Initialize() override {}
    void InitializeFirebaseRemoteConfig() {}
    void FetchComplete(const FirebaseFetchTask& /*fetchTask*/) {}
    void GenericDesignEvent(const std::string& /*eventName*/) override {}
    void GenericProgressionStart(const std::string& /*eventName*/) override {}
    void GenericProgressionComplete(const std::string& /*eventName*/) override {}
    void GenericProgressionFail(const std::string& /*eventName*/) override {}
    void ProgressionStart(const std::string& /*eventName*/, int32_t /*index*/) override {}
    void ProgressionComplete(const std::string& /*eventName*/, int32_t /*index*/) override {}
    void ProgressionFail(const std::string& /*eventName*/, int32_t /*index*/) override {}
    void ResourceAddedEvent(const std::string& /*currency*/, float /*amount*/,
                            const std::string& /*resourceType*/,
                            const std::string& /*itemId*/) override {}
    void ResourceSpentEvent(const std::string& /*currency*/, float /*amount*/,
                            const std::string& /*resourceType*/,
                            const std::string& /*itemId*/) override {}
    void BannerEvent(const std::string& /*eventType*/, const std::string& /*placement*/) override {}
    void AppOpenEvent(const std::string& /*eventType*/, const std::string& /*placement*/) override {
    }
    void MRECEvent(const std::string& /*eventType*/, const std::string& /*placement*/) override {}
    void InterstitialEvent(const std::string& /*eventType*/,
                           const std::string& /*placement*/) override {}
    void RewardedVideoEvent(const std::string& /*eventType*/,
                            const std::string& /*placement*/) override {}
    void LevelPlayImpressionDataEvent(const engine::sdk::ImpressionData& /*impressionData*/) {}
};

}  // namespace quillon::adweave
