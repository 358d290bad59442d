/*
 * Sends the game's analytics calls to the analytics SDK and logs them. The public event methods
 * are thin and hand their arguments to a shared helper: Design for named events, Progression for
 * indexed progress, Resource for currency flow, AdDesign for the ad formats and QuillonAd for its
 * own ad events. The helpers send first and log afterwards. The object keeps no state; the one
 * lasting mark is the first_open key in preferences, by which Initialize tells a first launch from
 * later ones.
 */
#include "networks/AW_GameAnalytics.h"

#include <fmt/format.h>

#include "mediation/AWLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/io/Preferences.h"
#include "platform/io/Text.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace quillon::adweave {

namespace {

constexpr const char* kFirstOpenKey = "first_open";

// How one ad format's design events are named and logged.
struct AdFormat {
    std::string_view prefix;   // of the event ids: "banner_"
    std::string_view type;     // in the log line: "Banner"
    std::string_view network;  // in the log line: mediation, quoted for MREC
};

constexpr AdFormat kBanner{"banner_", "Banner", "mediation"};
constexpr AdFormat kAppOpen{"appopen_", "AppOpen", "mediation"};
constexpr AdFormat kMrec{"mrec_", "MREC", "\"mediation\""};
constexpr AdFormat kInterstitial{"interstitial_", "Interstitial", "mediation"};
constexpr AdFormat kRewardedVideo{"rewardedvideo_", "RewardedVideo", "mediation"};

// Used for the log line only; the event id keeps eventType as given. An eventType other than show
// or fail is worded as Loaded.
std::string_view AdAction(const std::string& eventType) {
    if (eventType == "show") {
        return "Show";
    }
    return eventType == "fail" ? "FailedShow" : "Loaded";
}

// The direction travels in flow, source or sink, and the amount is passed on as given. The log
// line does not include flow, so both directions read alike there.
void Resource(const std::string& flow, const std::string& currency, float amount,
              const std::string& resourceType, const std::string& itemId) {
    engine::sdk::AnalyticsSdk::ResourceEvent(flow, currency, amount, resourceType, itemId);
    awlog::Info(fmt::format(
        "GameAnalytics: Resource Event -> Currency : {0} | Amount : {1} | Resource Type : {2} | "
        "Item Id : {3}",
        currency, amount, resourceType, itemId));
}

// A show sends two events, one for the format as a whole and one for the placement: banner_ with
// show and menu gives banner_show and banner_show_menu. Other types send only the second, so fail
// with menu gives banner_fail_menu.
void AdDesign(const AdFormat& format, const std::string& eventType, const std::string& placement) {
    const std::string prefix(format.prefix);
    if (eventType == "show") {
        engine::sdk::AnalyticsSdk::DesignEvent(prefix + "show");
    }
    engine::sdk::AnalyticsSdk::DesignEvent(prefix + eventType + "_" + placement);
    awlog::Info(fmt::format(
        "GameAnalytics: Ad {0} Event -> Ad Network : {1} | Ad Type : {2} | Ad Placement : {3}",
        AdAction(eventType), format.network, format.type, placement));
}

}  // namespace

void AW_GameAnalytics::Initialize() {
    awlog::Info("Initializing GameAnalytics");
    // Marked to survive scene loads, so the object is not destroyed with the scene that started
    // analytics.
    engine::DontDestroyOnLoad(engine::GameObject::Create("GameAnalytics"));
    engine::sdk::AnalyticsSdk::Initialize();
    auto& prefs = engine::Process::Current().Prefs();
    if (!prefs.HasKey(kFirstOpenKey)) {
        prefs.SetInt(kFirstOpenKey, 1);
        prefs.Save();  // at once: a crash before quitting must not send it again
        engine::sdk::AnalyticsSdk::DesignEvent("first_open");
    }
    // Sent on each start, so a first launch sends first_open and then app_start.
    engine::sdk::AnalyticsSdk::DesignEvent("app_start");
}

// Lowercases the name before sending, so names that differ only in ASCII case become one event:
// Boss_Win and boss_win both go out as boss_win. The log shows the lowercased id, and logLead
// affects only the log.
void AW_GameAnalytics::Design(const std::string& eventName, std::string_view logLead) {
    const std::string id = engine::ToLowerAscii(eventName);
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

// Sends the index twice, as text and as a number: complete for World at index 7 goes out as
// complete, world, "7" and 7. Only the sent name is lowercased; the log keeps the caller's
// spelling.
void AW_GameAnalytics::Progression(const std::string& status, const std::string& eventName,
                                   int32_t index) {
    engine::sdk::AnalyticsSdk::ProgressionEvent(status, engine::ToLowerAscii(eventName),
                                                std::to_string(index), index);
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

void AW_GameAnalytics::ResourceAddedEvent(const std::string& currency, float amount,
                                          const std::string& resourceType,
                                          const std::string& itemId) {
    Resource("source", currency, amount, resourceType, itemId);
}

void AW_GameAnalytics::ResourceSpentEvent(const std::string& currency, float amount,
                                          const std::string& resourceType,
                                          const std::string& itemId) {
    Resource("sink", currency, amount, resourceType, itemId);
}

void AW_GameAnalytics::BannerEvent(const std::string& eventType, const std::string& placement) {
    AdDesign(kBanner, eventType, placement);
}

void AW_GameAnalytics::AppOpenEvent(const std::string& eventType, const std::string& placement) {
    AdDesign(kAppOpen, eventType, placement);
}

void AW_GameAnalytics::MRECEvent(const std::string& eventType, const std::string& placement) {
    AdDesign(kMrec, eventType, placement);
}

void AW_GameAnalytics::InterstitialEvent(const std::string& eventType,
                                         const std::string& placement) {
    AdDesign(kInterstitial, eventType, placement);
}

void AW_GameAnalytics::RewardedVideoEvent(const std::string& eventType,
                                          const std::string& placement) {
    AdDesign(kRewardedVideo, eventType, placement);
}

// The action separates a display from a click; the values video and QuillonAd are the same for
// both. The log line carries only the app name.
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
