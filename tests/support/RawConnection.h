#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

// One HTTP answer as read off the wire.
struct RawResponse {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header called `name` (ignoring case); empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

// A plain TCP connection to 127.0.0.1:port, for tests that send bytes as a hostile client
// would. `from` picks the loopback source address (127.0.0.1 to 127.255.255.254 all reach the
// server on 127.0.0.1), so that one test can be several client addresses.
class RawConnection {
public:
    explicit RawConnection(int port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return socket_ >= 0; }
    int Socket() const { return socket_; }

    // Sends all the bytes; false when the peer closed or reset the connection.
    bool Send(std::string_view bytes);
    // Reads one answer: the head, then a Content-Length body (or everything until the peer
    // closes when there is none). nullopt when the connection closes first or after `seconds`.
    // Interim answers (100 Continue) are skipped unless `interim`.
    std::optional<RawResponse> ReadResponse(double seconds = 10, bool interim = false);
    // Whether the peer closes the connection within `seconds` (what it sends is dropped).
    bool ClosedWithin(double seconds);
    // Everything received until the peer closes; nullopt when it does not within `seconds`.
    std::optional<std::string> ReadUntilClosed(double seconds = 10);
    void Close();

private:
    // Waits up to `seconds` for more bytes into buffer_; false on close, error or timeout.
    bool Fill(double seconds);

    int socket_ = -1;
    std::string buffer_;
    bool closed_ = false;
};

// "GET PATH HTTP/1.1" with a Host header and `headers` (each "Name: value"), ended by a blank line.
std::string GetRequest(std::string_view path, const std::vector<std::string>& headers = {});

// Resident memory of process `pid` (0: this one), in bytes; 0 when it cannot be read.
std::size_t ResidentBytesOf(int pid = 0);

}  // namespace testing_support
