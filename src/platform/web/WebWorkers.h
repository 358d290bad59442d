#pragma once

#include <memory>

#include "platform/web/WebJob.h"

namespace engine {

// Queues `job` on the current process's web workers, a small pool started on first use and
// stopped and joined when the process ends; jobs still queued or in flight then complete as
// "Request aborted". On the virtual clock the end of each frame waits for the jobs submitted until
// then, each until it is done or its own timeout has passed. A process must be running.
void SubmitToWebWorkers(std::shared_ptr<WebRequest::Job> job);

}  // namespace engine
