#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/io/AtomicFile.h"
#include "platform/io/Record.h"

namespace engine::services {

// Reads the record kept in `file` over `target`. A missing file leaves `target` as it is and
// counts as read; an unreadable one leaves it too, returns false and describes why in *error.
template <IsRecord T>
bool ReadRecordFile(const std::filesystem::path& file, T& target, std::string& error) {
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) {
        return true;
    }
    const auto text = ReadWholeFile(file);
    const ReadResult result =
        text ? ReadRecordText(*text, target) : ReadResult{false, "unreadable"};
    error = result.error;
    return result.ok;
}

}  // namespace engine::services
