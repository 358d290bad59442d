/*
 * Speaks HTTP/1 over a bare socket, so a test decides which bytes go out and how long to wait for
 * the answer. Fill is the one place that reads the socket: it appends to buffer_ and sets closed_
 * when recv reports an end or an error. The reading methods loop over it, handing it what remains
 * of a single deadline fixed at entry. Bytes beyond the answer just taken stay in buffer_, so
 * several answers on one connection can be read in turn.
 */
#include "support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>

#include "platform/io/Text.h"

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// Negative once the deadline has passed, which Fill takes as a timeout.
double SecondsLeft(Clock::time_point deadline) {
    return std::chrono::duration<double>(deadline - Clock::now()).count();
}

// The cast is needed because fractional seconds do not convert implicitly to the clock's integer
// ticks.
Clock::time_point DeadlineIn(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

std::string RawResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (engine::EqualsIgnoringAsciiCase(key, name)) {
            return value;
        }
    }
    return {};
}

bool RawResponse::HasHeader(std::string_view name) const {
    return std::ranges::any_of(headers, [&](const auto& header) {
        return engine::EqualsIgnoringAsciiCase(header.first, name);
    });
}

// On failure socket_ stays -1 and nothing is thrown, so callers find out through Connected().
RawConnection::RawConnection(int port, const std::string& from) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return;
    }
    // The source port stays 0, which lets the kernel pick a free one; only the address is fixed by
    // the bind.
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(socket, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        ::close(socket);
        return;
    }
    socket_ = socket;
}

RawConnection::~RawConnection() {
    Close();
}

// May be called repeatedly, as the destructor does after an explicit call. Bytes already in
// buffer_ are kept.
void RawConnection::Close() {
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty() && socket_ >= 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; without it SIGPIPE would end
        // the test program.
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        // The kernel may accept only part of the bytes, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return socket_ >= 0;
}

bool RawConnection::Fill(double seconds) {
    if (socket_ < 0 || closed_) {
        return false;
    }
    const auto deadline = DeadlineIn(seconds);
    for (;;) {
        const double left = SecondsLeft(deadline);
        if (left <= 0) {
            return false;
        }
        pollfd entry{socket_, POLLIN, 0};
        // Converting to whole milliseconds truncates: 0.0004 s would become 0, a poll that does
        // not wait, so the floor is 1 ms.
        const int ready = ::poll(&entry, 1, std::max(1, static_cast<int>(left * 1000)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char chunk[16384];
        const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is an orderly close and a negative value an error such as a reset. Both are final,
        // so later calls return at once, whereas a timeout leaves closed_ false and permits
        // another try.
        if (got <= 0) {
            closed_ = true;
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
}

std::optional<RawResponse> RawConnection::ReadResponse(double seconds, bool interim) {
    const auto deadline = DeadlineIn(seconds);
    std::size_t headEnd = 0;
    // The buffer is searched before the socket is read, since an earlier call may have left a
    // complete head there, even if the peer has closed since.
    while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!Fill(SecondsLeft(deadline))) {
            return std::nullopt;
        }
    }
    RawResponse response;
    const std::string head = buffer_.substr(0, headEnd);
    // The 4 covers the blank-line marker itself, so the buffer now begins with the body.
    buffer_.erase(0, headEnd + 4);
    std::size_t lineEnd = head.find("\r\n");
    const std::string statusLine = head.substr(0, lineEnd);
    // Twelve characters are the shortest usable status line: "HTTP/1.1 200" has the code at offset
    // 9, three digits long.
    if (statusLine.size() < 12 || !statusLine.starts_with("HTTP/1.")) {
        return std::nullopt;
    }
    response.status = std::stoi(statusLine.substr(9, 3));
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        // For the last header lineEnd is npos; the huge count is then clamped to the end of the
        // head.
        const std::string line = head.substr(start, lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            response.headers.emplace_back(line.substr(0, colon),
                                          std::string(engine::Trim(line.substr(colon + 1))));
        }
    }
    if (response.status >= 100 && response.status < 200) {
        // The recursion reads the answer that follows in the buffer, within the time that is left.
        return interim ? std::optional(response) : ReadResponse(SecondsLeft(deadline));
    }
    if (response.HasHeader("Content-Length")) {
        const std::size_t length = std::stoull(response.Header("Content-Length"));
        while (buffer_.size() < length) {
            if (!Fill(SecondsLeft(deadline))) {
                return std::nullopt;
            }
        }
        response.body = buffer_.substr(0, length);
        // Only the body is removed; the start of a following answer remains for the next call.
        buffer_.erase(0, length);
    } else {
        while (Fill(SecondsLeft(deadline))) {
        }
        // Without a length only the close marks the end of the body, so a timeout cannot count as
        // a complete answer.
        if (!closed_) {
            return std::nullopt;
        }
        response.body = std::move(buffer_);
        // A moved-from string has an unspecified value, so it is emptied explicitly.
        buffer_.clear();
    }
    return response;
}

bool RawConnection::ClosedWithin(double seconds) {
    const auto deadline = DeadlineIn(seconds);
    // Fill also returns false on a timeout, which is why the result comes from closed_.
    while (Fill(SecondsLeft(deadline))) {
        buffer_.clear();
    }
    return closed_;
}

std::optional<std::string> RawConnection::ReadUntilClosed(double seconds) {
    const auto deadline = DeadlineIn(seconds);
    while (Fill(SecondsLeft(deadline))) {
    }
    if (!closed_) {
        return std::nullopt;
    }
    return std::exchange(buffer_, std::string());
}

std::string GetRequest(std::string_view path, const std::vector<std::string>& headers) {
    std::string request = "GET ";
    request += path;
    request += " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const std::string& header : headers) {
        request += header;
        request += "\r\n";
    }
    request += "\r\n";
    return request;
}

std::size_t ResidentBytesOf(int pid) {
    std::ifstream statm(pid == 0 ? std::string("/proc/self/statm")
                                 : "/proc/" + std::to_string(pid) + "/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    if (!(statm >> pages >> resident)) {
        return 0;
    }
    // The second field of statm counts resident pages: 2500 pages of 4096 bytes give 10,240,000.
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace testing_support
