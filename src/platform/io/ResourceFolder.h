#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/io/Record.h"

namespace engine {

// Packaged resources under one root folder, named by relative paths without extension
// ("levels/level1" is <root>/levels/level1.json). Names that could leave the root are refused.
class ResourceFolder {
public:
    explicit ResourceFolder(std::filesystem::path root);

    // root / (path + extension); empty when `path` is empty, absolute, or contains "..", a
    // backslash or a NUL.
    std::filesystem::path FilePath(std::string_view path, std::string_view extension) const;
    // The record's file: FilePath(path, ".json").
    std::filesystem::path RecordPath(std::string_view path) const;

    // nullopt when the resource is refused, missing or not valid JSON; *error (when given) says
    // which.
    std::optional<nlohmann::ordered_json> LoadJson(std::string_view path,
                                                   std::string* error = nullptr) const;

    // nullopt when the resource cannot be loaded or does not read as a T.
    template <IsRecord T>
    std::optional<T> LoadRecord(std::string_view path, std::string* error = nullptr) const {
        const auto json = LoadJson(path, error);
        if (!json) {
            return std::nullopt;
        }
        T record{};
        if (const ReadResult read = ReadRecord(*json, record); !read) {
            return Fail(path, read.error, error);
        }
        return record;
    }

private:
    // Sets *error (when given) to `problem`, naming the resource.
    static std::nullopt_t Fail(std::string_view path, std::string_view problem, std::string* error);

    std::filesystem::path root_;
};

}  // namespace engine
