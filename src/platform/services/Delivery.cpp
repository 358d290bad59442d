/*
 * Holds service answers in a per-process queue and runs them at the input stage of a later frame.
 * DeliverLater() stamps each answer with its frame of work, and DeliverDue() runs those whose
 * stamp is older than the current frame, in the order they were added.
 */
#include "platform/services/Delivery.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Process.h"
#include "platform/engine/Time.h"

namespace engine::services {

namespace {

// Answers waiting for their frame; created with the first one, which hooks the queue into the
// frame loop.
class DeliveryQueue {
public:
    DeliveryQueue() {
        Process::Current().Stages().Add(FrameStage::Input, 0, "ServiceAnswers",
                                        [this] { DeliverDue(); });
    }

    void Add(std::function<void()> answer) {
        pending_.push_back({Process::Current().FrameOfWork(), std::move(answer)});
    }

private:
    struct Pending {
        int64_t frame;
        std::function<void()> answer;
    };

    void DeliverDue() {
        const int64_t now = Time::frameCount();
        // An answer stamped 7 stays queued while the frame count is 7 and goes out when it reaches
        // 8.
        auto notDue = std::stable_partition(pending_.begin(), pending_.end(),
                                            [now](const Pending& p) { return p.frame < now; });
        // Due answers leave the queue before the first one runs, because an answer may call
        // DeliverLater() and grow pending_, which can invalidate iterators into it.
        std::vector<Pending> due(std::make_move_iterator(pending_.begin()),
                                 std::make_move_iterator(notDue));
        pending_.erase(pending_.begin(), notDue);
        for (Pending& item : due) {
            Run(item.answer);
        }
    }

    static void Run(const std::function<void()>& answer) {
        // Caught per answer, so one that throws a std::exception does not keep the rest from
        // running.
        try {
            answer();
        } catch (const std::exception& e) {
            LogError(std::string("Service answer stopped by an exception: ") + e.what());
        }
    }

    std::vector<Pending> pending_;
};

}  // namespace

void DeliverLater(std::function<void()> answer) {
    Process::Current().State<DeliveryQueue>().Add(std::move(answer));
}

}  // namespace engine::services
