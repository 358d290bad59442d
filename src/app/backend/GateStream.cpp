/*
 * Lets httplib read one buffered request and write its answer to a non-blocking socket. Reads copy
 * from the connection's buffer and leave the socket alone. Writes go through the transport, poll
 * when it cannot proceed, and fail for good on an error or at the deadline.
 */
#include "app/backend/GateStream.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/backend/SocketAddress.h"

namespace lasso::backend {

ssize_t GateStream::read(char* data, size_t size) {
    // Bytes past end_ belong to the next request and stay unread. With 100 bytes left, a read of
    // 4096 returns 100 and the following one 0, the end of the stream.
    const std::size_t count = std::min(size, end_ - position_);
    std::memcpy(data, connection_.buffer.data() + position_, count);
    position_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t GateStream::write(const char* data, size_t size) {
    std::size_t done = 0;
    while (done < size && !failed_) {
        const IoResult put = connection_.transport.Write(data + done, size - done);
        // A TLS write may first have to read, so the wait follows the status and not the direction
        // of the call.
        if (put.status == IoStatus::Done) {
            done += put.bytes;
        } else if ((put.status == IoStatus::WantWrite || put.status == IoStatus::WantRead) &&
                   WaitFor(put.status == IoStatus::WantRead ? POLLIN : POLLOUT)) {
            continue;
        } else {
            failed_ = true;
        }
    }
    // Partial writes are not reported: the caller gets the full size or -1.
    return failed_ ? -1 : static_cast<ssize_t>(size);
}

void GateStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = connection_.peer.ip;
    port = connection_.peer.port;
}

void GateStream::get_local_ip_and_port(std::string& ip, int& port) const {
    if (const auto local = LocalAddressOf(connection_.transport.Socket())) {
        ip = local->ip;
        port = local->port;
    }
}

socket_t GateStream::socket() const {
    const int socket = connection_.transport.Socket();
    return socket < FD_SETSIZE ? socket : 0;
}

bool GateStream::WaitFor(short events) {
    for (;;) {
        const auto now = GateClock::now();
        if (now >= deadline_) {
            return false;
        }
        pollfd entry{connection_.transport.Socket(), events, 0};
        // Waits between 1 ms and 1 s, then looks at the deadline again; the minimum avoids
        // spinning.
        const int ready = ::poll(&entry, 1, std::max(1, MillisecondsUntil(deadline_, now, 1000)));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

}  // namespace lasso::backend
