#pragma once

namespace lasso {

// Game-over reasons of the gameplay scene, by index into its reason table.
inline constexpr int kTimeUpReason = 0;
inline constexpr int kMountDownReason = 1;

}  // namespace lasso
