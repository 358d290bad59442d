#include "platform/sdk/SdkTimer.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/FrameStages.h"
#include "platform/engine/Log.h"
#include "platform/engine/Process.h"

namespace engine::sdk {

namespace {

struct Pending {
    double due;
    std::function<void()> call;
};

struct TimerSlot {
    std::vector<Pending> pending;

    TimerSlot() {
        // At the input stage, with the other platform answers: it runs while the game stands
        // still under a full-screen ad, so the ad's own timers go on.
        Process::Current().Stages().Add(FrameStage::Input, 0, "sdk-timers", [this] { RunDue(); });
    }

    void RunDue() {
        const double now = Process::Current().TimeNow().unscaledTime;
        const auto split = std::stable_partition(pending.begin(), pending.end(),
                                                 [now](const Pending& p) { return p.due > now; });
        std::vector<Pending> due(std::make_move_iterator(split),
                                 std::make_move_iterator(pending.end()));
        pending.erase(split, pending.end());
        for (Pending& p : due) {
            try {
                p.call();  // may schedule more
            } catch (const std::exception& failure) {
                LogError(fmt::format("Sandbox SDK callback failed: {0}", failure.what()));
            }
        }
    }
};

}  // namespace

void After(double seconds, std::function<void()> call) {
    Process& process = Process::Current();
    process.State<TimerSlot>().pending.push_back(
        {process.TimeNow().unscaledTime + std::max(seconds, 0.0), std::move(call)});
}

}  // namespace engine::sdk
