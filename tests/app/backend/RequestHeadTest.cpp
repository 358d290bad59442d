/*
 * Checks how an HTTP request head is judged: where it ends, how long its body is and which limit
 * it breaks. The table gives a fresh reader one text per case, under limits small enough to exceed
 * with short strings. The later tests hand one reader the growing text, from its first byte each
 * time, and it keeps state between those calls until Reset. RefusalOf turns the final verdict into
 * an HTTP status.
 */
#include "app/backend/RequestHead.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using lasso::backend::HeadLimits;
using lasso::backend::HeadReader;
using lasso::backend::HeadScan;
using lasso::backend::RefusalOf;
using Verdict = HeadScan::Verdict;

std::string Lines(std::size_t count, std::size_t length = 20) {
    std::string lines;
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = "X-" + std::to_string(i) + ": ";
        // The two bytes held back are for the CRLF, so a line takes `length` bytes in all: "X-0: "
        // grows from 5 to 18 bytes and ends at 20. The max keeps a short `length` from cutting the
        // name off.
        line.resize(std::max(line.size(), length - 2), 'v');
        lines += line + "\r\n";
    }
    return lines;
}

HeadLimits Small() {
    HeadLimits limits;
    limits.maxLineBytes = 100;
    limits.maxHeaderCount = 5;
    limits.maxHeadBytes = 300;
    limits.maxRangeBytes = 20;
    return limits;
}

TEST(RequestHead, FindsTheEndTheBodyLengthAndWhatIsOverALimit) {
    const std::string get = "GET /lum/project?pid=1 HTTP/1.1\r\nHost: x\r\n";
    struct Case {
        std::string bytes;
        Verdict verdict;
        std::uint64_t contentLength = 0;
    };
    // Repeated Content-Length headers pass when they agree, 7 and 7, and are malformed when they
    // differ, 7 and 8. Lines(3, 90) breaks only the total: each line is under 100 bytes and there
    // are 4 headers, but 42 + 270 = 312 bytes exceed 300.
    const std::vector<Case> cases = {
        {get + "\r\n", Verdict::Complete},
        {get + "\r\nbody after the head", Verdict::Complete},
        {get, Verdict::Incomplete},
        {get + "Accept: *", Verdict::Incomplete},
        {"POST /review/add HTTP/1.1\r\nContent-Length: 12\r\n\r\n", Verdict::Complete, 12},
        {"POST / HTTP/1.1\r\ncontent-length:  7 \r\nContent-Length: 7\r\n\r\n", Verdict::Complete,
         7},
        {"POST / HTTP/1.1\r\nContent-Length: 7\r\nContent-Length: 8\r\n\r\n", Verdict::Malformed},
        {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", Verdict::Malformed},
        {"POST / HTTP/1.1\r\nContent-Length: 1e3\r\n\r\n", Verdict::Malformed},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", Verdict::Malformed},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", Verdict::LengthRequired},
        {get + "Bad Name: x\r\n\r\n", Verdict::Malformed},
        {get + ": no name\r\n\r\n", Verdict::Malformed},
        {get + "no colon\r\n\r\n", Verdict::Malformed},
        {get + " folded: line\r\n\r\n", Verdict::Malformed},
        {get + "Bare: LF\n\r\n", Verdict::Complete},       // skipped, as httplib skips it
        {get + Lines(4) + "\r\n", Verdict::Complete},      // Host and 4 more: the 5 allowed
        {get + Lines(5), Verdict::TooLarge},               // the sixth header line
        {get + std::string(200, 'a'), Verdict::TooLarge},  // a header line still arriving
        {get + "X: " + std::string(120, 'a') + "\r\n", Verdict::TooLarge},
        {"GET /" + std::string(120, 'a') + " HTTP/1.1\r\n", Verdict::UriTooLong},
        {"GET /" + std::string(120, 'a'), Verdict::UriTooLong},  // before its end
        {get + Lines(3, 90), Verdict::TooLarge},                 // 300 bytes of head in all
        {get + "Range: bytes=0-1\r\n\r\n", Verdict::Complete},
        {get + "Range: bytes=0-1,2-3,4-5,6-7,8-9\r\n\r\n", Verdict::RangeTooLong},
    };
    for (const Case& c : cases) {
        HeadReader reader(Small());
        const HeadScan scan = reader.Scan(c.bytes);
        EXPECT_EQ(scan.verdict, c.verdict) << c.bytes.substr(0, 80);
        if (c.verdict == Verdict::Complete) {
            EXPECT_EQ(scan.contentLength, c.contentLength) << c.bytes;
            // Only the last two bytes are compared, because the head with the bare LF ends in
            // "\n\r\n" and not in "\r\n\r\n".
            EXPECT_EQ(c.bytes.substr(scan.headBytes - 4, 4).substr(2), "\r\n") << c.bytes;
        }
    }
}

