#pragma once

#include <memory>

#include "platform/web/WebJob.h"

namespace engine {

// Queues `job` on the current process's web workers, a small pool started on first use and
// stopped and joined when the process ends; jobs still queued or in flight then complete as
// "Request aborted". A process must be running.
void SubmitToWebWorkers(std::shared_ptr<WebRequest::Job> job);

}  // namespace engine
