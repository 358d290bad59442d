// The networks' published test identifiers: LevelPlay's demo app and AdMob's sample ad units.
#include "mediation/AWSettings.h"

namespace quillon::adweave {
namespace {

using shared::Platforms;

// The views point at string literals, which live as long as the program. The getters below copy
// them into std::string, so a caller owns its identifiers.
struct LevelPlayDemo {
    std::string_view appKey;
    std::string_view banner;
    std::string_view interstitial;
};

constexpr LevelPlayDemo kLevelPlayAndroid{"85460dcd", "thnfvcsog13bhn08", "aeyqi3vqlv6o8sh9"};
constexpr LevelPlayDemo kLevelPlayIos{"8545d445", "iep3rxsyp9na3rw8", "wmgt0712uuux8ju4"};
// Every platform's medium rectangle is the Android banner unit; one rewarded unit for all.
constexpr std::string_view kLevelPlayMrec = kLevelPlayAndroid.banner;
constexpr std::string_view kLevelPlayRewarded = "76yy3nay3ceui2a3";

// The two sets below are filled by position, so the order of these members must match the order of
// their strings. Swapping two members would still compile and put a unit under the wrong format.
struct AdMobSample {
    std::string_view banner;
    std::string_view interstitial;
    std::string_view rewarded;
    std::string_view appOpen;
    std::string_view rewardedInterstitial;
    std::string_view native;
};

constexpr AdMobSample kAdMobAndroid{
    "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712",
    "ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/9257395921",
    "ca-app-pub-3940256099942544/5354046379", "ca-app-pub-3940256099942544/2247696110"};
constexpr AdMobSample kAdMobIos{
    "ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/4411468910",
    "ca-app-pub-3940256099942544/1712485313", "ca-app-pub-3940256099942544/5575463023",
    "ca-app-pub-3940256099942544/6978759866", "ca-app-pub-3940256099942544/3986624511"};

// Apple has its own test set; Google, Amazon and UDP share the Android one.
template <class T>
const T* TestSetFor(Platforms platform, const T& android, const T& ios) {
    // There is no default case: a platform not named here reaches the nullptr below, which both
    // getters turn into an empty optional.
    switch (platform) {
        case Platforms::Google:
        case Platforms::Amazon:
        case Platforms::UDP:
            return &android;
        case Platforms::Apple:
            return &ios;
    }
    return nullptr;
}

}  // namespace

std::optional<LevelPlayIDs> AWSettings::GetLevelPlayTestIds() {
    const LevelPlayDemo* demo = TestSetFor(Platform(), kLevelPlayAndroid, kLevelPlayIos);
    if (demo == nullptr) {
        return std::nullopt;
    }
    // The application key goes in through the constructor and the unit sets are still empty until
    // the next two assignments.
    LevelPlayIDs ids{std::string(demo->appKey)};
    // Filled by position in the order of LevelPlayAdUnits: banner, medium rectangle, interstitial,
    // rewarded.
    ids.AdUnits_Primary = {std::string(demo->banner), std::string(kLevelPlayMrec),
                           std::string(demo->interstitial), std::string(kLevelPlayRewarded)};
    // Both instances get the same demo units.
    ids.AdUnits_Secondary = ids.AdUnits_Primary;
    return ids;
}

std::optional<AdMobIDs> AWSettings::GetAdMobTestIds() {
    const Platforms platform = Platform();
    const AdMobSample* sample = TestSetFor(platform, kAdMobAndroid, kAdMobIos);
    if (sample == nullptr) {
        return std::nullopt;
    }
    // The application id stays the configured one: the SDK needs the app's own.
    const AWSettings& settings = View();
    // The nullptr return above has removed other platforms, so the second choice stands for
    // Google, Amazon and UDP, just as in TestSetFor.
    const std::optional<AdMobIDs>& configured =
        platform == Platforms::Apple ? settings.admobIDs_Apple : settings.admobIDs_Google;
    // With no configured record, AppId is empty while the sample units are still filled in.
    AdMobIDs ids{configured ? configured->AppId : std::string()};
    // The order is that of AdMobAdUnits, where MrecId comes fourth; the banner sample is repeated
    // there because the set has no rectangle unit of its own.
    ids.AdUnits = {std::string(sample->banner),   std::string(sample->interstitial),
                   std::string(sample->rewarded), std::string(sample->banner),
                   std::string(sample->appOpen),  std::string(sample->rewardedInterstitial),
                   std::string(sample->native)};
    return ids;
}

}  // namespace quillon::adweave
