#pragma once

#include <optional>
#include <ostream>
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/Process.h"

namespace engine {
class GameObject;
}

namespace lasso::play {

// Plays the gameplay scene as a person would, through input and clicks only: closes the brief
// and the tutorial's cards, rides to the nearest animal the counters still ask for, throws when
// it is in reach ahead, and on the end panel presses Next until `levels` levels are played. Each
// level played prints "Autopilot: level N won|lost, MM:SS left, C coins".
class Autopilot {
public:
    Autopilot(engine::Process& process, int levels, std::ostream& out);

    // Runs frames until every level is played, the game quits or `timeLimit` seconds of unscaled
    // time have passed; true when every level played was won.
    bool Run(double timeLimit);

private:
    // What to do before the next frame.
    void Act();
    bool ClickShownButtons();
    bool CheckEnd();
    void Ride();
    engine::GameObject* Rider() const;
    engine::GameObject* NearestNeededAnimal(const glm::vec3& from) const;
    void Steer(const engine::GameObject& rider, const glm::vec3& target);
    void Report(bool won);

    // Every this many levels the report adds what the process holds (objects, memory, …).
    static constexpr int kSampleEvery = 100;

    engine::Process& process_;
    int levels_;
    std::ostream& out_;
    int played_ = 0;
    bool allWon_ = true;
    bool reported_ = false;
    // Getting unstuck: where the rider stood a while ago, and until when it backs away.
    glm::vec3 lastSpot_{0.0f};
    double lastSpotTime_ = 0;
    double backUpUntil_ = 0;
};

}  // namespace lasso::play
