#include "platform/web/WebWorkers.h"

#include <atomic>
#include <condition_variable>
#include <deque>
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

// The worker threads of one process, each with its own curl multi handle so that an abort can
// wake it at once.
class WebWorkers {
public:
    WebWorkers() {
        static std::once_flag initialised;
        std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }
    ~WebWorkers() { Stop(); }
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
        queue_.push_back(std::move(job));
        lock.unlock();
        wake_.notify_one();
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
