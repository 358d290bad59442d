/*
 * Keeps the single mediation object and takes it through start-up. Initialize stores its arguments
 * and asks for consent; a successful answer leads through InitializePlugin to the project switches
 * and, when there are ad configurations, to tracking, analytics and the networks. Flags make each
 * stage run once, although its answers arrive through callbacks. The singleton reference is shared
 * by Awake, OnEnable and the static accessors.
 */
#include "mediation/AdWeave.h"

#include <fmt/format.h>

#include "mediation/AWLog.h"
#include "mediation/AWSettings.h"
#include "mediation/AWSettingsHelper.h"
#include "mediation/AW_RemoteConfig.h"
#include "mediation/AdLoaderTemplate.h"
#include "mediation/AdWeaveEvents.h"
#include "mediation/AdWeaveFactories.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "shared/Singleton.h"

namespace quillon::adweave {

namespace {

struct AdWeaveSlot {
    engine::Ref<AdWeave> instance;
};

// The reference lives in the current process's state and not in a static variable, so it belongs
// to that Process object.
engine::Ref<AdWeave>& Stored() {
    return engine::Process::Current().State<AdWeaveSlot>().instance;
}

// An absent list and an empty one mean the same: no networks to register.
bool HasEntries(const std::optional<std::vector<shared::AdConfig>>& adConfig) {
    return adConfig && !adConfig->empty();
}

}  // namespace

AdWeave* AdWeave::Instance() {
    bool created = false;
    AdWeave& instance = shared::FindOrCreate(Stored(), "AdWeave", &created);
    if (created) {
        awlog::Info("Created new AdWeave singleton instance.");
    }
    return &instance;
}

AdWeave* AdWeave::Existing() {
    return shared::FindKept(Stored());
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

void AdWeave::OnEnable() {
    // Enabling can happen more than once, and a duplicate may still be enabled before its removal
    // takes effect; neither may subscribe a second time.
    if (!attached_ && Stored().Get() == this) {
        attached_ = true;
        AttachOnFirstEnable();
    }
}

void AdWeave::AttachOnFirstEnable() {
    const AWSettings* settings = AWSettings::Instance();
    // Settings may be missing, and a component already on the object is kept with its data.
    if (settings != nullptr && settings->remoteConfig &&
        GetGameObject().GetComponent<AW_RemoteConfig>() == nullptr) {
        GetGameObject().AddComponent<AW_RemoteConfig>();
    }
    const auto orientation = shared::SharedUtils::Settings().GameOrientation;
    engine::GameObject* loader = engine::Resources::Instantiate(AdLoaderTemplatePath(orientation));
    if (loader != nullptr) {
        // As a child of the surviving object, the loader outlives scene changes too. Without a
        // template, adLoader_ stays empty.
        loader->SetParent(&GetGameObject());
        loader->SetActive(false);
        adLoader_ = loader;
    }
    engine::Process::Current().Scenes().activeSceneChanged.Subscribe(this,
                                                                     &AdWeave::OnSceneChanged);
    engine::sdk::AppStateEventNotifier::AppStateChanged().Subscribe(this,
                                                                    &AdWeave::OnAppStateChanged);
}

void AdWeave::OnDestroy() {
    // A duplicate that never attached has no subscriptions to remove.
    if (attached_) {
        engine::Process::Current().Scenes().activeSceneChanged.Unsubscribe(
            this, &AdWeave::OnSceneChanged);
        engine::sdk::AppStateEventNotifier::AppStateChanged().Unsubscribe(
            this, &AdWeave::OnAppStateChanged);
    }
}

void AdWeave::Initialize(const std::optional<shared::ProjectConfig>& projectConfig,
                         const std::optional<std::vector<shared::AdConfig>>& adConfig,
                         const std::optional<std::vector<shared::CampaignData>>& campaignData) {
    // A later call does nothing while consent is pending. After a start without networks it brings
    // campaigns and ad configurations, but the project switches are applied only in
    // InitializePlugin.
    if (isInitiated_) {
        // A project fetched after a start on packaged settings still brings its ad networks.
        if (isInitialized_ && !networksRegistered_ && HasEntries(adConfig)) {
            ApplyAdConfigurations(StartupData{projectConfig, adConfig, campaignData});
        }
        return;
    }
    // Set before consent is requested, so a second call cannot open a second consent flow.
    isInitiated_ = true;
    engine::Time::SetTimeScale(1);
    awlog::Info("Initializing CMP");
    // Copied because the answer may come after the caller's arguments are gone.
    startup_ = StartupData{projectConfig, adConfig, campaignData};
    privacyConsent_ = AdWeaveFactories::Create<IPrivacyConsent>();
    if (!privacyConsent_) {
        // A missing service takes the same path as a refused or failed flow, so the plugin step
        // does not run without a consent answer.
        OnConsentComplete(false, "No privacy consent service is registered.");
        return;
    }
    // The answer can arrive after this object is destroyed; the Ref lets the callback notice that.
    engine::Ref<AdWeave> self(this);
    privacyConsent_->Initialize([self](bool success, const AdMessage& message) {
        if (self) {
            self->OnConsentComplete(success, message);
        }
    });
}

void AdWeave::OnConsentComplete(bool success, const AdMessage& message) {
    // Only the first answer counts; a repeated one would run the plugin step again.
    if (consentAnswered_) {
        return;
    }
    consentAnswered_ = true;
    if (!success) {
        awlog::Error(message.value_or(""));
        // isInitialized_ stays false on this path, so IsInitialized() keeps reporting false.
        AdWeaveEvents::RaisePluginInitializeEvent(false, "Privacy flow failed.");
        return;
    }
    awlog::Info(message.value_or(""));
    AdWeaveEvents::RaisePluginInitializeEvent(true, "Privacy flow completed.");
    InitializePlugin(startup_);
}

void AdWeave::InitializePlugin(const StartupData& data) {
    engine::Time::SetTimeScale(1);
    awlog::Info("Initializing Plugin");
    if (const auto& config = data.projectConfig) {
        awlog::Info(fmt::format(
            "Overriding project data with: Logs({0}) | TestAds({1}) | NetworkAds({2}) | "
            "CrossPromo({3})",
            awlog::TrueFalse(config->IsLogsEnabled), awlog::TrueFalse(config->IsTestAdsEnabled),
            awlog::TrueFalse(config->IsShowAdsEnabled),
            awlog::TrueFalse(config->IsShowCrossPromoEnabled)));
    } else {
        awlog::Info("No project configuration received: the packaged switches stay.");
    }
    AWSettingsHelper::OverrideProjectData(data.projectConfig);
    if (HasEntries(data.adConfig)) {
        ApplyAdConfigurations(data);
    } else {
        // Campaigns are set even without ad networks; an absent list becomes an empty one.
        AWSettingsHelper::SetCampaigns(
            data.campaignData.value_or(std::vector<shared::CampaignData>{}));
        awlog::Info("No data present on server. Reverting to default settings !");
    }
    // Reached with or without ad configurations, which is what lets a later Initialize call add
    // them.
    isInitialized_ = true;
}

void AdWeave::ApplyAdConfigurations(const StartupData& data) {
    AWSettingsHelper::SetCampaigns(data.campaignData.value_or(std::vector<shared::CampaignData>{}));
    AWSettingsHelper::SetMediationData(data.adConfig);
    InitializeAppTracking();
}

void AdWeave::InitializeAppTracking() {
    awlog::Info("Initializing AppTracking");
    if (auto tracking = AdWeaveFactories::Create<IAppTracking>()) {
        tracking->Initialize([](int32_t value, const AdMessage& message) {
            engine::Time::SetTimeScale(1);
            awlog::Info(fmt::format("AppTracking Initialized with value: {0} ({1})", value,
                                    message.value_or("")));
        });
    } else {
        awlog::Warning("No app tracking service is registered.");
    }
    // The routine waits for the end of the frame before creating its service, so the networks are
    // registered first. AdMob starts after registration, and none of these steps waits for the
    // tracking answer.
    StartRoutine(InitializeAnalytics());
    RegisterAdNetworks();
    StartRoutine(InitializeAdMob());
}

engine::Routine AdWeave::InitializeAnalytics() {
    co_await engine::EndOfFrame{};
    awlog::Info("Initializing Analytics");
    // Tested after the wait, so a routine that finds a service already made leaves it in place.
    if (gameAnalytics_) {
        co_return;
    }
    gameAnalytics_ = AdWeaveFactories::Create<IGameAnalytics>();
    if (gameAnalytics_) {
        gameAnalytics_->Initialize();
    } else {
        awlog::Warning("No analytics service is registered.");
    }
}

}  // namespace quillon::adweave
