// The back end's request rules on a request target ("path?query"): a query that parses encodes
// back to the same fields, accepted values are what their rule says, and a path built from
// accepted values never leaves its folder.
#include <algorithm>

#include "FuzzSupport.h"
#include "app/backend/RequestRules.h"
#include "framework/save/SaveTextCodec.h"

namespace {

namespace fs = std::filesystem;
using namespace lasso::backend;

// Only a base for building paths: the checks compare them as text and never touch the disk.
const fs::path kData = "/data";

// Escapes every byte, letters included, so no separator inside a key or value can split a field:
// "a&b" becomes "%61%26%62". The cast gives byte values 0 to 255 even where char is signed.
std::string Encode(std::string_view text) {
    std::string out;
    for (const char c : text) {
        out += fmt::format("%{0:02X}", static_cast<unsigned char>(c));
    }
    return out;
}

void CheckRoundTrip(const Fields& fields) {
    std::string query;
    for (const auto& [key, value] : fields) {
        // An empty `query` marks the first field reliably, because even a field with empty key and
        // value adds "=".
        query += fmt::format("{0}{1}={2}", query.empty() ? "" : "&", Encode(key), Encode(value));
    }
    const auto again = ParseUrlEncoded(query);
    fuzz::Check(again && *again == fields, "encoded fields parse to the same fields");
}

// True only for a direct child once dots are resolved: "/data/files/../x" becomes "/data/x", whose
// parent is "/data", and "/data/files/a/b" has the parent "/data/files/a".
bool StaysIn(const fs::path& folder, const fs::path& file) {
    return file.lexically_normal().parent_path() == folder.lexically_normal();
}

// True for empty text, so callers must test for that themselves.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The same answer as the save text decoder with lone surrogates refused.
bool IsUtf8BySaveCodec(std::string_view text) {
    const auto units = quillon::lumen::DecodeSaveText(text);
    if (!units) {
        return false;
    }
    const auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    const auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    for (std::size_t i = 0; i < units->size(); ++i) {
        const char16_t unit = (*units)[i];
        // A high unit followed by a low one is a pair and both are skipped, so D83D DE00 passes. A
        // low unit that reaches the next branch has no partner and is refused, as is a high one.
        if (isHigh(unit) && i + 1 < units->size() && isLow((*units)[i + 1])) {
            ++i;
        } else if (isHigh(unit) || isLow(unit)) {
            return false;
        }
    }
    return true;
}

void CheckValue(const std::string& value) {
    const auto pid = ParseProjectId(value);
    // The order matters: std::stoll throws on empty or non-digit text, and the limit of 10 digits
    // keeps the number in its range. "007" is accepted as 7, "2147483648" is not.
    const bool isPid =
        !value.empty() && value.size() <= 10 && AllDigits(value) && std::stoll(value) <= 2147483647;
    fuzz::Check(pid.has_value() == isPid && (!pid || *pid == std::stoll(value)),
                "a pid is 1 to 10 digits up to 2147483647, read as their number");
    if (const auto rating = ParseRating(value)) {
        fuzz::Check(value == std::to_string(*rating) && *rating >= 1 && *rating <= 5,
                    "a rating is one of 1 to 5");
    }
    if (IsSafeFileName(value)) {
        const fs::path files = kData / "files";
        // The name comparison adds to StaysIn: "a/../b" resolves to a file in the folder, but its
        // last part is "b", not the whole value.
        fuzz::Check(StaysIn(files, files / value) && (files / value).filename() == value,
                    "an accepted file name stays in the files folder");
    }
    fuzz::Check(IsUtf8(value) == IsUtf8BySaveCodec(value), "both UTF-8 checks agree");
}

void CheckProjectPath(const Fields& fields) {
    const auto pidText = SingleValue(fields, "pid");
    const auto pid = pidText ? ParseProjectId(*pidText) : std::nullopt;
    const auto platform = SingleValue(fields, "platform");
    if (!pid || !platform || !IsPlatform(*platform)) {
        return;
    }
    const fs::path projects = kData / "projects";
    fuzz::Check(StaysIn(projects, projects / fmt::format("{0}_{1}.json", *pid, *platform)),
                "an accepted project document stays in the projects folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view target = fuzz::Text(data, size);
    const std::string_view query = QueryOf(target);
    fuzz::Check(query.find('#') == std::string_view::npos, "a query ends before the fragment");
    const auto fields = ParseUrlEncoded(query);
    if (!fields) {
        // This holds one way only: a query with '%' may still parse.
        fuzz::Check(query.find('%') != std::string_view::npos, "only a bad escape fails a query");
        return 0;
    }
    CheckRoundTrip(*fields);
    CheckProjectPath(*fields);
    // The path part is tried as a value too; without a '?' that is the whole target.
    CheckValue(std::string(target.substr(0, target.find('?'))));
    for (const auto& [key, value] : *fields) {
        CheckValue(value);
    }
    return 0;
}
