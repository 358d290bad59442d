/*
 * Carries a request's state between the worker that finishes it and the threads that poll, wait
 * for or abort it; done_ publishes the results, and mutex_ orders waking against completion.
 */
#include "platform/web/WebJob.h"

#include <algorithm>
#include <chrono>

namespace engine {

bool WebRequest::Job::IsDone() const {
    return done_.load(std::memory_order_acquire);
}

bool WebRequest::Job::Wait(double seconds) {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, seconds)),
                              [this] { return IsDone(); });
}

void WebRequest::Job::Abort() {
    aborted.store(true);
    std::lock_guard lock(mutex_);
    if (wakeTarget_ != nullptr) {
        curl_multi_wakeup(wakeTarget_);
    }
}

void WebRequest::Job::Attach(CURLM* multi) {
    std::lock_guard lock(mutex_);
    wakeTarget_ = multi;
}

void WebRequest::Job::Complete(WebRequestResult finalResult, std::string errorText) {
    result = finalResult;
    error = std::move(errorText);
    {
        // Storing done_ under the lock keeps Wait() from missing the notification between its
        // check and its sleep; with wakeTarget_ cleared here, a later Abort() touches no multi
        // handle.
        std::lock_guard lock(mutex_);
        wakeTarget_ = nullptr;
        done_.store(true, std::memory_order_release);
    }
    finished_.notify_all();
}

}  // namespace engine
