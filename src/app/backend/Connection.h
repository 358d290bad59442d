#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "app/backend/GateClock.h"
#include "app/backend/RequestHead.h"
#include "app/backend/SocketAddress.h"
#include "app/backend/Transport.h"

namespace lasso::backend {

// One accepted connection as the request gate holds it: its transport, the phase it is in with
// that phase's deadline, and the bytes received and not yet served. Owned by the gate's loop or,
// while a request of it is answered, by one worker.
struct Connection {
    enum class Phase {
        Handshake,  // TLS handshake
        Waiting,    // no byte of the next request yet
        Reading,    // a request is arriving
        Draining,   // refused: input is read and dropped until the peer closes
    };

    Connection(int socket, SSL_CTX* tls, SocketAddress peerAddress, const HeadLimits& limits)
        : transport(socket, tls), peer(std::move(peerAddress)), head(limits) {}

    Transport transport;
    SocketAddress peer;
    Phase phase = Phase::Waiting;
    GateClock::time_point deadline;         // when the current phase ends
    GateClock::time_point requestDeadline;  // when the current request must have been answered
    bool fresh = true;                      // its first request: the deadline runs from acceptance
    std::string buffer;                     // received and not yet served
    HeadReader head;
    std::size_t requestBytes = 0;  // of the request with a worker, at the start of the buffer
    bool continueSent = false;
    bool peerClosed = false;
    bool wantWrite = false;  // poll for writing (TLS)
    int served = 0;
    bool keep = false;  // set by the worker: the connection may carry another request
    std::size_t drained = 0;
};

using ConnectionPtr = std::unique_ptr<Connection>;

}  // namespace lasso::backend
