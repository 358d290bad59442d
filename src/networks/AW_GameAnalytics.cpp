#include "networks/AW_GameAnalytics.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "mediation/AWLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/io/Preferences.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace quillon::adweave {

namespace {

constexpr const char* kFirstOpenKey = "first_open";

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void AW_GameAnalytics::Initialize() {
    awlog::Info("Initializing GameAnalytics");
    engine::DontDestroyOnLoad(engine::GameObject::Create("GameAnalytics"));
    engine::sdk::AnalyticsSdk::Initialize();
    auto& prefs = engine::Process::Current().Prefs();
    if (!prefs.HasKey(kFirstOpenKey)) {
        prefs.SetInt(kFirstOpenKey, 1);
        prefs.Save();  // at once: a crash before quitting must not send it again
        engine::sdk::AnalyticsSdk::DesignEvent("first_open");
    }
    engine::sdk::AnalyticsSdk::DesignEvent("app_start");
}

void AW_GameAnalytics::Design(const std::string& eventName, std::string_view logLead) {
    const std::string id = Lower(eventName);
    engine::sdk::AnalyticsSdk::DesignEvent(id);
    awlog::Info(fmt::format("GameAnalytics: {0} Event -> Event Name : {1}", logLead, id));
}

void AW_GameAnalytics::GenericDesignEvent(const std::string& eventName) {
    Design(eventName, "Design");
}

void AW_GameAnalytics::GenericProgressionStart(const std::string& eventName) {
    Design(eventName, "Progression Start");
}

void AW_GameAnalytics::GenericProgressionComplete(const std::string& eventName) {
    Design(eventName, "Progression Complete");
}

void AW_GameAnalytics::GenericProgressionFail(const std::string& eventName) {
    Design(eventName, "Progression Fail");
}

void AW_GameAnalytics::Progression(const std::string& status, const std::string& eventName,
                                   int32_t index) {
    engine::sdk::AnalyticsSdk::ProgressionEvent(status, Lower(eventName), std::to_string(index),
                                                index);
    awlog::Info(fmt::format("GameAnalytics: Progression Event -> Event Name : {0} | Value : {1}",
                            eventName, index));
}

void AW_GameAnalytics::ProgressionStart(const std::string& eventName, int32_t index) {
    Progression("start", eventName, index);
}

void AW_GameAnalytics::ProgressionComplete(const std::string& eventName, int32_t index) {
    Progression("complete", eventName, index);
}

void AW_GameAnalytics::ProgressionFail(const std::string& eventName, int32_t index) {
    Progression("fail", eventName, index);
}

void AW_GameAnalytics::QuillonAd(const std::string& action, const std::string& appName) {
    engine::sdk::AnalyticsSdk::AdEvent(action, "video", "QuillonAd", appName);
    awlog::Info("GameAnalytics: QuillonAds Event -> App Name : " + appName);
}

void AW_GameAnalytics::QuillonAdDisplayed(const std::string& appName) {
    QuillonAd("show", appName);
}

void AW_GameAnalytics::QuillonAdClicked(const std::string& appName) {
    QuillonAd("clicked", appName);
}

}  // namespace quillon::adweave
