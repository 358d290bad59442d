/*
 * Drives the menu scenes by clicking views found by path, one call to Act() at a time. Act() reads
 * the active scene's name, restarts the click count when that name changes, and hands over to the
 * scene's own handler. The handlers choose a click from that count or from what is on screen, and
 * Step() advances the count only when the click went through, so a refused click is tried again on
 * the next call.
 */
#include "app/play/MenuPilot.h"

#include <cstdlib>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDriver.h"

namespace lasso::play {

namespace {

constexpr const char* kLevelsPanel = "LevelSelection/Canvas/LevelsPanel";

bool Shown(const std::string& path) {
    const engine::GameObject* object = engine::FindObject(path);
    return object != nullptr && object->ActiveInHierarchy();
}

// The button of the highest level open on level selection; empty when none is.
std::string HighestOpenLevel() {
    const engine::GameObject* panel = engine::FindObject(kLevelsPanel);
    if (panel == nullptr) {
        return "";
    }
    // Names are compared as numbers, so "10" beats "9". A child whose name does not start with a
    // positive number never exceeds the initial 0 and is passed over.
    std::string highest;
    int best = 0;
    for (const auto& child : panel->Children()) {
        const auto* button = child->GetComponent<engine::Button>();
        const int level = std::atoi(child->Name().c_str());
        if (button != nullptr && button->IsInteractable() && level > best) {
            best = level;
            highest = child->Path();
        }
    }
    return highest;
}

}  // namespace

bool MenuPilot::Act(bool leave) {
    const std::string& scene = process_.Scenes().ActiveScene().Name();
    if (scene == "GamePlay") {
        // Forgetting the scene makes the next menu scene count as a new visit, starting at step 0.
        scene_.clear();
        return false;
    }
    if (scene != scene_) {
        scene_ = scene;
        step_ = 0;
    }
    if (scene == "MainMenu") {
        OnMainMenu(leave);
    } else if (scene == "LevelSelection") {
        OnLevelSelection();
    } else if (scene == "PlayerSelection") {
        OnPlayerSelection();
    }
    return true;
}

void MenuPilot::OnMainMenu(bool leave) {
    if (!leave) {
        if (step_ == 0) {
            Step("MainMenu/Canvas/PlayButton");
        }
    } else if (!Shown("MainMenu/Canvas/ExitScreen")) {
        // Leaving goes by what is shown, not by step_, which may already be past 0 from an earlier
        // click on this visit.
        Step("MainMenu/Canvas/ExitButton");
    } else {
        Step("MainMenu/Canvas/ExitScreen/YesButton");
    }
}

void MenuPilot::OnLevelSelection() {
    if (step_ == 0) {
        if (const std::string level = HighestOpenLevel(); !level.empty()) {
            Step(level);
        }
    } else if (step_ == 1) {
        Step("LevelSelection/Canvas/NextButton");
    }
}

void MenuPilot::OnPlayerSelection() {
    if (step_ == 0) {
        Step("PlayerSelection/Canvas/PlayLevel");
    }
}

void MenuPilot::Step(const std::string& path) {
    if (engine::UiDriver::Click(path) == engine::UiResult::Done) {
        ++step_;
    }
}

}  // namespace lasso::play
