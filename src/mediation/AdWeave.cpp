#include "mediation/AdWeave.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Ref.h"
#include "shared/SharedUtils.h"
#include "shared/Singleton.h"

namespace quillon::adweave {

namespace {

struct AdWeaveSlot {
    engine::Ref<AdWeave> instance;
};

engine::Ref<AdWeave>& Stored() {
    return engine::Process::Current().State<AdWeaveSlot>().instance;
}

}  // namespace

AdWeave* AdWeave::Instance() {
    bool created = false;
    AdWeave& instance = shared::FindOrCreate(Stored(), "AdWeave", &created);
    if (created) {
        shared::SharedUtils::Log("Created new AdWeave singleton instance.",
                                 shared::SharedUtils::MessageSource::AW,
                                 shared::SharedUtils::MessageTypes::Info);
    }
    return &instance;
}

void AdWeave::SetInstance(AdWeave* adWeave) {
    Stored() = adWeave;
}

// The first mediation object wins; a later one removes its own object.
void AdWeave::Awake() {
    AdWeave* stored = Stored().Get();
    if (stored == nullptr) {
        Stored() = this;
        engine::DontDestroyOnLoad(GetGameObject());
    } else if (stored != this) {
        engine::Destroy(GetGameObject());
    }
}

void AdWeave::Record(std::string operation, std::vector<std::string> arguments) {
    calls_.push_back(Call{std::move(operation), std::move(arguments)});
}

void AdWeave::ShowAd(AdType adType, shared::PlacementNames placement) {
    Record("ShowAd",
           {std::string(engine::ToString(adType)), std::string(engine::ToString(placement))});
}

void AdWeave::HideAd(AdType adType) {
    Record("HideAd", {std::string(engine::ToString(adType))});
}

void AdWeave::PlayButtonEvent() {
    Record("PlayButtonEvent");
}
void AdWeave::ShopOpenEvent() {
    Record("ShopOpenEvent");
}
void AdWeave::ShopExitEvent() {
    Record("ShopExitEvent");
}
void AdWeave::GenericDesignEvent(const std::string& eventName) {
    Record("GenericDesignEvent", {eventName});
}
void AdWeave::GenericProgressionStart(const std::string& eventName) {
    Record("GenericProgressionStart", {eventName});
}
void AdWeave::GenericProgressionComplete(const std::string& eventName) {
    Record("GenericProgressionComplete", {eventName});
}
void AdWeave::GenericProgressionFail(const std::string& eventName) {
    Record("GenericProgressionFail", {eventName});
}

}  // namespace quillon::adweave
