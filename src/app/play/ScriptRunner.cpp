/*
 * Carries out parsed play-script commands on a live process, one after another, and reports how
 * the run ended. Run hands each line to RunLine, which deals with the waits and the autopilot; a
 * verb it does not know falls through to RunAction and from there to RunCheck. Each of them
 * returns an empty string when the line held, or the reason it failed, which Run wraps with the
 * line number and command. The runner's own frames go through Step, which refuses once the game is
 * quitting or the time limit is reached, so a wait cut short returns no failure and Run reports
 * the end instead.
 */
#include "app/play/ScriptRunner.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "app/play/Autopilot.h"
#include "app/play/FrameTimes.h"
#include "framework/save/SaveData.h"
#include "mediation/MediationReport.h"
#include "platform/audio/AudibleSounds.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/Record.h"
#include "platform/render/Camera.h"
#include "platform/services/AlertDialog.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiLayout.h"

namespace lasso::play {

namespace {

using engine::UiResult;
using Json = nlohmann::ordered_json;

// The time allowed to wait-for, wait-scene, wait-log and autopilot when the line gives no number.
constexpr double kDefaultWaitSeconds = 30;
// The screen a layout check lays the views out on: the canvases' reference resolution, one pixel
// per canvas unit.
constexpr glm::vec2 kCheckedScreen{1920, 1080};

// Turns a driver result into the runner's convention: Done becomes the empty reason, and any other
// result is put after the path, as in "PATH is RESULT".
std::string ActionReason(const std::string& path, UiResult result) {
    return result == UiResult::Done ? ""
                                    : fmt::format("{0} is {1}", path, engine::ToString(result));
}

// The text a person reads on the object: its Text view, else its input field's text.
std::optional<std::string> ShownText(const std::string& path) {
    // The Text view is tried first, so a path that gives both a Text and an input field reads as
    // the Text. A path that gives neither yields no value, which is different from an empty text.
    if (const auto* text = engine::UiDriver::Find<engine::Text>(path); text != nullptr) {
        return text->text;
    }
    if (const auto* field = engine::UiDriver::Find<engine::InputField>(path); field != nullptr) {
        return field->Text();
    }
    return std::nullopt;
}

// The save field's value as JSON; VALUE is read as JSON when it can be, else as text.
std::string CheckSave(const std::string& field, const std::string& expected) {
    const quillon::lumen::SaveData* live = quillon::lumen::SaveData::Instance();
    if (live == nullptr) {
        return "no save record is loaded";
    }
    // The live record is written out afresh for each check, so the comparison sees the values held
    // in memory now.
    const Json record = engine::WriteRecord(*live);
    const auto found = record.find(field);
    if (found == record.end()) {
        std::vector<std::string> names;
        for (const auto& [name, value] : record.items()) {
            names.push_back(name);
        }
        return fmt::format("the save record has no field {0} (fields: {1})", field,
                           fmt::join(names, ", "));
    }
    // The false argument turns parse exceptions off: text that is not JSON comes back as a
    // discarded value and is then compared as a plain string. So 3 is wanted as a number and abc
    // as the string "abc". To match a string field holding 3, the script must keep the JSON
    // quotes, written "\"3\"".
    Json wanted = Json::parse(expected, nullptr, false);
    if (wanted.is_discarded()) {
        wanted = expected;
    }
    return *found == wanted
               ? ""
               : fmt::format("{0} is {1}, not {2}", field, engine::DumpJson(*found), expected);
}

std::string AlertReason(const std::string& label) {
    // The list is taken before the press, so the failure text can still name the dialog and its
    // buttons. It describes the last dialog in the list.
    const std::vector<engine::services::DialogView> open = engine::services::AlertDialogs::Open();
    if (open.empty()) {
        return "no alert dialog is open";
    }
    if (engine::services::AlertDialogs::Press(label)) {
        return "";
    }
    // The cancel button is held apart from the other buttons, and an empty label is left out of
    // the list.
    std::vector<std::string> labels = open.back().buttons;
    if (!open.back().cancelButton.empty()) {
        labels.push_back(open.back().cancelButton);
    }
    return fmt::format("the dialog \"{0}\" has no button \"{1}\" (buttons: {2})", open.back().title,
                       label, fmt::join(labels, ", "));
}

// A sound of the clip is playing and can be heard (its volume above 0).
std::string CheckSound(const std::string& clip) {
    const std::vector<engine::AudibleSound> sounds = engine::AudibleSounds();
    // A sound at volume 0 does not satisfy the check, but it still appears in the failure text as
    // "CLIP at 0.00 on SOURCE", which tells a muted sound from one that was not started.
    if (std::ranges::any_of(sounds, [&](const engine::AudibleSound& sound) {
            return sound.clip.name == clip && sound.volume > 0;
        })) {
        return "";
    }
    std::vector<std::string> heard;
    for (const engine::AudibleSound& sound : sounds) {
        heard.push_back(
            fmt::format("{0} at {1:.2f} on {2}", sound.clip.name, sound.volume, sound.source));
    }
    return fmt::format("no sound of {0} is heard (playing: {1})", clip,
                       heard.empty() ? "nothing" : fmt::format("{0}", fmt::join(heard, ", ")));
}

// The report's lines of the problems with the views now shown.
std::vector<std::string> LayoutProblems() {
    const engine::Camera* camera = engine::Camera::Main();
    // The size is fixed, so the same views give the same report whatever window the game runs in.
    // With no main camera, the background is the clear colour of a default Camera.
    const engine::LayoutScreen screen{
        kCheckedScreen, camera != nullptr ? camera->clearColor : engine::Camera{}.clearColor};
    std::vector<std::string> lines;
    for (const engine::LayoutProblem& problem :
         engine::CheckLayout(engine::UiLayout::LayOut(screen.size), screen)) {
        lines.push_back(ToString(problem));
    }
    return lines;
}

std::string ProblemCount(size_t count) {
    return fmt::format("{0} {1}", count, count == 1 ? "problem" : "problems");
}

}  // namespace

// The log owns the sink and the runner keeps a bare pointer to it, so the process must outlive the
// runner: the destructor goes back to the log to remove the sink.
ScriptRunner::ScriptRunner(engine::Process& process, std::ostream& out)
    : process_(process), out_(out), capture_(&process.GetLog().AddSink<engine::CaptureSink>()) {}

ScriptRunner::~ScriptRunner() {
    DropLog();
}

// Clearing the pointer makes a second call harmless, which matters because the destructor calls
// this again after RunOn has. From then on LogHas finds nothing: expect-log fails and
// expect-no-log passes.
void ScriptRunner::DropLog() {
    if (capture_ != nullptr) {
        process_.GetLog().RemoveSink(*capture_);
        capture_ = nullptr;
    }
}

ScriptOutcome ScriptRunner::Run(std::span<const ScriptLine> lines) {
    if (Stopped()) {
        return Ended(0);
    }
    // The whole script is searched beforehand because frame-times reports on frames that ran
    // before it; turning timing on at that line would be too late. Scripts without the command
    // store no samples.
    timingFrames_ = std::ranges::any_of(
        lines, [](const ScriptLine& line) { return line.verb == Verb::FrameTimes; });
    for (const ScriptLine& line : lines) {
        const Reason reason = RunLine(line);
        // Failure is tested before the stop, so a line that fails in the same moment as the time
        // runs out is reported as Failed, not TimeUp.
        if (!reason.empty()) {
            return {
                ScriptOutcome::End::Failed, line.number,
                fmt::format("script line {0}: {1}: {2}", line.number, ToString(line.verb), reason)};
        }
        // This also runs after the last line, so a script that leaves the game quitting ends as
        // Quit and not as Finished.
        if (Stopped()) {
            return Ended(line.number);
        }
    }
    return {};
}

ScriptOutcome ScriptRunner::RunOn() {
    // No line is left to report the samples, which would otherwise grow by one each frame.
    timingFrames_ = false;
    DropLog();  // no line reads it from here on
    while (Step()) {
    }
    return Ended(0);
}

// Only meaningful once Stopped() is true, since whatever is not a quit is called TimeUp. A quit
// wins when both hold.
ScriptOutcome ScriptRunner::Ended(int line) const {
    const bool quit = engine::Application::IsQuitting();
    return {quit ? ScriptOutcome::End::Quit : ScriptOutcome::End::TimeUp, line, ""};
}

bool ScriptRunner::Stopped() const {
    // The limit is checked between frames and does not interrupt one. With a limit of 10 s, a
    // frame may start at 9.99 s and end past 10, but none starts at 10.
    return engine::Application::IsQuitting() ||
           (timeLimit_ && process_.TimeNow().unscaledTime >= *timeLimit_);
}

bool ScriptRunner::Step() {
    if (Stopped()) {
        return false;
    }
    // Measures the real time spent computing the frame, which is unrelated to the game time the
    // frame advances.
    const auto start = std::chrono::steady_clock::now();
    process_.Frame();
    if (timingFrames_) {
        frameSeconds_.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return true;
}

// Searches every line kept since the runner was built, not only those since the previous command,
// so wait-log succeeds at once when the text was logged earlier. The match is a case-sensitive
// substring.
bool ScriptRunner::LogHas(const std::string& text) const {
    if (capture_ == nullptr) {
        return false;
    }
    return std::ranges::any_of(capture_->Lines(), [&](const engine::LogLine& line) {
        return line.text.find(text) != std::string::npos;
    });
}

// Runs whole frames until at least `seconds` have passed: with frames of 0.4 s, a wait of 1 s
// takes three frames and ends at 1.2 s. Zero or less runs none.
ScriptRunner::Reason ScriptRunner::RunFor(double seconds) {
    const double end = process_.TimeNow().unscaledTime + seconds;
    while (process_.TimeNow().unscaledTime < end && Step()) {
    }
    return "";
}

ScriptRunner::Reason ScriptRunner::RunAutopilot(double seconds) {
    const double end = process_.TimeNow().unscaledTime + seconds;
    Autopilot autopilot(process_, 1, AutopilotRoute::InPlay, out_);
    // The earlier deadline applies: started at 100 s with 30 s to play and a limit of 110 s, the
    // autopilot gets until 110, not 130. If the run was stopped, the missing win is not held
    // against the line, and Run reports the quit or the time limit.
    if (autopilot.Run(timeLimit_ ? std::min(end, *timeLimit_) : end) || Stopped()) {
        return "";
    }
    return fmt::format("the autopilot won no level in {0} s", seconds);
}

ScriptRunner::Reason ScriptRunner::RunUntil(double seconds, const std::function<bool()>& done,
                                            const std::function<std::string()>& what) {
    const double end = process_.TimeNow().unscaledTime + seconds;
    // The condition is tested before the clock, so one that already holds passes without a frame,
    // even with 0 seconds allowed, and one that comes true on the last frame still counts. `what`
    // is called only on failure, so it describes the state at that moment.
    while (!done()) {
        if (process_.TimeNow().unscaledTime >= end) {
            return fmt::format("{0} after {1} s", what(), seconds);
        }
        if (!Step()) {
            return "";  // the run ends here, for a reason of its own
        }
    }
    return "";
}

ScriptRunner::Reason ScriptRunner::RunLine(const ScriptLine& line) {
    // The arguments are indexed without checks here and in the methods below. ReadScript rejects a
    // wrong number of arguments, so lines built in another way must keep to the same counts.
    const auto& texts = line.texts;
    // The optional time is the last number on the line, so wait-for PATH 5 allows 5 s and wait-for
    // PATH allows 30.
    const double seconds = line.numbers.empty() ? kDefaultWaitSeconds : line.numbers.back();
    switch (line.verb) {
        case Verb::Wait:
            return RunFor(line.numbers[0]);
        case Verb::Autopilot:
            return RunAutopilot(seconds);
        case Verb::Frames:
            // The count is cut to a whole number, so 2.9 runs two frames.
            for (int i = 0; i < static_cast<int>(line.numbers[0]) && Step(); ++i) {
            }
            return "";
        case Verb::WaitFor:
            return RunUntil(
                seconds,
                [&] {
                    // Looked up anew on each test, because the object may be created or destroyed
                    // while frames run.
                    const engine::GameObject* object = engine::FindObject(texts[0]);
                    return object != nullptr && object->ActiveInHierarchy();
                },
                [&] { return fmt::format("{0} is not active", texts[0]); });
        case Verb::WaitScene:
            return RunUntil(
                seconds, [&] { return process_.Scenes().ActiveScene().Name() == texts[0]; },
                [&] {
                    return fmt::format("the active scene is {0}, not {1}",
                                       process_.Scenes().ActiveScene().Name(), texts[0]);
                });
        case Verb::WaitLog:
            return RunUntil(
                seconds, [&] { return LogHas(texts[0]); },
                [&] { return fmt::format("no log line contains \"{0}\"", texts[0]); });
        default:
            return RunAction(line);
    }
}

ScriptRunner::Reason ScriptRunner::RunAction(const ScriptLine& line) {
    const auto& texts = line.texts;
    switch (line.verb) {
        case Verb::Click:
            return ActionReason(texts[0], engine::UiDriver::Click(texts[0]));
        case Verb::Drag:
            return ActionReason(
                texts[0], engine::UiDriver::Drag(texts[0], static_cast<float>(line.numbers[0])));
        case Verb::Type:
            return ActionReason(texts[0], engine::UiDriver::Type(texts[0], texts[1]));
        case Verb::Submit:
            return ActionReason(texts[0], engine::UiDriver::Submit(texts[0]));
        case Verb::Press:
            engine::Input::Press(texts[0]);
            Step();  // the frame that sees the press
            return "";
        case Verb::Hold:
            // The button goes up again even when the quit or the time limit cuts the hold short.
            // With 0 seconds no frame runs while it is down.
            engine::Input::SetButton(texts[0], true);
            RunFor(line.numbers[0]);
            engine::Input::SetButton(texts[0], false);
            return "";
        case Verb::Axis:
            engine::Input::SetAxis(texts[0], static_cast<float>(line.numbers[0]));
            // The first number is the axis value and the second the seconds it is held, after
            // which the axis returns to 0.
            RunFor(line.numbers[1]);
            engine::Input::SetAxis(texts[0], 0);
            return "";
        case Verb::Alert:
            return AlertReason(texts[0]);
        case Verb::Pause:
        case Verb::Resume:
            engine::Application::SetPaused(line.verb == Verb::Pause);
            return "";
        case Verb::Dump:
            out_ << engine::UiDriver::Describe(texts[0]) << '\n';
            return "";
        // Prints the problems but succeeds however many there are; expect-layout-clean is the
        // command that fails on them.
        case Verb::LayoutReport: {
            const std::vector<std::string> problems = LayoutProblems();
            for (const std::string& problem : problems) {
                out_ << problem << '\n';
            }
            out_ << fmt::format("Layout: {0}\n", ProblemCount(problems.size()));
            return "";
        }
        case Verb::Ads:
            out_ << quillon::adweave::MediationReportText();
            return "";
        case Verb::FrameTimes:
            out_ << ToString(SummariseFrameTimes(std::move(frameSeconds_))) << '\n';
            // A vector that may have been moved from has no guaranteed content, so it is cleared
            // to start the next report from nothing.
            frameSeconds_.clear();
            return "";
        case Verb::Screenshot:
        case Verb::MouseClick:
            if (window_ == nullptr) {
                out_ << fmt::format("{0} {1} skipped: headless, there is no window\n",
                                    ToString(line.verb), texts[0]);
                return "";
            }
            return line.verb == Verb::Screenshot ? window_->Screenshot(texts[0])
                                                 : window_->MouseClick(texts[0]);
        case Verb::Quit:
            engine::Application::Quit();
            return "";
        default:
            return RunCheck(line);
    }
}

ScriptRunner::Reason ScriptRunner::RunCheck(const ScriptLine& line) {
    const auto& texts = line.texts;
    // Used by expect-active and expect-inactive only; for the other checks the first text may be a
    // scene name or log text, and the result is ignored. The guard covers checks without texts.
    const engine::GameObject* object = texts.empty() ? nullptr : engine::FindObject(texts[0]);
    switch (line.verb) {
        case Verb::ExpectText: {
            const std::optional<std::string> shown = ShownText(texts[0]);
            if (!shown) {
                return fmt::format("no text view at {0}", texts[0]);
            }
            return *shown == texts[1] ? "" : fmt::format("the text is \"{0}\"", *shown);
        }
        case Verb::ExpectActive:
            if (object == nullptr) {
                return fmt::format("no object at {0}", texts[0]);
            }
            return object->ActiveInHierarchy() ? "" : fmt::format("{0} is inactive", texts[0]);
        case Verb::ExpectInactive:
            // A missing object counts as inactive here, while expect-active reports it as a
            // failure.
            return object == nullptr || !object->ActiveInHierarchy()
                       ? ""
                       : fmt::format("{0} is active", texts[0]);
        case Verb::ExpectScene: {
            const std::string& active = process_.Scenes().ActiveScene().Name();
            return active == texts[0] ? "" : fmt::format("the active scene is {0}", active);
        }
        case Verb::ExpectLog:
            return LogHas(texts[0]) ? "" : fmt::format("no log line contains \"{0}\"", texts[0]);
        case Verb::ExpectNoLog:
            return LogHas(texts[0]) ? fmt::format("a log line contains \"{0}\"", texts[0]) : "";
        case Verb::ExpectSave:
            return CheckSave(texts[0], texts[1]);
        case Verb::ExpectSound:
            return CheckSound(texts[0]);
        case Verb::ExpectLayoutClean: {
            const std::vector<std::string> problems = LayoutProblems();
            return problems.empty() ? ""
                                    : fmt::format("{0}: {1}", ProblemCount(problems.size()),
                                                  fmt::join(problems, "; "));
        }
        default:
            // A verb that none of the three switches handles ends here, so a command added without
            // a case fails its line instead of passing unnoticed.
            return fmt::format("{0} is not handled", ToString(line.verb));
    }
}

}  // namespace lasso::play
