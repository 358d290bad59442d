#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/engine/Process.h"
#include "platform/io/ResourceFolder.h"
#include "shared/SharedUtils.h"

namespace quillon::shared {

// The packaged record at `path`; nullopt when there is none. A record that is there but does not
// read as a T is also nullopt, with an error line, so a broken package does not pass unnoticed.
template <engine::IsRecord T>
std::optional<T> LoadPackagedRecord(std::string_view path, SharedUtils::MessageSource source) {
    const engine::ResourceFolder& resources = engine::Process::Current().Resources();
    std::string error;
    std::optional<T> record = resources.LoadRecord<T>(path, &error);
    if (!record && std::filesystem::exists(resources.RecordPath(path))) {
        SharedUtils::Log(fmt::format("Packaged settings could not be read: {0}", error), source,
                         SharedUtils::MessageTypes::Error);
    }
    return record;
}

}  // namespace quillon::shared
