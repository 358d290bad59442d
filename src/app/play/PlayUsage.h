#pragma once

#include <string_view>

namespace lasso::play {

// How to call play, indented like the tools' usage.
std::string_view PlayUsage();

}  // namespace lasso::play
