#pragma once

#include <string>

namespace quillon::lumen {

// Relays game events to the mediation package's analytics, only while the package is up.
class EventsManager {
public:
    static bool IsAWAvailable();

    static void PlayButtonEvent();
    static void ShopOpenEvent();
    static void ShopExitEvent();
    static void GenericDesignEvent(const std::string& eventName);
    static void GenericProgressionStart(const std::string& eventName);
    static void GenericProgressionComplete(const std::string& eventName);
    static void GenericProgressionFail(const std::string& eventName);
};

}  // namespace quillon::lumen
