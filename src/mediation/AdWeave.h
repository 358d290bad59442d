#pragma once

#include <string>
#include <vector>

#include "mediation/AdType.h"
#include "platform/engine/Component.h"
#include "shared/ProjectEnums.h"

namespace quillon::adweave {

// The mediation object: one per process, on an object that survives scene changes.
// This build has no ad networks yet: the layer never reports itself available, and every request
// made of it is recorded, so callers can be driven and checked.
class AdWeave : public engine::Component {
public:
    // One recorded request: the operation's name and its arguments as text.
    struct Call {
        std::string operation;
        std::vector<std::string> arguments;
        bool operator==(const Call&) const = default;
    };

    // Finds or creates the mediation object.
    static AdWeave* Instance();
    static void SetInstance(AdWeave* adWeave);

    bool IsInitialized() const { return isInitiated && isInitialized; }
    bool IsAWAvailable() const { return IsInitialized(); }

    void ShowAd(AdType adType, shared::PlacementNames placement);
    void HideAd(AdType adType);

    void PlayButtonEvent();
    void ShopOpenEvent();
    void ShopExitEvent();
    void GenericDesignEvent(const std::string& eventName);
    void GenericProgressionStart(const std::string& eventName);
    void GenericProgressionComplete(const std::string& eventName);
    void GenericProgressionFail(const std::string& eventName);

    const std::vector<Call>& Calls() const { return calls_; }

    bool isInitiated = false;
    bool isInitialized = false;

protected:
    void Awake() override;

private:
    void Record(std::string operation, std::vector<std::string> arguments = {});

    std::vector<Call> calls_;
};

}  // namespace quillon::adweave
