/*
 * Moves bytes over a non-blocking socket, directly or through OpenSSL, and reduces both paths to
 * the same IoResult. A TlsContext is loaded first and supplies the SSL_CTX from which a Transport
 * makes its own SSL object. The caller repeats Handshake until it is Done, then reads and writes,
 * and ends with ShutdownWrite before the destructor closes the socket. The TLS calls pass their
 * return values through SslResult, while the plain calls read errno themselves.
 */
#include "app/backend/Transport.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace lasso::backend {

std::unique_ptr<TlsContext> TlsContext::Load(const std::filesystem::path& certificateChain,
                                             const std::filesystem::path& privateKey,
                                             std::string* error) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    // The chain stops at the first failure. The key check comes last because it compares the
    // certificate and key loaded before it.
    const bool ok =
        context != nullptr && SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1 &&
        SSL_CTX_use_certificate_chain_file(context, certificateChain.c_str()) == 1 &&
        SSL_CTX_use_PrivateKey_file(context, privateKey.c_str(), SSL_FILETYPE_PEM) == 1 &&
        SSL_CTX_check_private_key(context) == 1;
    // OpenSSL keeps its errors in a queue per thread; entries left here could make a later
    // SSL_get_error on this thread report a failure that is not its own.
    ERR_clear_error();
    if (!ok) {
        // SSL_CTX_free accepts null, so this also covers a context that could not be created.
        SSL_CTX_free(context);
        if (error != nullptr) {
            *error = "the TLS certificate or key cannot be used";
        }
        return nullptr;
    }
    SSL_CTX_set_options(context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    // Writes may stop part-way and be resumed from another buffer address.
    SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    return std::unique_ptr<TlsContext>(new TlsContext(context));
}

TlsContext::~TlsContext() {
    SSL_CTX_free(context_);
}

Transport::Transport(int socket, SSL_CTX* tls) : socket_(socket), tls_(tls != nullptr) {
    if (tls != nullptr) {
        ssl_ = SSL_new(tls);
        // When SSL_new fails, tls_ stays true and ssl_ null, which makes the calls fail instead of
        // falling back to plain bytes.
        if (ssl_ != nullptr) {
            SSL_set_fd(ssl_, socket_);
            SSL_set_accept_state(ssl_);
        }
    }
}

Transport::~Transport() {
    // The SSL object goes before the descriptor it uses. SSL_free accepts null, so plain
    // connections take the same path.
    SSL_free(ssl_);
    ::close(socket_);
}

IoResult Transport::SslResult(int returned, std::size_t bytes) {
    if (returned > 0) {
        return {IoStatus::Done, bytes};
    }
    // SSL_get_error looks at the thread's error queue as well as the return value, so it must run
    // before the queue is cleared.
    const int reason = SSL_get_error(ssl_, returned);
    ERR_clear_error();
    switch (reason) {
        case SSL_ERROR_WANT_READ:
            // Either wait can come from either direction: a TLS write may need to read first. The
            // caller must poll for what the status names, not for the call it made.
            return {IoStatus::WantRead};
        case SSL_ERROR_WANT_WRITE:
            return {IoStatus::WantWrite};
        case SSL_ERROR_ZERO_RETURN:
            return {IoStatus::Closed};
        default:
            return {IoStatus::Failed};
    }
}

IoResult Transport::Handshake() {
    if (ssl_ == nullptr) {
        return {tls_ ? IoStatus::Failed : IoStatus::Done};
    }
    if (SSL_is_init_finished(ssl_)) {
        return {IoStatus::Done};
    }
    return SslResult(SSL_do_handshake(ssl_), 0);
}

IoResult Transport::Read(char* data, std::size_t size) {
    // SSL_read takes an int length, so a larger request is capped and simply moves fewer bytes.
    const int chunk = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
    if (tls_ && ssl_ == nullptr) {
        return {IoStatus::Failed};
    }
    if (ssl_ != nullptr) {
        const int got = SSL_read(ssl_, data, chunk);
        return SslResult(got, got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    for (;;) {
        const ssize_t got = ::recv(socket_, data, static_cast<std::size_t>(chunk), 0);
        if (got > 0) {
            return {IoStatus::Done, static_cast<std::size_t>(got)};
        }
        if (got == 0) {
            // For a stream socket, 0 means an orderly close by the peer. A zero-sized buffer would
            // also end up here, so `size` must be above zero.
            return {IoStatus::Closed};
        }
        if (errno == EINTR) {
            continue;
        }
        return {errno == EAGAIN || errno == EWOULDBLOCK ? IoStatus::WantRead : IoStatus::Failed};
    }
}

IoResult Transport::Write(const char* data, std::size_t size) {
    const int chunk = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
    if (tls_ && ssl_ == nullptr) {
        return {IoStatus::Failed};
    }
    if (ssl_ != nullptr) {
        const int put = SSL_write(ssl_, data, chunk);
        return SslResult(put, put > 0 ? static_cast<std::size_t>(put) : 0);
    }
    for (;;) {
        const ssize_t put = ::send(socket_, data, static_cast<std::size_t>(chunk), MSG_NOSIGNAL);
        if (put > 0) {
            return {IoStatus::Done, static_cast<std::size_t>(put)};
        }
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // errno is only meaningful after a negative return, hence the test of `put` before it.
        return {put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? IoStatus::WantWrite
                                                                     : IoStatus::Failed};
    }
}

bool Transport::HasPending() const {
    // SSL_has_pending also counts bytes that are buffered but not yet decrypted, so Read may still
    // answer WantRead after a true result.
    return ssl_ != nullptr && SSL_has_pending(ssl_) == 1;
}

void Transport::ShutdownWrite() {
    // close_notify needs a finished handshake and a socket that can still send, so it comes before
    // the shutdown below. The single call does not wait for the peer's own close_notify.
    if (ssl_ != nullptr && SSL_is_init_finished(ssl_)) {
        SSL_shutdown(ssl_);
        ERR_clear_error();
    }
    ::shutdown(socket_, SHUT_WR);
}

}  // namespace lasso::backend
