/*
 * Keeps a per-process log of the sheets shown and queues the answer through DeliverLater when
 * there is a completion to call.
 */
#include "platform/services/ShareSheet.h"

#include "platform/engine/Process.h"
#include "platform/services/Delivery.h"
#include "platform/services/Sandbox.h"

namespace engine::services {

namespace {

struct ShareSheetLog {
    std::vector<ShareSheet> shown;
};

}  // namespace

void ShareSheets::Show(ShareSheet sheet, Completion completion) {
    Process::Current().State<ShareSheetLog>().shown.push_back(std::move(sheet));
    if (completion) {
        // The sandbox is read when the callback runs, so a shareResult changed after Show still
        // counts.
        DeliverLater([completion = std::move(completion)] { completion(Sandbox().shareResult); });
    }
}

const std::vector<ShareSheet>& ShareSheets::Shown() {
    return Process::Current().State<ShareSheetLog>().shown;
}

}  // namespace engine::services
