#pragma once

#include <optional>
#include <ostream>
#include <string>

#include <glm/vec3.hpp>

#include "app/play/MenuPilot.h"
#include "platform/engine/Process.h"

namespace engine {
class GameObject;
}

namespace lasso::play {

// How the autopilot goes on after a level: in play (Next, or Retry after a loss or the last
// level), or through the menus (Home, then the main menu's way to the next level open).
enum class AutopilotRoute { InPlay, ThroughMenus };

// Plays the game as a person would, through input and clicks only: closes full-screen ads, the
// brief and the tutorial's cards, rides to the nearest animal the counters still ask for, throws
// when it is in reach ahead, and on the end panel goes on by its route until `levels` levels are
// played; through the menus it then quits from the main menu. Each level played prints
// "Autopilot: level N won|lost, MM:SS left, C coins".
class Autopilot {
public:
    Autopilot(engine::Process& process, int levels, AutopilotRoute route, std::ostream& out);

    // Runs frames until every level is played (through the menus: and the game has quit), the
    // game quits or `timeLimit` seconds of unscaled time have passed; true when every level
    // played was won and the run ended as its route does.
    bool Run(double timeLimit);

private:
    // What to do before the next frame.
    void Act();
    bool ClickShownButtons();
    bool CheckEnd();
    // The end panel's button that goes on by the route.
    std::string GoOnButton(bool won) const;
    void Ride();
    engine::GameObject* Rider() const;
    engine::GameObject* NearestNeededAnimal(const glm::vec3& from) const;
    void Steer(const engine::GameObject& rider, const glm::vec3& target);
    void Report(bool won);

    // Every this many levels the report adds what the process holds (objects, memory, …).
    static constexpr int kSampleEvery = 100;

    engine::Process& process_;
    int levels_;
    AutopilotRoute route_;
    std::ostream& out_;
    MenuPilot menus_;
    int played_ = 0;
    bool allWon_ = true;
    bool reported_ = false;
    bool wentOn_ = false;  // the end panel's button has been clicked
    // Getting unstuck: where the rider stood a while ago, and until when it backs away.
    glm::vec3 lastSpot_{0.0f};
    double lastSpotTime_ = 0;
    double backUpUntil_ = 0;
};

}  // namespace lasso::play
