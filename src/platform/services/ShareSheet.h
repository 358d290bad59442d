#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/EnumNames.h"
#include "platform/io/NamedEnumConverter.h"

namespace engine::services {

// How the user left the share sheet.
enum class ShareResult : int32_t { Unknown = 0, Done = 1, Cancelled = 2 };

struct ShareSheet {
    std::string text;
    std::string url;

    bool operator==(const ShareSheet&) const = default;
};

// The phone's share sheet. The completion gets the sandbox's share result on a later frame.
class ShareSheets {
public:
    using Completion = std::function<void(ShareResult)>;

    static void Show(ShareSheet sheet, Completion completion);
    // Every sheet shown in this process, in order.
    static const std::vector<ShareSheet>& Shown();
};

}  // namespace engine::services

namespace engine {

template <>
struct EnumNames<services::ShareResult> {
    using E = services::ShareResult;
    static constexpr std::array<std::pair<E, std::string_view>, 3> names{{
        {E::Unknown, "Unknown"},
        {E::Done, "Done"},
        {E::Cancelled, "Cancelled"},
    }};
};

template <>
struct ValueConverter<services::ShareResult> : NamedEnumConverter<services::ShareResult> {};

}  // namespace engine
