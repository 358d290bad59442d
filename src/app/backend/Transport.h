#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

using SSL = struct ssl_st;
using SSL_CTX = struct ssl_ctx_st;

// The byte stream of one accepted connection: a non-blocking socket, with TLS on top when the
// back end serves HTTPS. Every call returns at once; a caller waits for the socket with poll()
// in the direction the result names. Plain writes never raise SIGPIPE; TLS writes rely on the
// process ignoring it (httplib::Server's constructor sets that).

namespace lasso::backend {

// The server side of TLS: the certificate chain and its private key.
class TlsContext {
public:
    // nullptr, with *error set, when the files cannot be used.
    static std::unique_ptr<TlsContext> Load(const std::filesystem::path& certificateChain,
                                            const std::filesystem::path& privateKey,
                                            std::string* error);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    SSL_CTX* Get() const { return context_; }

private:
    explicit TlsContext(SSL_CTX* context) : context_(context) {}
    SSL_CTX* context_;
};

enum class IoStatus {
    Done,       // `bytes` were moved (at least one), or the handshake is over
    WantRead,   // wait until the socket is readable, then call again
    WantWrite,  // wait until the socket is writable, then call again
    Closed,     // the peer closed the connection (reading)
    Failed,     // the connection is broken
};

struct IoResult {
    IoStatus status = IoStatus::Failed;
    std::size_t bytes = 0;
};

class Transport {
public:
    // Takes the socket (closed by the destructor); TLS when `tls` is not null.
    Transport(int socket, SSL_CTX* tls);
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    int Socket() const { return socket_; }
    bool Secure() const { return tls_; }

    // Advances the TLS handshake; Done at once without TLS.
    IoResult Handshake();
    IoResult Read(char* data, std::size_t size);
    IoResult Write(const char* data, std::size_t size);
    // Whether TLS holds received bytes that Read() would return without the socket being
    // readable.
    bool HasPending() const;
    // No more writes: TLS close_notify (best effort), then the socket's write side is shut.
    void ShutdownWrite();

private:
    IoResult SslResult(int returned, std::size_t bytes);

    int socket_;
    bool tls_;  // asked for TLS: without an SSL object every call fails
    SSL* ssl_ = nullptr;
};

}  // namespace lasso::backend
