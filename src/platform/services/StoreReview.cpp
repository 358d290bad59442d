/*
 * Counts review requests in per-process state: Request adds one, and Requests reads the same
 * counter, which starts at 0.
 */
#include "platform/services/StoreReview.h"

#include "platform/engine/Process.h"

namespace engine::services {

namespace {

struct StoreReviewLog {
    int requests = 0;
};

}  // namespace

void StoreReview::Request() {
    ++Process::Current().State<StoreReviewLog>().requests;
}

int StoreReview::Requests() {
    return Process::Current().State<StoreReviewLog>().requests;
}

}  // namespace engine::services
