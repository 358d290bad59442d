#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include <curl/curl.h>

#include "platform/web/WebRequest.h"

namespace engine {

// The error text of a request that was aborted, by its owner or by the end of the process.
inline constexpr const char* kRequestAborted = "Request aborted";

// The part of a request that the worker shares with the main thread. The configuration is fixed
// before the job is queued; the results are written by the worker before Complete() marks the job
// done (release) and read by others only after IsDone() saw it (acquire).
struct WebRequest::Job {
    Method method = Method::Get;
    std::string url;
    std::filesystem::path file;
    std::string body;
    WebFields headers;
    double connectTimeout = 10;
    double timeout = 30;
    std::filesystem::path caBundle;
    int redirectLimit = 5;
    std::uint64_t bodyLimit = 4 * 1024 * 1024;  // body bytes kept in memory or in the file
    std::string invalid;                        // a configuration problem found at Send()

    std::atomic<bool> aborted{false};

    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;
    std::string text;
    std::string error;
    std::string finalUrl;
    WebFields responseHeaders;

    bool IsDone() const;
    // Blocks until the job is done or `seconds` have passed; true when done.
    bool Wait(double seconds);
    // Sets `aborted` and wakes the multi handle running the transfer, if one does.
    void Abort();
    // The multi handle that Abort() wakes until the job completes.
    void Attach(CURLM* multi);
    // Sets the final result, marks the job done and wakes the waiters.
    void Complete(WebRequestResult finalResult, std::string errorText);

private:
    std::atomic<bool> done_{false};
    std::mutex mutex_;  // guards wakeTarget_; pairs with finished_ for Wait()
    std::condition_variable finished_;
    CURLM* wakeTarget_ = nullptr;
};

}  // namespace engine
