/*
 * Sends each game event through Relay, which asks IsAWAvailable and then calls the matching member
 * function on the mediation object. When that object is missing or not up, the event is logged as
 * unavailable and dropped, not queued for later.
 */
#include "framework/session/EventsManager.h"

#include "mediation/AdWeave.h"
#include "shared/SharedUtils.h"

namespace quillon::lumen {

namespace {

using shared::SharedUtils;

// Calls the operation on the mediation object only while it is up.
template <class Operation, class... Args>
void Relay(Operation operation, const Args&... args) {
    // Tested anew for each event; a true answer also means that the instance is not null, which
    // the call below relies on.
    if (EventsManager::IsAWAvailable()) {
        (adweave::AdWeave::Instance()->*operation)(args...);
    }
}

}  // namespace

// The log tells the two failures apart: no instance gives an info message from AW, while an
// instance that is not up gives a warning from LUM.
bool EventsManager::IsAWAvailable() {
    adweave::AdWeave* adWeave = adweave::AdWeave::Instance();
    if (adWeave == nullptr) {
        SharedUtils::Log("Instance Not Available !", SharedUtils::MessageSource::AW,
                         SharedUtils::MessageTypes::Info);
        return false;
    }
    if (adWeave->IsAWAvailable()) {
        return true;
    }
    SharedUtils::Log("Instance Not Available !", SharedUtils::MessageSource::LUM,
                     SharedUtils::MessageTypes::Warning);
    return false;
}

void EventsManager::PlayButtonEvent() {
    Relay(&adweave::AdWeave::PlayButtonEvent);
}
void EventsManager::ShopOpenEvent() {
    Relay(&adweave::AdWeave::ShopOpenEvent);
}
void EventsManager::ShopExitEvent() {
    Relay(&adweave::AdWeave::ShopExitEvent);
}

void EventsManager::GenericDesignEvent(const std::string& eventName) {
    Relay(&adweave::AdWeave::GenericDesignEvent, eventName);
}

void EventsManager::GenericProgressionStart(const std::string& eventName) {
    Relay(&adweave::AdWeave::GenericProgressionStart, eventName);
}

void EventsManager::GenericProgressionComplete(const std::string& eventName) {
    Relay(&adweave::AdWeave::GenericProgressionComplete, eventName);
}

void EventsManager::GenericProgressionFail(const std::string& eventName) {
    Relay(&adweave::AdWeave::GenericProgressionFail, eventName);
}

}  // namespace quillon::lumen
