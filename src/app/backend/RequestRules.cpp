/*
 * Checks and converts the text values of a request without keeping any state: each function
 * depends on its arguments alone. A query or form body is split and decoded into fields, one field
 * is picked by name, and its text then goes through the rule for its kind. Rejection is reported
 * by nullopt or false, except for ranges, where an unusable header turns into a request for the
 * whole file. Decoding comes first, because the rules judge the bytes as they will be used.
 */
#include "app/backend/RequestRules.h"
#include "platform/io/Text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace lasso::backend {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One bad escape rejects the whole text. Escapes may yield any byte, NUL and non-ASCII ones
// included, so the result is not necessarily printable or UTF-8.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // "%41" at i = 0 has size 3 and passes, giving 4 * 16 + 1 = 65, "A"; "%4" has size 2
            // and is rejected.
            if (i + 2 >= text.size()) {  // needs two hex digits
                return std::nullopt;
            }
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Repeated keys are kept in their order of arrival, for SingleValue() to detect.
std::optional<Fields> ParseUrlEncoded(std::string_view text) {
    Fields fields;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view piece = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (piece.empty()) {
            continue;
        }
        const std::size_t equals = piece.find('=');
        // Splitting comes before decoding, so an escaped "&" (%26) or "=" (%3D) stays part of the
        // data. A piece without "=" is a key with an empty value: "a=1&&b" gives a = "1" and b =
        // "".
        auto key = Decode(piece.substr(0, equals));
        auto value = Decode(equals == std::string_view::npos ? std::string_view()
                                                             : piece.substr(equals + 1));
        if (!key || !value) {
            return std::nullopt;
        }
        fields.emplace_back(std::move(*key), std::move(*value));
    }
    return fields;
}

// The result is a view into `target`, still encoded, and must not outlive the text behind it. A
// fragment is cut off: "/a?b=1#c" gives "b=1".
std::string_view QueryOf(std::string_view target) {
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos) {
        return {};
    }
    std::string_view query = target.substr(question + 1);
    return query.substr(0, query.find('#'));
}

// The caller cannot tell an absent key from a repeated one; a key with an empty value does give a
// value, the empty string.
std::optional<std::string> SingleValue(const Fields& fields, std::string_view key) {
    std::optional<std::string> found;
    for (const auto& [name, value] : fields) {
        if (name == key) {
            if (found) {
                return std::nullopt;
            }
            found = value;
        }
    }
    return found;
}

// The length is tested on the text, so leading zeros count: "0000000007" is 7, but one more zero
// in front is refused. 0 is accepted.
std::optional<std::int64_t> ParseProjectId(std::string_view text) {
    const std::optional<std::int64_t> value = text.size() <= 10 ? ParseCount(text) : std::nullopt;
    if (!value || *value > 2147483647) {
        return std::nullopt;
    }
    return value;
}

bool IsPlatform(std::string_view text) {
    return text == "Google" || text == "Apple" || text == "Amazon" || text == "UDP";
}

bool IsVersion(std::string_view text) {
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above the
    // upper bound.
    return !text.empty() && text.size() <= 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

bool IsUserId(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

std::optional<int> ParseRating(std::string_view text) {
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '5') {
        return text[0] - '0';
    }
    return std::nullopt;
}

// Decodes each character in full, because the bit patterns alone do not show overlong forms or
// surrogates. C3 A9 gives (3 << 6) | 0x29 = 0xE9, at least the minimum 0x80 for two bytes; C0 80
// gives 0 and is refused.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        std::uint32_t minimum = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2, code = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, code = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, code = c & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is refused before its missing bytes are
        // read.
        if (i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::int64_t> ParseCount(std::string_view text) {
    // The largest 18-digit number fits in int64_t, so the loop below needs no overflow check.
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// `first` and `length` are meaningful for Part alone: Whole leaves both at 0, not at the file's
// size.
ByteRange ResolveRange(std::string_view header, std::uint64_t size) {
    using Kind = ByteRange::Kind;
    const std::string_view text = engine::Trim(header);
    constexpr std::string_view kUnit = "bytes=";
    if (text.size() < kUnit.size() ||
        !engine::EqualsIgnoringAsciiCase(text.substr(0, kUnit.size()), kUnit)) {
        return {};
    }
    const std::string_view rangeText = engine::Trim(text.substr(kUnit.size()));
    const std::size_t dash = rangeText.find('-');
    if (rangeText.find(',') != std::string_view::npos || dash == std::string_view::npos) {
        return {};
    }
    const std::string_view firstText = engine::Trim(rangeText.substr(0, dash));
    const std::string_view lastText = engine::Trim(rangeText.substr(dash + 1));
    const std::optional<std::int64_t> first =
        firstText.empty() ? std::nullopt : ParseCount(firstText);
    const std::optional<std::int64_t> last = lastText.empty() ? std::nullopt : ParseCount(lastText);
    // A side that is present but unreadable, such as the "2-3" left over from "1-2-3", spoils the
    // header; a missing side is fine as long as the other one is there.
    if ((!firstText.empty() && !first) || (!lastText.empty() && !last) || (!first && !last)) {
        return {};
    }
    if (!first) {  // the last *last bytes
        const auto suffix = static_cast<std::uint64_t>(*last);
        if (suffix == 0 || size == 0) {
            return {Kind::Unsatisfiable};
        }
        // For a file of 1000 bytes, "-200" gives first 800 and length 200; "-2000" is clipped to
        // the whole 1000 bytes from 0.
        const std::uint64_t length = std::min(suffix, size);
        return {Kind::Part, size - length, length};
    }
    const auto start = static_cast<std::uint64_t>(*first);
    if (last && static_cast<std::uint64_t>(*last) < start) {
        return {};  // not a valid range: ignored
    }
    // Also catches an empty file, where any start is past the end, so that size - 1 below cannot
    // wrap around.
    if (start >= size) {
        return {Kind::Unsatisfiable};
    }
    // `last` is inclusive, hence the + 1: "900-2000" of 1000 bytes ends at 999 and has length 100.
    const std::uint64_t end = last ? std::min<std::uint64_t>(*last, size - 1) : size - 1;
    return {Kind::Part, start, end - start + 1};
}

bool IsSafeFileName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the set; as a plain C string it would end before it.
    // ".." is refused anywhere, so "a..b" fails too.
    return !name.empty() && name.size() <= 255 && name.front() != '.' &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string ContentTypeOf(const std::filesystem::path& file) {
    // Lower-cased to match the table, so ".MP4" is found. Just the last extension counts, and a
    // name without one gets the default type.
    const std::string extension = engine::ToLowerAscii(file.extension().string());
    static const std::array<std::pair<std::string_view, std::string_view>, 9> types{{
        {".mp4", "video/mp4"},
        {".m4v", "video/mp4"},
        {".webm", "video/webm"},
        {".mov", "video/quicktime"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".json", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    for (const auto& [ext, type] : types) {
        if (extension == ext) {
            return std::string(type);
        }
    }
    return "application/octet-stream";
}

}  // namespace lasso::backend
