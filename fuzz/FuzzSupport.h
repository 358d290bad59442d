#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Process.h"
#include "platform/io/TemporaryFolder.h"

// Helpers shared by the fuzz targets. Each target checks an oracle on every input; when one does
// not hold, Check stops the run and libFuzzer keeps the input as a crash file.
namespace fuzz {

inline void Check(bool holds, std::string_view what) {
    if (!holds) {
        std::fprintf(stderr, "oracle failed: %.*s\n", static_cast<int>(what.size()), what.data());
        std::abort();
    }
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input split at its first newline: the line before it and the bytes after it.
struct Split {
    std::string_view head;
    std::string_view rest;
};

inline Split SplitAtNewline(std::string_view input) {
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) {
        return {input, {}};
    }
    return {input.substr(0, newline), input.substr(newline + 1)};
}

// Puts `bytes` in `path` as the file under test, replacing what was there.
inline void WriteInput(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out.flush()), "the input file could be written");
}

inline void Remove(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Secret texts in a document: `json` with every non-empty string value replaced by a distinct
// marker, so that an output can be searched for any of them. Empty strings stay empty.
inline std::string Marker(std::size_t index) {
    return fmt::format("Qz{0:04}secret", index);
}

inline nlohmann::ordered_json WithMarkers(nlohmann::ordered_json json, std::size_t& count) {
    if (json.is_string() && !json.get_ref<const std::string&>().empty()) {
        return Marker(count++);
    }
    if (json.is_structured()) {
        for (auto& element : json) {
            element = WithMarkers(std::move(element), count);
        }
    }
    return json;
}

// Whether `output` shows any of the first `count` markers.
inline bool ShowsMarker(std::string_view output, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (output.find(Marker(i)) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// A process on a temporary data folder that writes its log nowhere, kept for the whole run.
class QuietProcess {
public:
    QuietProcess() : process_(engine::ProcessOptions::Quiet(folder_.Path())) {}

    const std::filesystem::path& DataFolder() const { return folder_.Path(); }

private:
    engine::TemporaryFolder folder_{"lasso-fuzz"};
    engine::Process process_;
};

}  // namespace fuzz
