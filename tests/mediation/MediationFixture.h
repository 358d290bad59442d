/*
 * Puts the mediation layer on doubles and gives tests short ways to start and observe it.
 * MediationDoubles registers factories that build the fakes when the layer asks for them, applies
 * the test's scripts and remembers the fakes for later inspection. MediationFixture ties one such
 * set to the life of the test process. The usual order is to set scripts and flags, start the
 * layer, let frames pass and then read the fakes, the recorded calls or the log.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/settings/LUMSettings.h"
#include "mediation/AWSettings.h"
#include "mediation/AdLoaderTemplate.h"
#include "mediation/AdWeave.h"
#include "mediation/AdWeaveFactories.h"
#include "mediation/FakeAdNetwork.h"
#include "mediation/FakeServices.h"
#include "support/TestProcess.h"

namespace mediation_test {

using quillon::adweave::AdWeave;
using quillon::adweave::AdWeaveFactories;
using quillon::adweave::AWSettings;
using quillon::shared::AdConfig;
using quillon::shared::AdPlacement;
using quillon::shared::PlacementNames;

// The network is stored as its number, and the name as the text of the enum value.
inline AdPlacement Placement(PlacementNames name, Networks network = Networks::AUTO,
                             bool enabled = true) {
    return AdPlacement{enabled, std::string(engine::ToString(name)), static_cast<int32_t>(network)};
}

// Contract doubles for the mediation layer of the current process: every network a
// FakeAdNetwork, consent and tracking that answer at once, analytics and cross-promotion that
// record. Keep it alive as long as the process.
class MediationDoubles {
public:
    // The registered factories capture this object, so they are usable only as long as it lives,
    // and it can be neither copied nor assigned.
    MediationDoubles() {
        quillon::lumen::LUMSettings::OverrideSharedData();  // the kit's switches, as the session
                                                            // pushes them
        quillon::adweave::RegisterAdWeaveTemplates();
        for (const Networks network :
             {Networks::ADMOB, Networks::LEVELPLAY_PRIMARY, Networks::LEVELPLAY_SECONDARY}) {
            AdWeaveFactories::RegisterNetwork(network, [this, network] {
                // The script runs before the fake is handed over, so it already shapes the first
                // Initialize call.
                auto fake = std::make_unique<FakeAdNetwork>();
                if (const auto script = scripts.find(network); script != scripts.end()) {
                    script->second(*fake);
                }
                // The layer owns the fake; this is a plain pointer for looking at it. If the
                // factory runs again for the same network, the newer fake takes its place.
                fakes_[network] = fake.get();
                return fake;
            });
        }
        AdWeaveFactories::Register<quillon::adweave::IPrivacyConsent>([this] {
            auto consent = std::make_unique<FakeConsent>();
            // Copied at creation, so consentSucceeds has to be set before the layer starts.
            consent->succeeds = consentSucceeds;
            return consent;
        });
        AdWeaveFactories::Register<quillon::adweave::IAppTracking>(
            [] { return std::make_unique<FakeTracking>(); });
        AdWeaveFactories::Register<quillon::adweave::IGameAnalytics>(
            [this] { return std::make_unique<FakeAnalytics>(analytics); });
        AdWeaveFactories::Register<quillon::adweave::ICrossPromotion>(
            [this] { return std::make_unique<FakeCrossPromotion>(crossPromotion); });
        // One placement for each listed name, all enabled and with network AUTO. Tests that need
        // fewer call SetPlacements again before starting.
        SetPlacements(
            {Placement(PlacementNames::AppOpen), Placement(PlacementNames::Banner),
             Placement(PlacementNames::MediumRectangle), Placement(PlacementNames::LevelComplete),
             Placement(PlacementNames::FreeCoins), Placement(PlacementNames::GameplayInterval)});
    }
    MediationDoubles(const MediationDoubles&) = delete;
    MediationDoubles& operator=(const MediationDoubles&) = delete;

    // Throws if the layer has not created this network yet; HasFake answers that question without
    // throwing.
    FakeAdNetwork& Fake(Networks network) { return *fakes_.at(network); }
    bool HasFake(Networks network) const { return fakes_.contains(network); }

    // Hands over a whole new project holding nothing but these placements. It acts on the shared
    // settings, not on one set of doubles.
    static void SetPlacements(std::vector<AdPlacement> placements) {
        quillon::shared::Project project;
        project.AdPlacements = std::move(placements);
        AWSettings::SetProjectData(project);
    }

    // The running platform's ad configuration with this priority text.
    static AdConfig GoogleConfig(std::string priority,
                                 std::optional<std::string> remoteConfig = std::nullopt) {
        AdConfig config;
        config.Platform = "Google";
        // Present but empty. Both optionals are filled so that the configuration counts as
        // complete, and ConfigData must exist before its members are set.
        config.AdIds.emplace();
        config.ConfigData.emplace();
        config.ConfigData->NetworkPriority = std::move(priority);
        config.ConfigData->RemoteConfig = std::move(remoteConfig);
        return config;
    }

    // Hands the layer a project with ads on and this ad configuration.
    static void Initialize(AdWeave& adWeave, std::vector<AdConfig> adConfigs) {
        // The campaign list is given but empty, which differs from the nullopt that a start
        // without server data passes.
        adWeave.Initialize(quillon::shared::ProjectConfig{false, true, true, true},
                           std::move(adConfigs), std::vector<quillon::shared::CampaignData>{});
    }

    // Keyed by network and applied as each fake is created. An entry added later does not reach an
    // existing fake; change that one through Fake.
    std::map<Networks, std::function<void(FakeAdNetwork&)>> scripts;
    bool consentSucceeds = true;
    // Both records live here and not in the fakes, so they stay readable whatever the layer does
    // with its services.
    std::vector<std::string> analytics;
    std::vector<std::string> crossPromotion;

private:
    std::map<Networks, FakeAdNetwork*> fakes_;
};

// A process whose mediation layer runs on contract doubles.
class MediationFixture : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        // Made after the base class has set the process up, so the factories and settings are
        // registered for that process.
        doubles_ = std::make_unique<MediationDoubles>();
    }
    void TearDown() override {
        // The process ends first, while its factories and fakes can still reach the doubles.
        // Resetting first would leave them with dangling references during shutdown.
        TestProcess::TearDown();
        doubles_.reset();
    }

    MediationDoubles& Doubles() { return *doubles_; }
    FakeAdNetwork& Fake(Networks network) { return doubles_->Fake(network); }

    // Starts the layer with the given priority list and runs a few frames.
    AdWeave& StartLayer(std::string priority = "[0,1,2]", int frames = 5) {
        AdWeave& adWeave = *AdWeave::Instance();
        MediationDoubles::Initialize(adWeave,
                                     {MediationDoubles::GoogleConfig(std::move(priority))});
        // Start-up spreads over several frames. The default of 5 brings the start-up app-open ad
        // on screen when ADMOB starts and loads normally.
        RunFrames(frames);
        return adWeave;
    }

    // The mediation layer's lines, without their prefix, in order.
    std::vector<std::string> LayerLines() {
        constexpr std::string_view kPrefix = "[ADWEAVE] ";
        std::vector<std::string> lines;
        for (const engine::LogLine& line : Captured().Lines()) {
            // Lines from other parts of the process are skipped, so tests can compare the layer's
            // sequence without their noise.
            if (std::string_view(line.text).starts_with(kPrefix)) {
                lines.push_back(line.text.substr(kPrefix.size()));
            }
        }
        return lines;
    }

    // Adds the prefix that LayerLines strips, so the same text works with both.
    size_t LayerCount(std::string_view text) {
        return Captured().Count(std::string("[ADWEAVE] ") + std::string(text));
    }

private:
    std::unique_ptr<MediationDoubles> doubles_;
};

}  // namespace mediation_test
