/*
 * Maps resource names to files below root_ and loads them as JSON. A name goes through
 * StaysInside() first; a refused one becomes an empty path, which LoadJson() reports before it
 * touches the disk.
 */
#include "platform/io/ResourceFolder.h"

#include <utility>

#include <fmt/format.h>

#include "platform/io/AtomicFile.h"

namespace engine {
namespace {

// Checks the text alone, so "a..b" is refused as well. A leading '/' matters because joining an
// absolute path would discard root_.
bool StaysInside(std::string_view path) {
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos &&
           path.find('\\') == std::string_view::npos && path.find('\0') == std::string_view::npos;
}

}  // namespace

ResourceFolder::ResourceFolder(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path ResourceFolder::FilePath(std::string_view path,
                                               std::string_view extension) const {
    if (!StaysInside(path)) {
        return {};
    }
    // The extension is joined as text; a second '/' operator would give "level1/.json".
    return root_ / (std::string(path) + std::string(extension));
}

std::filesystem::path ResourceFolder::RecordPath(std::string_view path) const {
    return FilePath(path, ".json");
}

std::optional<nlohmann::ordered_json> ResourceFolder::LoadJson(std::string_view path,
                                                               std::string* error) const {
    const std::filesystem::path file = RecordPath(path);
    if (file.empty()) {
        return Fail(path, "refused name", error);
    }
    const auto bytes = ReadWholeFile(file);
    if (!bytes) {
        return Fail(path, fmt::format("cannot read {0}", file.string()), error);
    }
    nlohmann::ordered_json json;
    if (const ReadResult parsed = ParseJsonText(*bytes, json); !parsed) {
        return Fail(path, parsed.error, error);
    }
    return json;
}

// Returning nullopt_t lets LoadJson() and LoadRecord() return the result directly although their
// optional types differ.
std::nullopt_t ResourceFolder::Fail(std::string_view path, std::string_view problem,
                                    std::string* error) {
    if (error != nullptr) {
        *error = fmt::format("resource {0}: {1}", path, problem);
    }
    return std::nullopt;
}

}  // namespace engine
