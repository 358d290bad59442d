#pragma once

#include <httplib.h>

#include <cstddef>
#include <string>

#include "app/backend/Connection.h"
#include "app/backend/GateClock.h"

namespace lasso::backend {

// The request a worker serves, as httplib reads and answers it: its bytes from the connection's
// buffer (reads end with the request), its answer straight to the socket, writes waiting for the
// socket until the deadline.
class GateStream final : public httplib::Stream {
public:
    GateStream(Connection& connection, GateClock::time_point deadline)
        : connection_(connection), end_(connection.requestBytes), deadline_(deadline) {}

    // Whether a write failed or ran out of time: the connection is not to be kept.
    bool Failed() const { return failed_; }

    bool is_readable() const override { return position_ < end_; }
    bool is_writable() const override { return !failed_ && GateClock::now() < deadline_; }
    ssize_t read(char* data, size_t size) override;
    using httplib::Stream::write;
    ssize_t write(const char* data, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    // httplib only compares it with FD_SETSIZE (it never selects on this stream).
    socket_t socket() const override;

private:
    // Waits until the socket is ready for `events`; false once the deadline has passed or poll()
    // fails.
    bool WaitFor(short events);

    Connection& connection_;
    std::size_t end_;
    std::size_t position_ = 0;
    GateClock::time_point deadline_;
    bool failed_ = false;
};

}  // namespace lasso::backend
