/*
 * Runs an httplib server on a loopback port in its own thread and records the requests it
 * receives. Start installs the recording handlers, binds, and returns once the server is running.
 * Recording takes two steps joined by the request's address: the entry is made before routing and
 * its body filled in afterwards. Hold lets a handler block until Release, and Stop releases first
 * so that no held handler keeps the server thread from ending.
 */
#include "support/LoopbackServer.h"

#include <chrono>
#include <stdexcept>

namespace testing_support {

std::string RecordedRequest::Header(const std::string& name) const {
    const auto found = headers.find(name);  // httplib's header map ignores case
    // A missing header and an empty one both give an empty string; HasHeader tells them apart.
    return found == headers.end() ? std::string() : found->second;
}

bool RecordedRequest::HasHeader(const std::string& name) const {
    return headers.find(name) != headers.end();
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {}

LoopbackServer::LoopbackServer(const std::filesystem::path& certFile,
                               const std::filesystem::path& keyFile)
    : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())), tls_(true) {
    if (!server_->is_valid()) {
        throw std::runtime_error("the test TLS server could not load its certificate");
    }
}

LoopbackServer::~LoopbackServer() {
    Stop();
}

void LoopbackServer::Start() {
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        RecordedRequest recorded{request.method,  request.target,  request.path,
                                 request.version, request.headers, request.body};
        std::lock_guard lock(mutex_);
        // Remembers the index this request is about to get, which stays valid while other requests
        // are appended. The address serves as key only until the post-routing handler erases it.
        open_[&request] = requests_.size();
        requests_.push_back(std::move(recorded));
        // Unhandled tells httplib to go on to its normal routing, so recording does not alter the
        // answer.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The body is read after pre-routing: add it once the request has been handled.
    server_->set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        if (const auto found = open_.find(&request); found != open_.end()) {
            requests_[found->second].body = request.body;
            open_.erase(found);
        }
    });
    server_->set_keep_alive_timeout(1);  // an idle client connection holds up Stop() this long
    // Binding before the thread starts means the port is known here and a failure can be thrown to
    // the caller.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("the loopback server could not bind");
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stop() relies on a server that is already running, so Start() does not return before that.
    if (!WaitFor([this] { return server_->is_running(); }, 10)) {
        throw std::runtime_error("the loopback server did not start");
    }
}

void LoopbackServer::Stop() {
    Release();
    // Makes Stop() harmless before Start() and when the destructor calls it again.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string LoopbackServer::BaseURL() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// An empty record stands for no request so far.
RecordedRequest LoopbackServer::LastRequest() const {
    std::lock_guard lock(mutex_);
    return requests_.empty() ? RecordedRequest{} : requests_.back();
}

void LoopbackServer::Hold() {
    std::unique_lock lock(mutex_);
    // The count and the wait share the mutex, so holding_ covers exactly the handlers that have
    // entered and not yet left.
    ++holding_;
    released_.wait(lock, [this] { return release_; });
    --holding_;
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(mutex_);
        // The flag is not reset here, so a Hold() that comes after the release passes straight
        // through.
        release_ = true;
    }
    released_.notify_all();
}

// Checks the condition before the clock, so one that already holds succeeds even with 0 seconds.
// It is polled about every 2 ms on the calling thread.
bool WaitFor(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace testing_support
