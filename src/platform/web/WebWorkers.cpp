#include "platform/web/WebWorkers.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "platform/engine/Process.h"
#include "platform/web/CurlTransfer.h"

namespace engine {
namespace {

using Job = WebRequest::Job;

constexpr std::size_t kMaxWorkers = 4;
// How long past its own timeout a frame still waits for a transfer: the worker notices the
// deadline at its next poll (CurlTransfer's, a quarter of a second) and completes the job.
constexpr double kDeadlineGraceSeconds = 2;

// The worker threads of one process, each with its own curl multi handle so that an abort can
// wake it at once. On the virtual clock a frame ends only once the transfers submitted until then
// are done, so that game time does not advance while one is in flight, however long it takes in
// real time; each is waited for no longer than its own deadline.
class WebWorkers {
public:
    WebWorkers() : process_(Process::Current()) {
        static std::once_flag initialised;
        std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        if (process_.GetClock().IsVirtual()) {
            awaitHook_ = process_.Stages().Add(FrameStage::Destroy, kAwaitOrder, "WebTransfers",
                                               [this] { AwaitTransfers(); });
        }
    }
    ~WebWorkers() {
        process_.Stages().Remove(awaitHook_);
        Stop();
    }
    WebWorkers(const WebWorkers&) = delete;
    WebWorkers& operator=(const WebWorkers&) = delete;

    void Submit(std::shared_ptr<Job> job) {
        std::unique_lock lock(mutex_);
        if (!stopping_ && queue_.size() + 1 > idle_ && workers_.size() < kMaxWorkers) {
            Spawn();
        }
        if (stopping_ || workers_.empty()) {
            const char* why = stopping_ ? kRequestAborted : "No web worker could be started";
            lock.unlock();
            job->Complete(WebRequestResult::ConnectionError, why);
            return;
        }
        if (awaitHook_) {
            awaited_.push_back(job);
        }
        queue_.push_back(std::move(job));
        lock.unlock();
        wake_.notify_one();
    }

    // The end of a frame on the virtual clock: waits for every transfer submitted so far, each
    // until it is done or its timeout (and a grace) has passed; one that outlives that is no
    // longer waited for and completes in real time.
    void AwaitTransfers() {
        std::vector<std::shared_ptr<Job>> jobs;
        {
            std::lock_guard lock(mutex_);
            jobs.swap(awaited_);
        }
        for (const std::shared_ptr<Job>& job : jobs) {
            job->Wait(job->timeout + kDeadlineGraceSeconds);
        }
    }

private:
    struct Worker {
        CURLM* multi = nullptr;
        std::thread thread;
    };

    void Spawn() {
        CURLM* multi = curl_multi_init();
        if (multi == nullptr) {
            return;  // the existing workers, if any, take the job
        }
        workers_.push_back({multi, std::thread(&WebWorkers::Loop, this, multi)});
    }

    void Loop(CURLM* multi) {
        while (std::shared_ptr<Job> job = Next()) {
            RunTransfer(*job, multi, stopping_);
        }
    }

    // The next queued job, once there is one; null when the workers stop.
    std::shared_ptr<Job> Next() {
        std::unique_lock lock(mutex_);
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (stopping_) {
            return nullptr;
        }
        std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        return job;
    }

    void Stop() {
        std::deque<std::shared_ptr<Job>> pending;
        {
            std::lock_guard lock(mutex_);
            stopping_.store(true);
            pending.swap(queue_);
            for (const Worker& worker : workers_) {
                curl_multi_wakeup(worker.multi);
            }
        }
        wake_.notify_all();
        for (const auto& job : pending) {
            job->Complete(WebRequestResult::ConnectionError, kRequestAborted);
        }
        for (Worker& worker : workers_) {
            worker.thread.join();
            curl_multi_cleanup(worker.multi);
        }
        workers_.clear();
    }

    // Last in the frame's last stage, just before the clock advances.
    static constexpr int kAwaitOrder = std::numeric_limits<int>::max();

    Process& process_;
    StageHookId awaitHook_;
    std::vector<std::shared_ptr<Job>> awaited_;  // submitted, not yet waited for; under mutex_
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<Worker> workers_;
    std::size_t idle_ = 0;
    std::atomic<bool> stopping_{false};  // set under mutex_; also read by the transfers' callbacks
};

}  // namespace

void SubmitToWebWorkers(std::shared_ptr<Job> job) {
    Process::Current().State<WebWorkers>().Submit(std::move(job));
}

}  // namespace engine
