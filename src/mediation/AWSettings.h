/*
 * Carries the advertising settings as one plain record that is reached in three ways. Static
 * accessors go through View() and Write() to the held record, member accessors work on the object
 * they are called on, and Fields() lists the members by name for record code. Identifiers sit in
 * one slot per store platform, and `platform` decides which slot the static identifier getters
 * return. Any static read or write of a setting may be the call that loads the packaged record.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "mediation/AWSettingsTypes.h"
#include "mediation/AdEnums.h"
#include "platform/io/Record.h"
#include "shared/ProjectEnums.h"
#include "shared/ProjectRecords.h"
#include "shared/SharedTypes.h"

namespace quillon::adweave {

// The mediation settings record: packaged with the game, loaded on first use and overridden in
// memory from the kit settings and the project document. While no record is held the static
// accessors read a fresh record's values and drop writes.
class AWSettings {
public:
    static constexpr std::string_view AW_Version = "9.0";
    static constexpr std::string_view AWSettingsAssetName = "AWSettings";
    // The path Instance() hands to the packaged-record loader, so the record has to be packaged
    // under it.
    static constexpr std::string_view AWSettingsResource = "QuillonGames/AdWeave/AWSettings";

    float adDelay = 0.5f;
    bool enablePlugin = false;
    std::optional<std::string> userSignature;  // a secret: never logged
    std::optional<std::string> bundleIdentifier;
    int32_t brand = 0;
    // Selects the identifier slot and tells AWSettingsHelper which entry of the document also
    // supplies priority and layout. Set it before that document is applied: a later change
    // switches identifiers but doesn't bring in the other platform's priority and layout.
    shared::Platforms platform = shared::Platforms::Google;
    // A fresh record starts with a default project rather than none, so GetPlacementDataByName()
    // gets past its project check.
    std::optional<shared::Project> projectData = shared::Project{};
    // One slot per store platform, unset in a fresh record; a document entry replaces its
    // platform's slot whole.
    std::optional<LevelPlayIDs> levelPlayIDs_Google;
    std::optional<LevelPlayIDs> levelPlayIDs_Amazon;
    std::optional<LevelPlayIDs> levelPlayIDs_Apple;
    std::optional<AdMobIDs> admobIDs_Google;
    std::optional<AdMobIDs> admobIDs_Amazon;
    std::optional<AdMobIDs> admobIDs_Apple;
    std::optional<GameAnalyticsIDs> gameAnalyticsIDs_Google;
    std::optional<GameAnalyticsIDs> gameAnalyticsIDs_Amazon;
    std::optional<GameAnalyticsIDs> gameAnalyticsIDs_Apple;
    // Replaced as a whole from the document's NetworkPriority text for the running platform.
    std::vector<shared::Networks> networkPriority;
    // Remote config from the document is applied only when this is true and `remoteNetwork` is
    // BEACON.
    bool remoteConfig = false;
    shared::RemoteNetworks remoteNetwork = shared::RemoteNetworks::BEACON;
    bool AppOpen = true;
    bool Banner = true;
    bool MediumRectangle = true;
    bool Interstitial = true;
    bool RewardedVideo = true;
    bool RewardedInterstitial = false;
    bool NativeOverlay = false;
    bool AutoRequestAds = true;
    BannerSizes bannerSize = BannerSizes::SMART;
    BannerPositions bannerPosition = BannerPositions::TOP;
    // Numbered one higher here than in the document: AWSettingsHelper stores document value 0 as
    // 1.
    MRECPositions mrecPosition = MRECPositions::BOTTOMLEFT;
    bool childDirected = false;
    bool logs = false;
    bool validation = false;
    // Overwritten by the document's IsTestAdsEnabled, as `logs` is by IsLogsEnabled.
    bool testMode = false;
    bool testSuite = false;

    // The held record; while none is held, the packaged one is loaded. nullptr when there is none.
    static AWSettings* Instance();
    // Replaces the held record; with nullopt the next read loads the packaged one again.
    static void SetInstance(std::optional<AWSettings> settings);

    // In these static pairs a read falls back to defaults and a write is dropped without a message
    // while no record can be had. In that state SetBrand(5) followed by Brand() still gives 0.
    static int32_t Brand() { return View().brand; }
    static void SetBrand(int32_t value) { Write(&AWSettings::brand, value); }
    static shared::Platforms Platform() { return View().platform; }
    static void SetPlatform(shared::Platforms value) { Write(&AWSettings::platform, value); }
    static bool TestMode() { return View().testMode; }
    static void SetTestMode(bool value) { Write(&AWSettings::testMode, value); }
    static bool Logs() { return View().logs; }
    static void SetLogs(bool value) { Write(&AWSettings::logs, value); }
    static bool TestSuite() { return View().testSuite; }
    static void SetTestSuite(bool value) { Write(&AWSettings::testSuite, value); }
    static bool Validation() { return View().validation; }
    static void SetValidation(bool value) { Write(&AWSettings::validation, value); }
    // Refers into the held record or the shared defaults: SetUserSignature() changes the value
    // behind the reference, and SetInstance(std::nullopt) destroys the record it belongs to. Copy
    // the value to keep it.
    static const std::optional<std::string>& UserSignature() { return View().userSignature; }
    static void SetUserSignature(std::optional<std::string> value) {
        Write(&AWSettings::userSignature, std::move(value));
    }
    static BannerPositions BannerPosition() { return View().bannerPosition; }
    static void SetBannerPosition(BannerPositions value) {
        Write(&AWSettings::bannerPosition, value);
    }
    static MRECPositions MRECPosition() { return View().mrecPosition; }
    static void SetMRECPosition(MRECPositions value) { Write(&AWSettings::mrecPosition, value); }

    // The Get prefix is needed here: the fields already own the plain names, and C++ doesn't let a
    // class have a data member and a function of the same name.
    static bool GetAppOpen() { return View().AppOpen; }
    static bool GetBanner() { return View().Banner; }
    static bool GetMediumRectangle() { return View().MediumRectangle; }
    static bool GetInterstitial() { return View().Interstitial; }
    static bool GetRewardedVideo() { return View().RewardedVideo; }
    static bool GetRewardedInterstitial() { return View().RewardedInterstitial; }
    static bool GetNativeOverlay() { return View().NativeOverlay; }
    static bool GetAutoRequestAds() { return View().AutoRequestAds; }
    static bool IsChildDirected() { return View().childDirected; }
    static float GetAdDelay() { return View().adDelay; }
    // A reference with the same limits as UserSignature(): don't hold it while the list or the
    // record is replaced.
    static const std::vector<shared::Networks>& GetNetworkPriority() {
        return View().networkPriority;
    }

    // From here to SetRemoteNetwork() the accessors belong to one object and use neither the held
    // record nor the defaults by themselves. To change the live settings, call them on Instance()
    // after checking it for null; on a copy they alter just that copy.
    const std::vector<shared::Networks>& NetworkPriority() const { return networkPriority; }
    void SetNetworkPriority(std::vector<shared::Networks> value) {
        networkPriority = std::move(value);
    }
    BannerSizes BannerSize() const { return bannerSize; }
    void SetBannerSize(BannerSizes value) { bannerSize = value; }
    // Names its slot outright, whatever `platform` says; GetLevelPlayIDs() is the one that
    // chooses.
    const std::optional<LevelPlayIDs>& LevelPlayAdUnits_Google() const {
        return levelPlayIDs_Google;
    }
    // Takes its argument by value and moves it in, so a caller can hand over its own object;
    // nullopt empties the slot.
    void SetLevelPlayAdUnits_Google(std::optional<LevelPlayIDs> value) {
        levelPlayIDs_Google = std::move(value);
    }
    const std::optional<LevelPlayIDs>& LevelPlayAdUnits_Amazon() const {
        return levelPlayIDs_Amazon;
    }
    void SetLevelPlayAdUnits_Amazon(std::optional<LevelPlayIDs> value) {
        levelPlayIDs_Amazon = std::move(value);
    }
    const std::optional<LevelPlayIDs>& LevelPlayAdUnits_Apple() const { return levelPlayIDs_Apple; }
    void SetLevelPlayAdUnits_Apple(std::optional<LevelPlayIDs> value) {
        levelPlayIDs_Apple = std::move(value);
    }
    const std::optional<AdMobIDs>& AdmobIDs_Google() const { return admobIDs_Google; }
    void SetAdmobIDs_Google(std::optional<AdMobIDs> value) { admobIDs_Google = std::move(value); }
    const std::optional<AdMobIDs>& AdmobIDs_Amazon() const { return admobIDs_Amazon; }
    void SetAdmobIDs_Amazon(std::optional<AdMobIDs> value) { admobIDs_Amazon = std::move(value); }
    const std::optional<AdMobIDs>& AdmobIDs_Apple() const { return admobIDs_Apple; }
    void SetAdmobIDs_Apple(std::optional<AdMobIDs> value) { admobIDs_Apple = std::move(value); }
    const std::optional<GameAnalyticsIDs>& GameAnalyticsIDs_Google() const {
        return gameAnalyticsIDs_Google;
    }
    // Changes only this record; AWSettingsHelper::SetGameAnalyticsIds() writes the analytics SDK's
    // keys as well.
    void SetGameAnalyticsIDs_Google(std::optional<GameAnalyticsIDs> value) {
        gameAnalyticsIDs_Google = std::move(value);
    }
    const std::optional<GameAnalyticsIDs>& GameAnalyticsIDs_Amazon() const {
        return gameAnalyticsIDs_Amazon;
    }
    void SetGameAnalyticsIDs_Amazon(std::optional<GameAnalyticsIDs> value) {
        gameAnalyticsIDs_Amazon = std::move(value);
    }
    const std::optional<GameAnalyticsIDs>& GameAnalyticsIDs_Apple() const {
        return gameAnalyticsIDs_Apple;
    }
    void SetGameAnalyticsIDs_Apple(std::optional<GameAnalyticsIDs> value) {
        gameAnalyticsIDs_Apple = std::move(value);
    }
    bool RemoteConfig() const { return remoteConfig; }
    void SetRemoteConfig(bool value) { remoteConfig = value; }
    shared::RemoteNetworks RemoteNetwork() const { return remoteNetwork; }
    void SetRemoteNetwork(shared::RemoteNetworks value) { remoteNetwork = value; }

    // Identifiers of the running platform's slot; none for a platform without one.
    static std::optional<LevelPlayIDs> GetLevelPlayIDs();
    // Also nullopt when the platform's slot is unset; otherwise a copy, which later writes don't
    // change.
    static std::optional<AdMobIDs> GetAdMobIds();
    // The networks' published test identifiers for the running platform.
    static std::optional<LevelPlayIDs> GetLevelPlayTestIds();
    static std::optional<AdMobIDs> GetAdMobTestIds();

    // Not a field of this record: the answer comes from the shared settings.
    static bool IsAdvertisementsEnabled();
    // Keeps the project document the placements are looked up in; an absent one is refused.
    static void SetProjectData(std::optional<shared::Project> project);
    // The first document placement whose name matches ignoring case.
    static std::optional<shared::AdPlacement> GetPlacementDataByName(
        shared::PlacementNames placementName);

    // Pairs each data member with its name as text for generic record code. A new member needs an
    // entry here to be part of that list, and changing a string changes the name the member goes
    // by. `userSignature` is included, so code that prints a record through this list has to leave
    // it out.
    static constexpr auto Fields() {
        using T = AWSettings;
        return std::make_tuple(
            engine::Field("adDelay", &T::adDelay), engine::Field("enablePlugin", &T::enablePlugin),
            engine::Field("userSignature", &T::userSignature),
            engine::Field("bundleIdentifier", &T::bundleIdentifier),
            engine::Field("brand", &T::brand), engine::Field("platform", &T::platform),
            engine::Field("projectData", &T::projectData),
            engine::Field("levelPlayIDs_Google", &T::levelPlayIDs_Google),
            engine::Field("levelPlayIDs_Amazon", &T::levelPlayIDs_Amazon),
            engine::Field("levelPlayIDs_Apple", &T::levelPlayIDs_Apple),
            engine::Field("admobIDs_Google", &T::admobIDs_Google),
            engine::Field("admobIDs_Amazon", &T::admobIDs_Amazon),
            engine::Field("admobIDs_Apple", &T::admobIDs_Apple),
            engine::Field("gameAnalyticsIDs_Google", &T::gameAnalyticsIDs_Google),
            engine::Field("gameAnalyticsIDs_Amazon", &T::gameAnalyticsIDs_Amazon),
            engine::Field("gameAnalyticsIDs_Apple", &T::gameAnalyticsIDs_Apple),
            engine::Field("networkPriority", &T::networkPriority),
            engine::Field("remoteConfig", &T::remoteConfig),
            engine::Field("remoteNetwork", &T::remoteNetwork),
            engine::Field("AppOpen", &T::AppOpen), engine::Field("Banner", &T::Banner),
            engine::Field("MediumRectangle", &T::MediumRectangle),
            engine::Field("Interstitial", &T::Interstitial),
            engine::Field("RewardedVideo", &T::RewardedVideo),
            engine::Field("RewardedInterstitial", &T::RewardedInterstitial),
            engine::Field("NativeOverlay", &T::NativeOverlay),
            engine::Field("AutoRequestAds", &T::AutoRequestAds),
            engine::Field("bannerSize", &T::bannerSize),
            engine::Field("bannerPosition", &T::bannerPosition),
            engine::Field("mrecPosition", &T::mrecPosition),
            engine::Field("childDirected", &T::childDirected), engine::Field("logs", &T::logs),
            engine::Field("validation", &T::validation), engine::Field("testMode", &T::testMode),
            engine::Field("testSuite", &T::testSuite));
    }

private:
    // The held record, or a fresh record's values while none is held.
    static const AWSettings& View();
    // Member and Value are deduced separately, so a temporary can be moved in and a plain value
    // converted to the member's type. Going through Instance() means the first write loads the
    // packaged record and then overrides it, so a later read doesn't load over the written value.
    template <class Member, class Value>
    static void Write(Member AWSettings::*member, Value&& value) {
        if (AWSettings* settings = Instance()) {
            settings->*member = std::forward<Value>(value);
        }
    }
};

}  // namespace quillon::adweave
