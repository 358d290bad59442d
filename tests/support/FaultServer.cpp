/*
 * Accepts loopback connections and lets a test's answer function misbehave towards each client.
 * The accept thread registers a socket and starts a thread running Serve, which does the TLS
 * handshake if there is one, calls the answer with a Peer, and ends in Forget. The mutex guards
 * the set of open sockets and the recorded heads. Stop raises the flag, shuts the sockets down to
 * wake blocked threads, then joins the accept thread before the connection threads.
 */
#include "support/FaultServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>

#include "support/TestCertificates.h"

namespace testing_support {

std::string FaultServer::Peer::ReadHead() {
    std::string head;
    char chunk[4096];
    // The whole head is searched after each chunk, so a blank line split between two reads is
    // still found.
    while (head.find("\r\n\r\n") == std::string::npos) {
        const long got = Receive(chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        head.append(chunk, static_cast<std::size_t>(got));
    }
    // The head is recorded even when the client stopped early, so Heads() may hold partial or
    // empty entries.
    std::lock_guard lock(server_.mutex_);
    server_.heads_.push_back(head);
    return head;
}

bool FaultServer::Peer::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        if (server_.Stopping()) {
            return false;
        }
        long sent = 0;
        if (tls_ != nullptr) {
            sent = SSL_write(tls_, bytes.data(), static_cast<int>(bytes.size()));
        } else {
            sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) {
                continue;
            }
        }
        if (sent <= 0) {
            return false;
        }
        // A send may take only part of the bytes. If 10 are left and 4 go out, the loop continues
        // with the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void FaultServer::Peer::AwaitClose() {
    char chunk[4096];
    while (Receive(chunk, sizeof chunk) > 0) {
    }
}

bool FaultServer::Peer::Pause(double seconds) {
    std::unique_lock lock(server_.mutex_);
    // wait_for returns the predicate's value, true if the server is stopping, hence the negation:
    // a pause that ran its full time gives true.
    return !server_.stopped_.wait_for(lock, std::chrono::duration<double>(seconds),
                                      [this] { return server_.Stopping(); });
}

long FaultServer::Peer::Receive(char* buffer, int size) {
    if (tls_ != nullptr) {
        // End of stream and errors both become 0, so callers need a single test for a connection
        // that is over.
        return std::max(0, SSL_read(tls_, buffer, size));
    }
    for (;;) {
        const ssize_t got = ::recv(socket_, buffer, static_cast<std::size_t>(size), 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return std::max<long>(0, got);
    }
}

namespace {

// A socket bound to 127.0.0.1 and a free port, which goes into `port`.
int BindLoopback(int& port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding to port 0 lets the system pick a free port; getsockname then reads back which one it
    // chose.
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("the fault server could not bind");
    }
    port = ntohs(address.sin_port);
    return socket;
}

SSL_CTX* ServerContext(const TestCertificates& certificates) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context == nullptr ||
        SSL_CTX_use_certificate_chain_file(context, certificates.certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, certificates.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
        // A null context also comes through here, and SSL_CTX_free accepts null.
        SSL_CTX_free(context);
        throw std::runtime_error("the fault server could not load its certificate");
    }
    return context;
}

}  // namespace

std::unique_ptr<FaultServer> FaultServer::Refusing() {
    // Bound but not listening: the port stays taken and every connection to it is refused.
    return std::unique_ptr<FaultServer>(new FaultServer(nullptr, nullptr, false));
}

FaultServer::FaultServer(Answer answer) : FaultServer(std::move(answer), nullptr, true) {}

FaultServer::FaultServer(Answer answer, const TestCertificates& certificates)
    : FaultServer(std::move(answer), ServerContext(certificates), true) {
    std::signal(SIGPIPE, SIG_IGN);  // a TLS write to a client that has gone
}

// tls_ takes ownership of the context before BindLoopback runs, so the context is freed even if
// binding throws.
FaultServer::FaultServer(Answer answer, SSL_CTX* tls, bool listening)
    : answer_(std::move(answer)), tls_(tls), listener_(BindLoopback(port_)) {
    if (listening) {
        if (::listen(listener_, 16) != 0) {
            throw std::runtime_error("the fault server could not listen");
        }
        acceptor_ = std::thread(&FaultServer::AcceptLoop, this);
    }
}

FaultServer::~FaultServer() {
    Stop();
    ::close(listener_);
}

std::string FaultServer::BaseURL() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::vector<std::string> FaultServer::Heads() const {
    std::lock_guard lock(mutex_);
    return heads_;
}

void FaultServer::Stop() {
    {
        // The flag is set under the mutex that AcceptLoop holds while registering. A new
        // connection is therefore either in sockets_ and shut down here, or sees the flag and is
        // closed there.
        std::lock_guard lock(mutex_);
        stopping_.store(true);
        for (const int socket : sockets_) {
            ::shutdown(socket, SHUT_RDWR);
        }
    }
    stopped_.notify_all();
    // Not joinable for a refusing server, which has no accept thread, or on a second Stop().
    if (acceptor_.joinable()) {
        ::shutdown(listener_, SHUT_RDWR);  // ends the blocking accept
        acceptor_.join();
    }
    // With the accept thread joined, nothing adds to connections_ any more. The mutex must not be
    // held here, because each connection thread needs it in Forget to finish.
    for (std::thread& connection : connections_) {
        connection.join();
    }
    connections_.clear();
}

void FaultServer::AcceptLoop() {
    for (;;) {
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0 && errno == EINTR) {
            continue;
        }
        if (socket < 0) {
            return;
        }
        std::lock_guard lock(mutex_);
        if (Stopping()) {
            ::close(socket);
            return;
        }
        sockets_.insert(socket);
        ++accepted_;
        const int open = ++open_;
        // Keeps the peak: if a second client arrives while the first is open, this becomes 2 and
        // stays 2 after both close.
        mostOpen_.store(std::max(mostOpen_.load(), open));
        connections_.emplace_back(&FaultServer::Serve, this, socket);
    }
}

void FaultServer::Serve(int socket) {
    SSL* tls = nullptr;
    if (tls_) {
        tls = SSL_new(tls_.get());
        SSL_set_fd(tls, socket);
        // A failed handshake never reaches the answer function, though the connection has already
        // been counted as accepted.
        if (SSL_accept(tls) != 1) {
            SSL_free(tls);
            Forget(socket);
            return;
        }
    }
    Peer peer(*this, socket, tls);
    answer_(peer);
    if (tls != nullptr) {
        SSL_shutdown(tls);
        SSL_free(tls);
    }
    Forget(socket);
}

// Erasing and closing under one lock keeps Stop() from shutting down a descriptor number that has
// been closed and reused.
void FaultServer::Forget(int socket) {
    std::lock_guard lock(mutex_);
    sockets_.erase(socket);
    ::close(socket);
    --open_;
}

}  // namespace testing_support
