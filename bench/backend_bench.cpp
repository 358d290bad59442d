// Times one request to the local back end (in this process, over loopback): on a kept-alive
// connection, on a new connection each time, and on new connections while hostile clients hold
// 14 slow requests (a header line every 3 s), 100 idle connections and 20 silent ones.
// The aim: a request in well under 100 ms under attack, and kept-alive requests no slower than
// new connections.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/backend/Backend.h"
#include "app/backend/BackendOptions.h"
#include "platform/io/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRequest =
    "GET /lum/project?pid=4127&platform=Google&version=0.1.0 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
    "signature: lr-sample-signature-0123456789abcdefghij\r\n";

// A socket connected to 127.0.0.1:port from the loopback address `from`; -1 on failure.
int Connect(int port, const char* from = "127.0.0.1") {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(socket, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

bool SendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t put = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(put);
    }
    return true;
}

// Reads one answer with a Content-Length body; false when the connection ends first.
bool ReadAnswer(int socket, std::string& pending) {
    std::size_t headEnd = std::string::npos;
    std::size_t length = 0;
    char chunk[16384];
    for (;;) {
        if (headEnd == std::string::npos) {
            headEnd = pending.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const std::size_t at = pending.find("Content-Length: ");
                length = at < headEnd ? std::stoul(pending.substr(at + 16)) : 0;
            }
        }
        if (headEnd != std::string::npos && pending.size() >= headEnd + 4 + length) {
            pending.erase(0, headEnd + 4 + length);
            return true;
        }
        const ssize_t got = ::recv(socket, chunk, sizeof chunk, 0);
        if (got <= 0) {
            return false;
        }
        pending.append(chunk, static_cast<std::size_t>(got));
    }
}

// The sample back end on a free port, served by a thread, over a copy of the sample data.
class RunningBackend {
public:
    RunningBackend() {
        data_ = folder_.Path() / "data";
        fs::copy(lasso::backend::DefaultDataFolder(), data_, fs::copy_options::recursive);
        fs::remove(data_ / "reviews.sqlite3");
        lasso::backend::Options options;
        options.port = 0;
        options.data = data_;
        options.quiet = true;
        std::string error;
        backend_ = lasso::backend::Backend::Create(options, &error);
        port_ = backend_ ? backend_->Bind() : -1;
        if (port_ > 0) {
            serving_ = std::thread([this] { backend_->Serve(); });
        }
    }
    ~RunningBackend() {
        if (backend_) {
            backend_->Stop();
        }
        if (serving_.joinable()) {
            serving_.join();
        }
    }
    int Port() const { return port_; }

private:
    engine::TemporaryFolder folder_;
    fs::path data_;
    std::unique_ptr<lasso::backend::Backend> backend_;
    int port_ = -1;
    std::thread serving_;
};

// Hostile clients from other loopback addresses, for as long as it lives.
class Attack {
public:
    explicit Attack(int port) {
        for (int i = 0; i < 100; ++i) {
            const std::string from = "127.0.1." + std::to_string(1 + i / 10);
            idle_.push_back(Connect(port, from.c_str()));
        }
        for (int i = 0; i < 20; ++i) {
            const std::string from = "127.0.3." + std::to_string(1 + i / 10);
            idle_.push_back(Connect(port, from.c_str()));
        }
        for (int i = 0; i < 14; ++i) {
            const int socket = Connect(port, "127.0.2.1");
            SendAll(socket, "GET /lum/project HTTP/1.1\r\n");
            slow_.push_back(socket);
        }
        trickler_ = std::thread([this] {
            for (int line = 0; !stop_; ++line) {
                for (const int socket : slow_) {
                    SendAll(socket, "X-Slow-" + std::to_string(line) + ": 1\r\n");
                }
                for (int i = 0; i < 300 && !stop_; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ~Attack() {
        stop_ = true;
        trickler_.join();
        for (const int socket : idle_) {
            ::close(socket);
        }
        for (const int socket : slow_) {
            ::close(socket);
        }
    }

private:
    std::vector<int> idle_;
    std::vector<int> slow_;
    std::atomic<bool> stop_{false};
    std::thread trickler_;
};

void BM_KeptAliveRequest(benchmark::State& state) {
    const RunningBackend backend;
    int socket = Connect(backend.Port());
    std::string pending;
    const std::string request = std::string(kRequest) + "\r\n";
    for (auto _ : state) {
        if (!SendAll(socket, request) || !ReadAnswer(socket, pending)) {
            ::close(socket);  // the limit of requests per connection: a new one
            socket = Connect(backend.Port());
            pending.clear();
            if (!SendAll(socket, request) || !ReadAnswer(socket, pending)) {
                state.SkipWithError("no answer");
                break;
            }
        }
    }
    ::close(socket);
}

// One request on a new connection from 127.0.0.1, closed after the answer.
bool RequestOnNewConnection(int port) {
    const int socket = Connect(port);
    std::string pending;
    const bool answered = SendAll(socket, std::string(kRequest) + "Connection: close\r\n\r\n") &&
                          ReadAnswer(socket, pending);
    ::close(socket);
    return answered;
}

void BM_NewConnectionRequest(benchmark::State& state) {
    const RunningBackend backend;
    for (auto _ : state) {
        if (!RequestOnNewConnection(backend.Port())) {
            state.SkipWithError("no answer");
            break;
        }
    }
}

void BM_RequestDuringAttack(benchmark::State& state) {
    const RunningBackend backend;
    const Attack attack(backend.Port());
    for (auto _ : state) {
        if (!RequestOnNewConnection(backend.Port())) {
            state.SkipWithError("no answer");
            break;
        }
    }
}

BENCHMARK(BM_KeptAliveRequest)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NewConnectionRequest)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RequestDuringAttack)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