TEST(RequestHead, ScansBytesAsTheyArriveOnlyOnce) {
    const std::string head =
        "POST /review/add HTTP/1.1\r\nExpect: 100-continue\r\nRange: bytes=1-2\r\n"
        "Content-Length: 3\r\n\r\nabc";
    HeadReader reader;
    std::string received;
    // Feeds the head up to but not including its final LF; every such prefix has to stay
    // Incomplete.
    for (std::size_t i = 0; i + 1 < head.find("\r\n\r\n") + 4; ++i) {
        received += head[i];
        EXPECT_EQ(reader.Scan(received).verdict, Verdict::Incomplete) << i;
    }
    received = head;
    const HeadScan scan = reader.Scan(received);
    EXPECT_EQ(scan.verdict, Verdict::Complete);
    EXPECT_EQ(scan.headBytes, head.size() - 3);
    EXPECT_EQ(scan.contentLength, 3u);
    EXPECT_TRUE(scan.expectContinue);
    // Content-Length is read but not listed here. The offsets count from the start of the request,
    // so they still fit the full text.
    ASSERT_EQ(reader.HandledHeaderOffsets().size(), 2u);
    EXPECT_EQ(head.substr(reader.HandledHeaderOffsets()[0], 7), "Expect:");
    EXPECT_EQ(head.substr(reader.HandledHeaderOffsets()[1], 6), "Range:");

    // Clears what the reader kept of the first request, its offsets included, before it gets
    // another.
    reader.Reset();
    EXPECT_EQ(reader.Scan("GET / HTTP/1.1\r\n\r\n").verdict, Verdict::Complete);
    EXPECT_TRUE(reader.HandledHeaderOffsets().empty());
}

TEST(RequestHead, AFloodOfHeaderLinesIsRefusedAtTheFirstLineOverTheCount) {
    HeadLimits limits;  // the defaults: 100 header lines
    HeadReader reader(limits);
    std::string received = "GET / HTTP/1.1\r\n";
    Verdict verdict = Verdict::Incomplete;
    std::size_t lines = 0;
    // The cap ends the loop if the reader never refuses.
    while (verdict == Verdict::Incomplete && lines < 1'000'000) {
        received += "X-Flood: 1\r\n";
        ++lines;
        verdict = reader.Scan(received).verdict;
    }
    EXPECT_EQ(verdict, Verdict::TooLarge);
    // This is 101 with the default of 100: the request line does not count, and the first excess
    // line is enough.
    EXPECT_EQ(lines, limits.maxHeaderCount + 1);
    EXPECT_EQ(RefusalOf(verdict).first, 431);
    EXPECT_EQ(RefusalOf(Verdict::UriTooLong).first, 414);
    EXPECT_EQ(RefusalOf(Verdict::LengthRequired).first, 411);
    EXPECT_EQ(RefusalOf(Verdict::RangeTooLong).first, 416);
    EXPECT_EQ(RefusalOf(Verdict::Complete).first, 0);
}

}  // namespace
