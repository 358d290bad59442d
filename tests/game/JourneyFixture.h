#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/backend/BackendTestData.h"
#include "framework/save/SaveData.h"
#include "framework/settings/LUMSettings.h"
#include "game/GameScenes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Process.h"
#include "platform/services/AlertDialog.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDriver.h"
#include "support/RunningBackend.h"
#include "support/TestProcess.h"

namespace journey_test {

// The whole game from its first scene, against the back end at `BackendURL()`.
class JourneyFixture : public testing_support::TestProcess {
protected:
    virtual std::string BackendURL() const { return "http://127.0.0.1:1"; }  // nobody listens

    void StartGame() {
        quillon::lumen::LUMSettings::Instance().BackendURL = BackendURL();
        lasso::RegisterGameScenes();
        Process().Scenes().LoadScene(lasso::kFirstScene);
        RunFrames(1);
    }

    std::string SceneName() { return Process().Scenes().ActiveScene().Name(); }

    // Runs frames until the scene is active; false after `seconds`.
    bool WaitScene(const std::string& name, double seconds = 10) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (SceneName() == name) {
                RunFrames(60);  // the fade in
                return true;
            }
            RunFrames(1);
        }
        return false;
    }

    void Click(const std::string& path) {
        ASSERT_EQ(engine::UiDriver::Click(path), engine::UiResult::Done)
            << engine::UiDriver::Describe(path);
    }
    static std::string Text(const std::string& path) {
        const auto* label = engine::UiDriver::Find<engine::Text>(path);
        return label == nullptr ? "<missing " + path + ">" : label->text;
    }
    static bool Interactable(const std::string& path) {
        const auto* button = engine::UiDriver::Find<engine::Button>(path);
        return button != nullptr && button->IsInteractable();
    }
    static bool Active(const std::string& path) {
        const engine::GameObject* object = engine::FindObject(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // The front dialog's title and message; empty when none is open.
    static std::string FrontDialog() {
        const auto open = engine::services::AlertDialogs::Open();
        return open.empty() ? "" : open.back().title + ": " + open.back().message;
    }
    static quillon::lumen::SaveData& Save() { return *quillon::lumen::SaveData::Instance(); }

    // From the splash to the main menu.
    void ReachMainMenu() {
        StartGame();
        ASSERT_TRUE(WaitScene("MainMenu"));
    }
};

// The journey against a local back end serving the sample project.
class BackendJourneyFixture : public JourneyFixture {
protected:
    void SetUp() override {
        JourneyFixture::SetUp();
        backend_ = std::make_unique<testing_support::RunningBackend>(
            backend_test::CopySampleData(DataFolder()), DataFolder() / "backend.txt");
        ASSERT_TRUE(backend_->Ready());
    }
    std::string BackendURL() const override { return backend_->BaseURL(); }

    std::unique_ptr<testing_support::RunningBackend> backend_;
};

}  // namespace journey_test
