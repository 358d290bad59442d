#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the back end accepts in a request: each rule answers whether a value is acceptable, so
// that no value from a request reaches a path or a query unchecked.

namespace lasso::backend {

using Fields = std::vector<std::pair<std::string, std::string>>;

// "k=v&k2=v2" as in a query or an application/x-www-form-urlencoded body: "+" is a space and %XX
// a byte; empty pieces are skipped. nullopt when a %-escape is malformed.
std::optional<Fields> ParseUrlEncoded(std::string_view text);

// The part of a request target after "?" (empty when there is none).
std::string_view QueryOf(std::string_view target);

// The one value of `key`; nullopt when it is absent or given more than once.
std::optional<std::string> SingleValue(const Fields& fields, std::string_view key);

// A project id: 1 to 10 decimal digits, at most 2147483647.
std::optional<std::int64_t> ParseProjectId(std::string_view text);

// "Google", "Apple", "Amazon" or "UDP", exactly.
bool IsPlatform(std::string_view text);

// An application version: 1 to 64 printable ASCII characters.
bool IsVersion(std::string_view text);

// A user id: 32 ASCII letters and digits.
bool IsUserId(std::string_view text);

// A rating: exactly one of "1" to "5".
std::optional<int> ParseRating(std::string_view text);

// Well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool IsUtf8(std::string_view text);

// A file name inside the files folder: 1 to 255 bytes, not starting with ".", without "/", "\",
// NUL or "..".
bool IsSafeFileName(std::string_view name);

// A whole number of 1 to 18 decimal digits (a review id, a page size).
std::optional<std::int64_t> ParseCount(std::string_view text);

// What a Range header asks of a file of `size` bytes. One range ("bytes=FIRST-LAST",
// "bytes=FIRST-", "bytes=-SUFFIX") is a part, clipped to the file, or unsatisfiable when it starts
// past the end (or the suffix is empty). Several ranges, another unit or a malformed value ask for
// the whole file: the header is ignored, as HTTP allows.
struct ByteRange {
    enum class Kind { Whole, Part, Unsatisfiable };
    Kind kind = Kind::Whole;
    std::uint64_t first = 0;
    std::uint64_t length = 0;
};
ByteRange ResolveRange(std::string_view header, std::uint64_t size);

// The media type served for a file, by its extension.
std::string ContentTypeOf(const std::filesystem::path& file);

}  // namespace lasso::backend
