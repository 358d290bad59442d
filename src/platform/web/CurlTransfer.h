#pragma once

#include <atomic>

#include <curl/curl.h>

#include "platform/web/WebJob.h"

namespace engine {

// Runs `job` on the worker's multi handle until it ends, redirects included, fills its response
// fields and completes it. Setting job.aborted or `stopping` ends it as "Request aborted".
void RunTransfer(WebRequest::Job& job, CURLM* multi, const std::atomic<bool>& stopping);

}  // namespace engine
