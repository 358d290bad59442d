#pragma once

#include <cstdint>
#include <string>

#include "platform/sdk/LevelPlaySdk.h"

namespace quillon::adweave {

// The answer of a remote-config fetch.
struct FirebaseFetchTask {
    bool isCompleted = false;
};

// Firebase Analytics: present in the package with the analytics operations, but not wired in
// this game. Every operation does nothing, and the mediation object never calls it.
class AW_Firebase {
public:
    bool isInitialized = false;

    void Initialize() {}
    void InitializeFirebaseRemoteConfig() {}
    void FetchComplete(const FirebaseFetchTask& /*fetchTask*/) {}
    void GenericDesignEvent(const std::string& /*eventName*/) {}
    void GenericProgressionStart(const std::string& /*eventName*/) {}
    void GenericProgressionComplete(const std::string& /*eventName*/) {}
    void GenericProgressionFail(const std::string& /*eventName*/) {}
    void ProgressionStart(const std::string& /*eventName*/, int32_t /*index*/) {}
    void ProgressionComplete(const std::string& /*eventName*/, int32_t /*index*/) {}
    void ProgressionFail(const std::string& /*eventName*/, int32_t /*index*/) {}
    void ResourceAddedEvent(const std::string& /*currency*/, float /*amount*/,
                            const std::string& /*resourceType*/, const std::string& /*itemId*/) {}
    void ResourceSpentEvent(const std::string& /*currency*/, float /*amount*/,
                            const std::string& /*resourceType*/, const std::string& /*itemId*/) {}
    void BannerEvent(const std::string& /*eventType*/, const std::string& /*placement*/) {}
    void AppOpenEvent(const std::string& /*eventType*/, const std::string& /*placement*/) {}
    void MRECEvent(const std::string& /*eventType*/, const std::string& /*placement*/) {}
    void InterstitialEvent(const std::string& /*eventType*/, const std::string& /*placement*/) {}
    void RewardedVideoEvent(const std::string& /*eventType*/, const std::string& /*placement*/) {}
    void LevelPlayImpressionDataEvent(const engine::sdk::ImpressionData& /*impressionData*/) {}
};

}  // namespace quillon::adweave
