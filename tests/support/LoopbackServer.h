#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// One request as the loopback server received it.
struct RecordedRequest {
    std::string method;
    std::string target;  // path and query, as sent
    std::string path;    // decoded path
    std::string version;
    httplib::Headers headers;
    std::string body;

    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

// An httplib server on 127.0.0.1 and a free port, run in its own thread. Register handlers on
// Http() before Start(). Every request is recorded before it is routed. Handlers may call Hold(),
// which blocks until Release() or the server's destruction, to keep a request in flight. A
// request's body is recorded once its handler has returned.
class LoopbackServer {
public:
    LoopbackServer();  // HTTP
    LoopbackServer(const std::filesystem::path& certFile, const std::filesystem::path& keyFile);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Http() { return *server_; }
    void Start();
    void Stop();

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    std::string BaseURL() const;

    std::vector<RecordedRequest> Requests() const;
    RecordedRequest LastRequest() const;

    void Hold();
    void Release();
    // Requests that have reached Hold() and not left it yet.
    int Holding() const { return holding_.load(); }

private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::atomic<int> holding_{0};
    std::vector<RecordedRequest> requests_;
    std::map<const httplib::Request*, std::size_t> open_;  // requests not handled yet
};

// Polls `done` until it holds or `seconds` pass (for conditions set by other threads).
bool WaitFor(const std::function<bool()>& done, double seconds = 10);

}  // namespace testing_support
