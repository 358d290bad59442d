/*
 * Walks a request head line by line and settles on one verdict, resuming where the previous call
 * stopped. Scan() cuts off whole lines, Line() applies the size and count limits, and Header()
 * picks out the headers that decide how the request is framed or handled. Incomplete means "carry
 * on"; the first other verdict ends the loop and stays in result_ until Reset(). The caller passes
 * the buffer from the head's first byte each time, since the kept offsets count from there.
 */
#include "app/backend/RequestHead.h"

#include <algorithm>

#include "platform/io/Text.h"

namespace lasso::backend {

namespace {

// RFC 9110 token characters: what a header name is made of.
bool IsTokenChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsDigits(std::string_view text) {
    // all_of holds for an empty range, so a Content-Length without a value needs the separate
    // test.
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::pair<int, std::string_view> RefusalOf(HeadScan::Verdict verdict) {
    using Verdict = HeadScan::Verdict;
    switch (verdict) {
        case Verdict::TooLarge:
            return {431, "Request Header Fields Too Large"};
        case Verdict::UriTooLong:
            return {414, "URI Too Long"};
        case Verdict::Malformed:
            return {400, "Bad Request"};
        case Verdict::LengthRequired:
            return {411, "Length Required"};
        case Verdict::RangeTooLong:
            return {416, "Range Not Satisfiable"};
        case Verdict::Incomplete:
        case Verdict::Complete:
            break;
    }
    return {0, ""};
}

void HeadReader::Reset() {
    scanned_ = 0;
    lineStart_ = 0;
    lines_ = 0;
    result_ = HeadScan{};
    haveLength_ = false;
    handled_.clear();
}

HeadScan HeadReader::Scan(std::string_view bytes) {
    // Complete ends the loop too, so body bytes that arrived along with the head are not read as
    // header lines.
    while (result_.verdict == Verdict::Incomplete && scanned_ < bytes.size()) {
        const std::size_t end = bytes.find('\n', scanned_);
        if (end == std::string_view::npos) {
            scanned_ = bytes.size();
            break;
        }
        const std::size_t start = lineStart_;
        lineStart_ = scanned_ = end + 1;
        result_.verdict = Line(bytes.substr(start, end + 1 - start), start);
    }
    if (result_.verdict != Verdict::Incomplete) {
        return result_;
    }
    // A line still arriving, or a head too long so far.
    const bool requestLine = lines_ == 0;
    // Refuses an unfinished line without waiting for its LF: with the default limits, 8193 bytes
    // are enough. No blank line was found up to here, so bytes.size() counts nothing but head.
    if (bytes.size() - lineStart_ > limits_.maxLineBytes || bytes.size() > limits_.maxHeadBytes) {
        result_.verdict = requestLine ? Verdict::UriTooLong : Verdict::TooLarge;
    }
    return result_;
}

HeadScan::Verdict HeadReader::Line(std::string_view line, std::size_t start) {
    ++lines_;
    const bool overHead = start + line.size() > limits_.maxHeadBytes;
    if (lines_ == 1) {
        return line.size() > limits_.maxLineBytes || overHead ? Verdict::UriTooLong
                                                              : Verdict::Incomplete;
    }
    if (overHead) {
        return Verdict::TooLarge;
    }
    // Tested before the header count, so that the blank line is not counted as a header.
    if (line == "\r\n") {
        result_.headBytes = start + line.size();
        return Verdict::Complete;
    }
    // lines_ includes the request line: with 100 headers allowed, the 101st brings lines_ to 102
    // and is refused.
    if (line.size() > limits_.maxLineBytes || lines_ - 1 > limits_.maxHeaderCount) {
        return Verdict::TooLarge;
    }
    if (!line.ends_with("\r\n")) {
        return Verdict::Incomplete;  // httplib skips a line without CRLF: so do we
    }
    return Header(line.substr(0, line.size() - 2), start);
}

HeadScan::Verdict HeadReader::Header(std::string_view text, std::size_t start) {
    const std::size_t colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos ||
        !std::ranges::all_of(text.substr(0, colon), IsTokenChar)) {
        return Verdict::Malformed;  // no name, white space in it, or a folded line
    }
    const std::string_view name = text.substr(0, colon);
    const std::string_view value = engine::Trim(text.substr(colon + 1));
    if (engine::EqualsIgnoringAsciiCase(name, "Content-Length")) {
        // 18 digits stay below 10^18, so the sum cannot overflow 64 bits. A list such as "5, 5"
        // fails on its comma.
        if (!IsDigits(value) || value.size() > 18) {
            return Verdict::Malformed;
        }
        std::uint64_t length = 0;
        for (const char c : value) {
            length = length * 10 + static_cast<std::uint64_t>(c - '0');
        }
        // A repeated header with the same length passes; two different lengths would leave the end
        // of the body ambiguous. The flag is needed because 0 is also a valid length.
        if (haveLength_ && length != result_.contentLength) {
            return Verdict::Malformed;
        }
        haveLength_ = true;
        result_.contentLength = length;
    } else if (engine::EqualsIgnoringAsciiCase(name, "Transfer-Encoding")) {
        return Verdict::LengthRequired;
    } else if (engine::EqualsIgnoringAsciiCase(name, "Expect")) {
        result_.expectContinue =
            result_.expectContinue || engine::EqualsIgnoringAsciiCase(value, "100-continue");
        handled_.push_back(start);
    } else if (engine::EqualsIgnoringAsciiCase(name, "Range")) {
        if (value.size() > limits_.maxRangeBytes) {
            return Verdict::RangeTooLong;
        }
        handled_.push_back(start);
    }
    return Verdict::Incomplete;
}

}  // namespace lasso::backend
