#pragma once

#include <string>

#include "platform/engine/Process.h"

namespace lasso::play {

// Goes through the menus as a person would, by clicks: on the main menu Play (or, once asked
// to leave, Exit and Yes), on level selection the highest level open and Next, on player
// selection Play with the rider on show. Splash and loading screens are waited out.
class MenuPilot {
public:
    explicit MenuPilot(engine::Process& process) : process_(process) {}

    // Acts on the menu scene on screen; false when none is (gameplay).
    bool Act(bool leave);

private:
    void OnMainMenu(bool leave);
    void OnLevelSelection();
    void OnPlayerSelection();
    // Clicks the view at `path`; on success the next step of this scene's visit comes.
    void Step(const std::string& path);

    engine::Process& process_;
    std::string scene_;  // the scene of this visit
    int step_ = 0;       // the clicks of this visit that went through
};

}  // namespace lasso::play
