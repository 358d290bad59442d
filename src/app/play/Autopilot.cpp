/*
 * Plays the game by itself through the same input axes and interface buttons a player would use.
 * Run alternates one decision in Act with one frame of the process until the levels are played,
 * the game quits or time runs out. Act deals with whatever covers the game first and rides only
 * when nothing does. Riding picks the nearest animal still needed, steers towards it and throws
 * once it is in reach. The members carry state between frames: which end panel was already
 * counted, and where and when progress was last checked.
 */
#include "app/play/Autopilot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "app/play/ResourceSample.h"
#include "framework/level/CatchRules.h"
#include "framework/save/SaveData.h"
#include "framework/session/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiDriver.h"

namespace lasso::play {

namespace {

constexpr std::string_view kCanvas = "GamePlay/Canvas/";
constexpr float kThrowReach = 7.5f;       // metres ahead the loop still catches
constexpr float kThrowCone = 15.0f;       // degrees either side of straight ahead
constexpr float kFullSteerAngle = 25.0f;  // degrees off course that steer fully
constexpr float kGallopFrom = 10.0f;      // metres away
constexpr double kStuckCheck = 1.5;       // seconds between progress checks
constexpr float kStuckDistance = 0.5f;    // metres moved in that time that count as stuck
constexpr double kBackUpTime = 1.0;

// Closes a full-screen ad that is up, as a person would.
bool CloseAd() {
    // While an ad is up the answer is true whatever the click achieves, so Act ends its step there
    // and tries again on the next one.
    const engine::GameObject* ad = engine::FindObject("SandboxAd");
    if (ad == nullptr || !ad->ActiveInHierarchy()) {
        return false;
    }
    engine::UiDriver::Click("SandboxAd/CloseButton");
    return true;
}

bool Shown(std::string_view path) {
    const engine::GameObject* object = engine::FindObject(std::string(kCanvas) + std::string(path));
    return object != nullptr && object->ActiveInHierarchy();
}

std::string Lower(std::string text) {
    // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
    // char can hold.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The animals of the level on show ("GamePlay/Levels/<level>/Animals").
const std::vector<std::unique_ptr<engine::GameObject>>& LevelAnimals() {
    // Static, because the function returns a reference that must outlive the call even when no
    // level is on show.
    static const std::vector<std::unique_ptr<engine::GameObject>> kNone;
    const engine::GameObject* levels = engine::FindObject("GamePlay/Levels");
    for (const auto& level : levels != nullptr ? levels->Children() : kNone) {
        if (const engine::GameObject* animals = level->Find("Animals");
            animals != nullptr && level->ActiveInHierarchy()) {
            return animals->Children();
        }
    }
    return kNone;
}

// Degrees from the rider's facing to `direction`, positive to its right.
float SignedAngle(const glm::vec3& forward, const glm::vec3& direction) {
    // Height is dropped, so only the heading on the ground counts; y of these vectors is the
    // world's z. Facing (0, 1) with the target at (1, 0) gives a cross product of 1 and a dot
    // product of 0, hence 90 degrees.
    const glm::vec2 f = glm::normalize(glm::vec2(forward.x, forward.z));
    const glm::vec2 d = glm::normalize(glm::vec2(direction.x, direction.z));
    const float cross = f.y * d.x - f.x * d.y;
    return glm::degrees(std::atan2(cross, glm::dot(f, d)));
}

}  // namespace

Autopilot::Autopilot(engine::Process& process, int levels, AutopilotRoute route, std::ostream& out)
    : process_(process), levels_(std::max(1, levels)), route_(route), out_(out), menus_(process) {}

bool Autopilot::Run(double timeLimit) {
    // Through the menus the run ends when the game quits.
    while ((played_ < levels_ || route_ == AutopilotRoute::ThroughMenus) &&
           !engine::Application::IsQuitting() && process_.TimeNow().unscaledTime < timeLimit) {
        // Act comes before Frame so that the frame runs with the input just chosen.
        Act();
        process_.Frame();
    }
    const bool ended = route_ == AutopilotRoute::InPlay || engine::Application::IsQuitting();
    // A time-out or an early quit leaves played_ below levels_ and so fails the run, even if every
    // level so far was won.
    return allWon_ && played_ == levels_ && ended;
}

void Autopilot::Act() {
    // Both axes are cleared on every step, so a step that ends before steering leaves the rider
    // with no old input.
    engine::Input::SetAxis("Horizontal", 0);
    engine::Input::SetAxis("Vertical", 0);
    // Evaluated before the ad check, so the menu driver gets its turn even while an ad is up. It
    // is told whether enough levels have been played.
    const bool inMenus = route_ == AutopilotRoute::ThroughMenus && menus_.Act(played_ >= levels_);
    // The order matters, as the first check to answer true ends the step: ads, then menus, then
    // end panels, then the brief and tutorial, and riding last.
    if (CloseAd() || inMenus || CheckEnd() || ClickShownButtons()) {
        return;
    }
    Ride();
}

bool Autopilot::ClickShownButtons() {
    if (Shown("LevelBrief")) {
        engine::UiDriver::Click(std::string(kCanvas) + "LevelBrief/PlayButton");
        return true;
    }
    const engine::GameObject* panel = engine::FindObject(std::string(kCanvas) + "TutorialPanel");
    if (panel == nullptr || !panel->ActiveInHierarchy()) {
        return false;
    }
    for (const auto& card : panel->Children()) {
        if (card->ActiveInHierarchy() && card->Find("OkButton") != nullptr) {
            engine::UiDriver::Click(card->Path() + "/OkButton");
            return true;
        }
    }
    return true;  // the panel is up: wait for its card
}

bool Autopilot::CheckEnd() {
    const bool won = Shown("LevelComplete") || Shown("GameComplete");
    const bool lost = Shown("LevelFailed");
    if (!won && !lost) {
        // An end panel stays up over many steps; reported_ makes it count once, and is reset only
        // when no such panel is shown.
        reported_ = false;
        return engine::FindObject("GamePlay") == nullptr;  // between scenes
    }
    if (!reported_) {
        reported_ = true;
        wentOn_ = false;
        Report(won);
    }
    // Report has already raised played_, so in play the last level's panel is left alone: with
    // levels_ at 1, 1 < 1 is false. wentOn_ is set only by a click that was Done, so a failed one
    // is repeated on the next step.
    if (!wentOn_ && (played_ < levels_ || route_ == AutopilotRoute::ThroughMenus)) {
        wentOn_ = engine::UiDriver::Click(std::string(kCanvas) + GoOnButton(won)) ==
                  engine::UiResult::Done;
    }
    return true;
}

std::string Autopilot::GoOnButton(bool won) const {
    // LevelComplete is looked at directly and so wins if both winning panels are shown.
    const std::string panel = Shown("LevelComplete") ? "LevelComplete"
                              : won                  ? "GameComplete"
                                                     : "LevelFailed";
    if (route_ == AutopilotRoute::ThroughMenus) {
        return panel + "/HomeButton";
    }
    // In play: the next level, else the same one again.
    return panel + (panel == "LevelComplete" ? "/NextButton" : "/RetryButton");
}

void Autopilot::Report(bool won) {
    // Lost levels count too, so a retry uses up another of the levels to play.
    ++played_;
    if (played_ % kSampleEvery == 0) {
        out_ << fmt::format("Autopilot: after {0} levels: {1}\n", played_,
                            ToString(SampleResources(process_)));
    }
    // One loss keeps this false for the rest of the run, even if the retry is won.
    allWon_ = allWon_ && won;
    const auto* timer =
        engine::UiDriver::Find<engine::Text>(std::string(kCanvas) + "GameTimer/TimerText");
    const auto* save = quillon::lumen::SaveData::Instance();
    out_ << fmt::format("Autopilot: level {0} {1}, {2} left, {3} coins\n",
                        quillon::lumen::GameManager::Instance().CurrentLevel, won ? "won" : "lost",
                        timer != nullptr ? timer->text : "--:--",
                        save != nullptr ? save->Coins : 0);
}

engine::GameObject* Autopilot::Rider() const {
    const engine::GameObject* players = engine::FindObject("GamePlay/Players");
    if (players == nullptr) {
        return nullptr;
    }
    for (const auto& rider : players->Children()) {
        if (rider->ActiveSelf()) {
            return rider.get();
        }
    }
    return nullptr;
}

// The nearest free animal of a kind whose counter is above zero.
engine::GameObject* Autopilot::NearestNeededAnimal(const glm::vec3& from) const {
    // Rebuilt on each call from the counters on screen, so a kind drops out as soon as its text
    // reads "0". A missing counter also leaves its kind out.
    std::vector<std::string> needed;
    for (const quillon::lumen::CatchRule& rule : quillon::lumen::kCatchRules) {
        const auto* counter = engine::UiDriver::Find<engine::Text>(
            std::string(kCanvas) + "Counters/" + std::string(rule.kindName) + "Text");
        if (counter != nullptr && counter->text != "0") {
            needed.emplace_back(rule.kindName);
        }
    }
    engine::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& child : LevelAnimals()) {
        engine::GameObject* animal = child.get();
        const auto* capsule = animal->GetComponent<engine::CapsuleCollider>();
        const std::string name = Lower(animal->Name());
        // The kind's name serves both as part of the counter's path and as a prefix of the
        // animal's lower-cased name, so it must itself be lower case to match. A kind called "cow"
        // would match an object named "Cow 2".
        const bool wanted = std::ranges::any_of(
            needed, [&](const std::string& kind) { return name.starts_with(kind); });
        if (!wanted || capsule == nullptr || !capsule->Enabled() || !animal->ActiveInHierarchy() ||
            !animal->CompareTag("Animal")) {
            continue;
        }
        const float distance = glm::distance(from, animal->GetTransform().Position());
        // With equal distances the first animal found is kept.
        if (distance < best) {
            best = distance;
            nearest = animal;
        }
    }
    return nearest;
}

void Autopilot::Ride() {
    engine::GameObject* rider = Rider();
    if (rider == nullptr) {
        return;
    }
    const glm::vec3 here = rider->GetTransform().Position();
    const double now = process_.TimeNow().time;
    // Reversing with full steer takes precedence over the chase until its time is up, which turns
    // the rider away from what blocked it.
    if (now < backUpUntil_) {
        engine::Input::SetAxis("Vertical", -1);
        engine::Input::SetAxis("Horizontal", 1);
        return;
    }
    const engine::GameObject* animal = NearestNeededAnimal(here);
    // With nothing to chase the axes stay at zero, and standing still is not taken for being stuck
    // because the check below is skipped.
    if (animal == nullptr) {
        return;
    }
    if (now - lastSpotTime_ >= kStuckCheck) {
        // Stuck at 10.0 s means reversing until 11.0 s. The next check comes at 11.5 s at the
        // earliest and measures from the spot recorded here, so the reverse and half a second of
        // riding both count as movement. While lastSpotTime_ is not above zero, a check only
        // records the spot.
        if (glm::distance(here, lastSpot_) < kStuckDistance && lastSpotTime_ > 0) {
            backUpUntil_ = now + kBackUpTime;
        }
        lastSpot_ = here;
        lastSpotTime_ = now;
    }
    Steer(*rider, animal->GetTransform().Position());
}

void Autopilot::Steer(const engine::GameObject& rider, const glm::vec3& target) {
    const glm::vec3 here = rider.GetTransform().Position();
    const glm::vec3 toTarget = target - here;
    const float distance = glm::length(glm::vec2(toTarget.x, toTarget.z));
    // On top of the target there is no direction to normalise, and SignedAngle would divide by
    // zero.
    if (distance < 0.01f) {
        return;
    }
    const float angle = SignedAngle(rider.GetTransform().Forward(), toTarget);
    // Steering grows with the angle: 10 degrees to the right gives 0.4, and 25 or more gives the
    // full 1.
    engine::Input::SetAxis("Horizontal", std::clamp(angle / kFullSteerAngle, -1.0f, 1.0f));
    const bool facing = std::abs(angle) < 60.0f;
    // A target 60 degrees or more off course gets a slow 0.3, so the rider turns without running
    // far the wrong way. At 30 degrees off, a target 12 m away gives 1.0 and one 8 m away gives
    // 0.5.
    engine::Input::SetAxis("Vertical", !facing ? 0.3f : distance > kGallopFrom ? 1.0f : 0.5f);
    if (distance < kThrowReach && std::abs(angle) < kThrowCone && Shown("ThrowButton")) {
        engine::Input::Press("Throw");
    }
}

}  // namespace lasso::play
