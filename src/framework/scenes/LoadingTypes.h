#pragma once

#include <cstdint>

namespace quillon::lumen {

// How a loading screen shows progress.
enum class LoadingTypes : int32_t { Bar = 0, Icon = 1 };
// The same choice, as the fake loading overlay names it.
enum class LoadingType : int32_t { Bar = 0, Icon = 1 };

}  // namespace quillon::lumen
