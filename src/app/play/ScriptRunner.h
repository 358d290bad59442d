#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "app/play/PlayWindow.h"
#include "app/play/ScriptReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"

namespace lasso::play {

// How a run of script lines ended.
struct ScriptOutcome {
    enum class End { Finished, Quit, TimeUp, Failed };
    End end = End::Finished;
    int line = 0;         // the line that failed, or the one running when time was up
    std::string failure;  // "script line N: COMMAND: REASON" when a line failed
};

// Drives a process line by line as a person would: runs frames, acts on views, feeds input and
// checks what the game shows. Waits count unscaled time of the process's clock.
class ScriptRunner {
public:
    // `out` takes what dump and screenshot print. Lines the log writes from now on are kept for
    // wait-log, expect-log and expect-no-log.
    ScriptRunner(engine::Process& process, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // The window `screenshot FILE` and `mouse-click PATH` act on; without one (headless) those
    // lines are skipped with a note. It must outlive the runner's use of it.
    void SetWindow(PlayWindow* window) { window_ = window; }

    // No frame runs once the process's unscaled time reaches `seconds`.
    void SetTimeLimit(double seconds) { timeLimit_ = seconds; }

    // Runs the lines in order until one fails, the game quits or the time limit is reached.
    ScriptOutcome Run(std::span<const ScriptLine> lines);
    // Runs frames until the game quits or the time limit is reached (forever without a limit);
    // the log is no longer kept.
    ScriptOutcome RunOn();
    // Stops keeping the log's lines (a long run that reads none would pile them up).
    void DropLog();

private:
    // A line's failure reason; empty when it held.
    using Reason = std::string;
    Reason RunLine(const ScriptLine& line);
    Reason RunAction(const ScriptLine& line);
    Reason RunCheck(const ScriptLine& line);
    Reason RunFor(double seconds);
    // Plays on as --autopilot does until a level ends; a failure unless it was won.
    Reason RunAutopilot(double seconds);
    // Frames until `done`; after `seconds` the failure `what` describes.
    Reason RunUntil(double seconds, const std::function<bool()>& done,
                    const std::function<std::string()>& what);
    // One frame; false when none may run (the game quit or the time is up).
    bool Step();
    bool LogHas(const std::string& text) const;
    bool Stopped() const;
    // How a run that stopped at `line` (0: before any) ended: the game quit or the time was up.
    ScriptOutcome Ended(int line) const;

    engine::Process& process_;
    std::ostream& out_;
    engine::CaptureSink* capture_ = nullptr;
    std::optional<double> timeLimit_;
    PlayWindow* window_ = nullptr;
    bool timingFrames_ = false;         // the lines running report frame times
    std::vector<double> frameSeconds_;  // wall time of each frame since the last report
};

}  // namespace lasso::play
