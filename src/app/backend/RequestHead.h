#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The head of an HTTP/1.1 request (request line, header lines, blank line) as its bytes arrive:
// where it ends, how long its body is, and whether it stays within the limits, found before any
// work is done on the request.

namespace lasso::backend {

struct HeadLimits {
    std::size_t maxLineBytes = 8192;       // the request line and each header line
    std::size_t maxHeaderCount = 100;      // header lines
    std::size_t maxHeadBytes = 32 * 1024;  // the whole head, blank line included
    std::size_t maxRangeBytes = 128;       // the value of a Range header
};

struct HeadScan {
    enum class Verdict {
        Incomplete,      // no blank line yet, and nothing over a limit so far
        Complete,        // headBytes, contentLength and expectContinue are set
        TooLarge,        // 431: too many header lines, or a header line or the head too long
        UriTooLong,      // 414: the request line is too long
        Malformed,       // 400: a header line without a name, an unreadable Content-Length
        LengthRequired,  // 411: a body framed otherwise than by Content-Length
        RangeTooLong,    // 416: a Range header past maxRangeBytes
    };
    Verdict verdict = Verdict::Incomplete;
    std::size_t headBytes = 0;
    std::uint64_t contentLength = 0;
    bool expectContinue = false;
};

// HTTP status code and reason phrase of a verdict that refuses the request (0 and "" for
// Incomplete and Complete).
std::pair<int, std::string_view> RefusalOf(HeadScan::Verdict verdict);

// Reads one request head from the bytes of a connection, which only grow until Reset(): each
// Scan() looks only at the bytes it has not seen yet. Lines end with LF (a header line must end
// with CRLF, as httplib reads them; a line with a bare LF is counted and otherwise skipped, as
// httplib does); the head ends at the first line that is only CRLF.
class HeadReader {
public:
    explicit HeadReader(HeadLimits limits = {}) : limits_(limits) {}

    HeadScan Scan(std::string_view bytes);
    // For the next request: its bytes start at offset 0 again.
    void Reset();

    // Where the Range and Expect header lines start (names compared ignoring case), once the
    // head is complete: so that the caller may rename them.
    const std::vector<std::size_t>& HandledHeaderOffsets() const { return handled_; }

private:
    using Verdict = HeadScan::Verdict;
    // One whole line, LF included, starting at `start`.
    Verdict Line(std::string_view line, std::size_t start);
    // One header line without its CRLF.
    Verdict Header(std::string_view text, std::size_t start);

    HeadLimits limits_;
    std::size_t scanned_ = 0;    // bytes looked at
    std::size_t lineStart_ = 0;  // where the current line starts
    std::size_t lines_ = 0;      // lines seen, the request line included
    HeadScan result_;
    bool haveLength_ = false;
    std::vector<std::size_t> handled_;
};

}  // namespace lasso::backend
