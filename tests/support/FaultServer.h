#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

struct TestCertificates;

// A server on 127.0.0.1 and a free port that answers every connection as a faulty back end
// would: the test's answer function talks to the client over plain TCP or TLS, then the
// connection is closed. Each connection runs in a thread of its own; the server counts how many
// it held at once, so that a test sees whether a client ever ran two transfers together.
// Stopping (or destroying) the server ends every connection at once: reads and sends fail,
// pauses end.
class FaultServer {
public:
    // One client connection, as the answer function sees it.
    class Peer {
    public:
        // The request head up to its blank line; what arrived when the client stops first.
        std::string ReadHead();
        // Sends all of `bytes`; false once the client has gone or the server stops.
        bool Send(std::string_view bytes);
        // Blocks until the client closes the connection or the server stops.
        void AwaitClose();
        // Blocks for `seconds`; false when the server stopped meanwhile.
        bool Pause(double seconds);

    private:
        friend class FaultServer;
        Peer(FaultServer& server, int socket, SSL* tls)
            : server_(server), socket_(socket), tls_(tls) {}
        // Reads some bytes into `buffer`; 0 once the client has gone.
        long Receive(char* buffer, int size);

        FaultServer& server_;
        int socket_;
        SSL* tls_;
    };
    using Answer = std::function<void(Peer&)>;

    // A port on which nothing listens: every connection is refused.
    static std::unique_ptr<FaultServer> Refusing();
    explicit FaultServer(Answer answer);                               // plain TCP
    FaultServer(Answer answer, const TestCertificates& certificates);  // TLS
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    std::string BaseURL() const;

    int Accepted() const { return accepted_.load(); }
    // Connections accepted and not closed yet.
    int Open() const { return open_.load(); }
    int MostOpenAtOnce() const { return mostOpen_.load(); }
    std::vector<std::string> Heads() const;

    void Stop();

private:
    struct TlsContextDeleter {
        void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
    };

    FaultServer(Answer answer, SSL_CTX* tls, bool listening);
    void AcceptLoop();
    void Serve(int socket);
    void Forget(int socket);
    bool Stopping() const { return stopping_.load(); }

    Answer answer_;
    std::unique_ptr<SSL_CTX, TlsContextDeleter> tls_;
    int port_ = 0;  // before listener_, which sets it
    int listener_ = -1;
    std::thread acceptor_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> open_{0};
    std::atomic<int> mostOpen_{0};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::set<int> sockets_;  // open client connections
    std::vector<std::thread> connections_;
    std::vector<std::string> heads_;
};

}  // namespace testing_support
