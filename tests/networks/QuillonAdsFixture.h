#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/backend/BackendTestData.h"
#include "mediation/AWSettingsHelper.h"
#include "networks/AW_QuillonAds.h"
#include "networks/SpotlightAdTemplate.h"
#include "platform/engine/GameObject.h"
#include "platform/io/AtomicFile.h"
#include "shared/SharedUtils.h"
#include "support/LoopbackServer.h"
#include "support/RunningBackend.h"
#include "support/TestProcess.h"

namespace networks_test {

using quillon::shared::CampaignData;

inline CampaignData Campaign(
    int32_t id, std::string name, std::string video,
    std::string store = "https://play.google.com/store/apps/details?id=x") {
    return CampaignData{id, std::move(name), std::move(store), std::move(video)};
}

// The cross-promotion on a host object of a test process, with lasso-backend serving campaign
// videos from its own data folder.
class QuillonAdsFixture : public testing_support::TestProcess {
protected:
    void SetUp() override {
        TestProcess::SetUp();
        backendData_ = backend_test::CopySampleData(backendFolder_.Path());
        for (const auto& [name, bytes] : Videos()) {
            ASSERT_TRUE(engine::WriteFileAtomically(backendData_ / "files" / name, bytes));
        }
        backend_ = std::make_unique<testing_support::RunningBackend>(
            backendData_, backendFolder_.Path() / "backend.txt");
        ASSERT_TRUE(backend_->Ready());
    }
    void TearDown() override {
        ads_.reset();
        TestProcess::TearDown();
    }

    // Served at /files/<name>.
    static std::vector<std::pair<std::string, std::string>> Videos() {
        return {{"stampede.mp4", "stampede video"},
                {"rodeo.mp4", "rodeo video"},
                {"rodeo-v2.mp4", "rodeo video, second cut"},
                {"corral.mp4", "corral video"}};
    }
    std::filesystem::path BackendFile(const std::string& name) const {
        return backendData_ / "files" / name;
    }
    std::string VideoURL(const std::string& name) const {
        return backend_->BaseURL() + "/files/" + name;
    }

    // Starts the cross-promotion of this process with the project's campaigns.
    quillon::adweave::AW_QuillonAds& Start(std::vector<CampaignData> campaigns) {
        quillon::adweave::RegisterSpotlightAdTemplates();
        quillon::adweave::AWSettingsHelper::SetCampaigns(std::move(campaigns));
        engine::GameObject& host = engine::GameObject::Create("AdWeave");
        engine::DontDestroyOnLoad(host);
        quillon::shared::SharedUtils::Settings().EnableLogs = true;
        ads_ = std::make_unique<quillon::adweave::AW_QuillonAds>(
            host.AddComponent<engine::Component>());
        ads_->Initialize();
        return *ads_;
    }
    quillon::adweave::AW_QuillonAds& Ads() { return *ads_; }

    // Ends the process and starts a new one on the same data folder.
    void RelaunchGame() {
        ads_.reset();
        Relaunch();
    }

    // Runs frames until `done` holds; web answers come in real time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    bool RunUntilReady() {
        return RunUntil([this] { return ads_->IsSpotlightReady(); });
    }
    // Shows each of the first `count` campaigns in turn, so that each is prepared once.
    void ShowEach(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(RunUntilReady()) << "campaign " << i;
            ads_->ShowAd();
        }
    }

    // How often lasso-backend has served the file so far.
    int Served(const std::string& name) {
        const std::string log = backend_->Child().Stderr();
        const std::regex line("lasso-backend: GET /files/" + name + " 200\n");
        return static_cast<int>(std::distance(std::sregex_iterator(log.begin(), log.end(), line),
                                              std::sregex_iterator()));
    }
    // The same, once the back end has logged what it served.
    int ServedSettled(const std::string& name, int expected) {
        testing_support::WaitFor([&] { return Served(name) >= expected; }, 2);
        return Served(name);
    }

    // Log lines containing `text`.
    std::size_t LinesWith(std::string_view text) {
        std::size_t count = 0;
        for (const engine::LogLine& line : Captured().Lines()) {
            count += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::filesystem::path CacheFile() const { return DataFolder() / "CampaignsData.json"; }
    std::string Cache() const { return engine::ReadWholeFile(CacheFile()).value_or("<none>"); }
    std::filesystem::path VideoFile(int32_t id, const std::string& name) const {
        return DataFolder() / "quillonads" / std::to_string(id) / name;
    }

    std::unique_ptr<testing_support::RunningBackend> backend_;

private:
    engine::TemporaryFolder backendFolder_{"quillon-backend"};
    std::filesystem::path backendData_;
    std::unique_ptr<quillon::adweave::AW_QuillonAds> ads_;
};

}  // namespace networks_test
