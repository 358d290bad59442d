#pragma once

#include <string_view>

namespace quillon::shared {

// Build define symbols and the back end's endpoint paths. The base addresses the paths are
// appended to are settings, not constants.
struct SharedConstants {
    static constexpr std::string_view LUM_SYMBOL = "LUMEN";
    static constexpr std::string_view NATIVE_SYMBOL = "QUILLON_NATIVE";
    static constexpr std::string_view AW_SYMBOL = "ADWEAVE";

    static constexpr std::string_view AUTH_USER = "/auth/validate/signature";
    static constexpr std::string_view GET_PROJECT = "/lum/project";
    static constexpr std::string_view SYNC_PROJECT = "/lum/project/sync";
    static constexpr std::string_view SYNC_PROJECT_PLACEMENTS = "/lum/project/placements/sync";
    static constexpr std::string_view SYNC_PROJECT_FILE = "/lum/file/upload";
    static constexpr std::string_view ADD_REVIEW = "/review/add";
    static constexpr std::string_view GET_ADS_CONFIG = "/aw/configs";
};

}  // namespace quillon::shared
