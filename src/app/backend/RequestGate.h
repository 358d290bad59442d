#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/backend/RequestHead.h"
#include "app/backend/Transport.h"

namespace httplib {
class Stream;
}

namespace lasso::backend {

struct GateSettings {
    // Seconds in which a request must arrive whole and be answered: from the connection's
    // acceptance for its first request (TLS handshake included), from its first byte for the
    // next ones on a kept-alive connection.
    double requestDeadline = 10;
    // Seconds a kept-alive connection may wait for the first byte of its next request.
    double keepAliveTimeout = 5;
    int connectionsPerAddress = 16;
    int maxConnections = 512;
    int workers = 16;
    int maxRequestsPerConnection = 100;
    HeadLimits head;
    std::size_t maxBodyBytes = 64 * 1024;
    // Range and Expect headers reach the server with this prefix to their names ("Range" as
    // "Lasso-Range"), so that httplib neither applies ranges nor answers 100 Continue itself:
    // the routes read ranges, the gate answers Expect. Empty: as sent.
    std::string handledHeaderPrefix;
    bool quiet = false;  // no log lines on stderr
};

// Serves one request, whose head and body have arrived, on `stream`: httplib's request
// processing. `closeConnection`: the answer must close the connection. Sets `connectionClosed`
// when the request asked for that. False when the connection is broken.
using ServeRequest =
    std::function<bool(httplib::Stream& stream, bool closeConnection, bool& connectionClosed)>;

// What stands in front of httplib: accepts the connections, holds each one in a single poll()
// loop, without a thread, until a whole request (head and body) has arrived, then hands it to
// one of a fixed set of workers, which answers it and gives the connection back to the loop.
//
// - A connection over the limit per client address or in all is closed at once.
// - A head past the HeadLimits is refused (431, 414, ...) as soon as its bytes show it, a body
//   past maxBodyBytes (413) or framed otherwise than by Content-Length (411) once its head is
//   complete: written by the gate itself, then the connection is drained for a moment and closed.
// - Each request has an overall deadline: a request still arriving then is answered 408; a TLS
//   handshake or an idle connection is closed; a worker's writes stop.
// - Stop() closes the listening socket and the idle connections; requests that are arriving or
//   with a worker are answered (with Connection: close) until their deadline; Run() returns once
//   no connection is left.
// - A request that expects 100 Continue gets it from the gate once its head has arrived.
// - Accepted sockets get TCP_NODELAY: an answer's head and body leave without waiting for an ACK.
class RequestGate {
public:
    // `tls` (may be null) must outlive the gate.
    RequestGate(GateSettings settings, ServeRequest serve, SSL_CTX* tls);
    ~RequestGate();
    RequestGate(const RequestGate&) = delete;
    RequestGate& operator=(const RequestGate&) = delete;

    // Binds and listens; the port (the one chosen for port 0), or -1 with *error set.
    int Listen(const std::string& host, int port, std::string* error);
    int ListeningSocket() const;
    // Serves until Stop() and the requests in flight are done; false when it could not run.
    bool Run();
    // From any thread, also before Run(): Run() returns within the request deadline.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lasso::backend
